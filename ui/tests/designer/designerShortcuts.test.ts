import { beforeEach, describe, expect, it } from 'vitest';
import { runDesignerShortcut } from '../../designer/designerShortcuts';
import { createDesignerStore } from '../../stores/designerStore';

type Store = ReturnType<typeof createDesignerStore>;

function keyEvent(
  key: string,
  mods: { ctrl?: boolean; meta?: boolean; shift?: boolean } = {},
  target: EventTarget | null = document.body,
) {
  return { key, ctrlKey: !!mods.ctrl, metaKey: !!mods.meta, shiftKey: !!mods.shift, target };
}

/** A store holding one box at (x, y), selected, with snapping as given. */
function storeWithBox(x: number, y: number, snap: boolean): Store {
  const store = createDesignerStore();
  if (!snap) store.getState().toggleSnap();
  store.getState().addElement({ type: 'box', x, y, width: 10, height: 10, thickness: 1, rotation: 0 });
  return store;
}

const position = (store: Store) => {
  const [element] = store.getState().elements;
  return { x: element.x, y: element.y };
};

describe('arrow keys', () => {
  it.each([
    ['snap on, plain arrow stays on the grid', true, 4, 4, 'ArrowRight', false, { x: 4, y: 4 }],
    ['snap on, Shift+Right moves one grid step', true, 4, 4, 'ArrowRight', true, { x: 6, y: 4 }],
    ['snap on, Left at 0 stays at 0', true, 0, 0, 'ArrowLeft', false, { x: 0, y: 0 }],
    ['snap off, Right moves half a millimetre', false, 3, 5, 'ArrowRight', false, { x: 3.5, y: 5 }],
    ['snap off, Up moves half a millimetre up', false, 3, 5, 'ArrowUp', false, { x: 3, y: 4.5 }],
    ['snap off, Shift+Down moves 2 mm', false, 3, 5, 'ArrowDown', true, { x: 3, y: 7 }],
    ['snap off, Left near 0 stops at 0', false, 0.3, 5, 'ArrowLeft', false, { x: 0, y: 5 }],
    ['snap off, tenths are kept exact', false, 0.1, 0.2, 'ArrowRight', false, { x: 0.6, y: 0.2 }],
  ] as const)('%s', (_name, snap, x, y, key, shift, expected) => {
    const store = storeWithBox(x, y, snap);
    const before = store.getState().history.length;
    expect(runDesignerShortcut(keyEvent(key, { shift }), store.getState())).toBe(true);
    expect(position(store)).toEqual(expected);
    expect(store.getState().history.length).toBe(before + 1);
  });

  it('does nothing without a selection, or with a selection that matches no element', () => {
    const store = storeWithBox(4, 4, true);
    store.getState().setSelectedElement(null);
    expect(runDesignerShortcut(keyEvent('ArrowRight', { shift: true }), store.getState())).toBe(false);
    store.getState().setSelectedElement('gone');
    expect(runDesignerShortcut(keyEvent('ArrowRight', { shift: true }), store.getState())).toBe(false);
    expect(position(store)).toEqual({ x: 4, y: 4 });
  });
});

describe('command keys', () => {
  let store: Store;
  beforeEach(() => {
    store = storeWithBox(4, 4, true);
    store.getState().addElement({ type: 'line', x: 2, y: 20, width: 20, thickness: 2, rotation: 0 });
  });
  const count = () => store.getState().elements.length;

  it.each([
    ['Ctrl+Z undoes', 'z', { ctrl: true }, 1],
    ['Meta+Z undoes', 'z', { meta: true }, 1],
    ['Ctrl+Z with Caps Lock undoes', 'Z', { ctrl: true }, 1],
    ['Ctrl+D duplicates the selection', 'd', { ctrl: true }, 3],
    ['Meta+D duplicates the selection', 'D', { meta: true }, 3],
    ['Delete removes the selection', 'Delete', {}, 1],
    ['Backspace removes the selection', 'Backspace', {}, 1],
  ] as const)('%s', (_name, key, mods, elementsAfter) => {
    expect(runDesignerShortcut(keyEvent(key, mods), store.getState())).toBe(true);
    expect(count()).toBe(elementsAfter);
  });

  it.each([
    ['Ctrl+Y', 'y', { ctrl: true }],
    ['Ctrl+Shift+Z', 'Z', { ctrl: true, shift: true }],
    ['Meta+Shift+Z', 'z', { meta: true, shift: true }],
  ] as const)('%s redoes an undone step', (_name, key, mods) => {
    store.getState().undo();
    expect(count()).toBe(1);
    expect(runDesignerShortcut(keyEvent(key, mods), store.getState())).toBe(true);
    expect(count()).toBe(2);
  });

  it.each([
    ['plain D', 'd', {}],
    ['plain Z', 'z', {}],
    ['Shift+D', 'd', { shift: true }],
    ['Ctrl+S', 's', { ctrl: true }],
  ] as const)('%s is not a shortcut', (_name, key, mods) => {
    expect(runDesignerShortcut(keyEvent(key, mods), store.getState())).toBe(false);
    expect(count()).toBe(2);
  });

  it('leaves Ctrl+D, Delete and Backspace to the browser when nothing is selected', () => {
    store.getState().setSelectedElement(null);
    for (const key of ['d', 'Delete', 'Backspace']) {
      expect(runDesignerShortcut(keyEvent(key, { ctrl: key === 'd' }), store.getState())).toBe(false);
    }
    expect(count()).toBe(2);
  });

  /** `child` placed in `container`; the key comes from the child. */
  const inside = (container: HTMLElement, child: HTMLElement) => container.appendChild(child);
  const editableRegion = () => {
    const region = document.createElement('div');
    region.setAttribute('contenteditable', 'true');
    return region;
  };
  const openDialog = () => {
    const dialog = document.createElement('div');
    dialog.setAttribute('role', 'dialog');
    return dialog;
  };
  const fieldCases: [string, () => HTMLElement][] = [
    ['a text input', () => document.createElement('input')],
    ['a number input', () => Object.assign(document.createElement('input'), { type: 'number' })],
    ['a check box', () => Object.assign(document.createElement('input'), { type: 'checkbox' })],
    ['a text area', () => document.createElement('textarea')],
    ['a drop-down', () => document.createElement('select')],
    ['text inside an editable region', () => inside(editableRegion(), document.createElement('span'))],
    ['a button of an open dialog', () => inside(openDialog(), document.createElement('button'))],
  ];
  it.each(fieldCases)('no key acts from %s', (_name, makeTarget) => {
    const target = makeTarget();
    const field = target.parentElement ?? target;
    document.body.appendChild(field);
    try {
      for (const [key, mods] of [
        ['z', { ctrl: true }],
        ['y', { ctrl: true }],
        ['d', { ctrl: true }],
        ['Delete', {}],
        ['Backspace', {}],
        ['ArrowRight', { shift: true }],
      ] as const) {
        expect(runDesignerShortcut(keyEvent(key, mods, target), store.getState())).toBe(false);
      }
    } finally {
      field.remove();
    }
    expect(count()).toBe(2);
    expect(store.getState().elements[1]).toMatchObject({ x: 2, y: 20 });
  });
});
