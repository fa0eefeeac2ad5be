import { describe, expect, it } from 'vitest';
import type { BoxElement, LabelElement, LineElement, QRCodeElement, TextElement } from '../../model/labelTypes';
import { LABEL_TEMPLATES } from '../../model/labelTemplates';
import {
  createDesignerStore,
  DEFAULT_LABEL_SIZE,
  MAX_HISTORY,
  openLabelInDesigner,
  type AlignMode,
} from '../../stores/designerStore';

const textAt = (x: number, y: number, content = 'T'): Omit<TextElement, 'id'> => ({
  type: 'text',
  x,
  y,
  rotation: 0,
  content,
  fontSize: '2',
  bold: false,
  width: 30,
  height: 5,
});
const line: Omit<LineElement, 'id'> = { type: 'line', x: 10, y: 10, rotation: 0, width: 30, thickness: 2 };
const box = (width: number, height: number): Omit<BoxElement, 'id'> => ({
  type: 'box',
  x: 10,
  y: 10,
  rotation: 0,
  width,
  height,
  thickness: 2,
});
const qr: Omit<QRCodeElement, 'id'> = {
  type: 'qrcode',
  x: 10,
  y: 10,
  rotation: 0,
  content: 'q',
  size: 16,
  errorCorrection: 'M',
};

const contents = (elements: LabelElement[]) => elements.map((element) => (element as TextElement).content);

function storeWith(...elements: Omit<LabelElement, 'id'>[]) {
  const store = createDesignerStore();
  for (const element of elements) store.getState().addElement(element as LabelElement);
  return store;
}

describe('designer store', () => {
  it('starts from the initial values', () => {
    const state = createDesignerStore().getState();
    expect(state).toMatchObject({
      elements: [],
      selectedElementId: null,
      labelSize: DEFAULT_LABEL_SIZE,
      copies: 1,
      orientation: 'landscape',
      zoom: 1,
      showGrid: true,
      snapToGrid: true,
      gridSize: 2,
      history: [[]],
      historyIndex: 0,
      canUndo: false,
      canRedo: false,
    });
    expect(DEFAULT_LABEL_SIZE).toEqual({ name: '58×40mm (Retail / Barcode)', width: 58, height: 40 });
  });

  it('keeps the last 30 snapshots: undo goes back 29 steps and never reaches the empty label', () => {
    const store = createDesignerStore();
    for (let i = 1; i <= MAX_HISTORY; i++) store.getState().addElement(textAt(0, 0, `e${i}`));
    expect(store.getState().history).toHaveLength(MAX_HISTORY);
    let steps = 0;
    while (store.getState().canUndo && steps < 100) {
      store.getState().undo();
      steps++;
    }
    expect(steps).toBe(MAX_HISTORY - 1);
    expect(contents(store.getState().elements)).toEqual(['e1']);
    store.getState().undo();
    expect(store.getState().historyIndex).toBe(0);
    expect(store.getState().elements).toHaveLength(1);
  });

  it('drops the redo branch with a new snapshot', () => {
    const store = storeWith(textAt(0, 0, 'a'), textAt(0, 0, 'b'), textAt(0, 0, 'c'));
    store.getState().undo();
    store.getState().undo();
    expect(store.getState()).toMatchObject({ canUndo: true, canRedo: true, historyIndex: 1 });
    store.getState().redo();
    expect(contents(store.getState().elements)).toEqual(['a', 'b']);
    store.getState().addElement(textAt(0, 0, 'd'));
    expect(store.getState()).toMatchObject({ canRedo: false, historyIndex: 3 });
    expect(store.getState().history.map(contents)).toEqual([[], ['a'], ['a', 'b'], ['a', 'b', 'd']]);
    store.getState().redo();
    expect(contents(store.getState().elements)).toEqual(['a', 'b', 'd']);
  });

  it('keeps snapshots apart from later edits of the list', () => {
    const store = storeWith(textAt(0, 0, 'a'));
    (store.getState().elements[0] as TextElement).content = 'changed in place';
    store.getState().undo();
    store.getState().redo();
    expect(contents(store.getState().elements)).toEqual(['a']);
  });

  it.each([
    ['on', true, 3, 5, 4, 6],
    ['on', true, 1, 2.9, 2, 2],
    ['on', true, -3, 0.99, -2, 0],
    ['off', false, 3, 5, 3, 5],
  ])('snaps added positions with snapping %s: (%s) %d,%d → %d,%d', (_name, snapping, x, y, wantX, wantY) => {
    const store = createDesignerStore();
    if (!snapping) store.getState().toggleSnap();
    store.getState().addElement({ ...textAt(x, y), id: 'given' } as LabelElement);
    const [added] = store.getState().elements;
    expect(added).toMatchObject({ x: wantX, y: wantY });
    expect(added.id).not.toBe('given');
    expect(added.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(store.getState().selectedElementId).toBe(added.id);
  });

  it('snaps only numeric x and y of an update, and snapshots every update, matched or not', () => {
    const store = storeWith(textAt(0, 0));
    const { id } = store.getState().elements[0];
    store.getState().setSelectedElement(null);
    const before = store.getState().history.length;
    for (const character of 'hello') store.getState().updateElement(id, { content: character });
    store.getState().updateElement(id, { x: 3, width: 33 });
    store.getState().updateElement('no-such-id', { y: 7 });
    const state = store.getState();
    expect(state.history.length).toBe(before + 7);
    expect(state.elements[0]).toMatchObject({ content: 'o', x: 4, y: 0, width: 33 });
    expect(state.history.at(-1)).toEqual(state.history.at(-2));
    expect(state.selectedElementId).toBeNull();
  });

  it('duplicates 3 mm right and down without snapping, selecting the copy', () => {
    const store = storeWith(textAt(4, 4));
    const source = store.getState().elements[0];
    store.getState().duplicateElement(source.id);
    const [, copy] = store.getState().elements;
    expect(copy).toMatchObject({ ...source, id: copy.id, x: 7, y: 7 });
    expect(copy.id).not.toBe(source.id);
    expect(store.getState().selectedElementId).toBe(copy.id);
    const snapshots = store.getState().history.length;
    store.getState().duplicateElement('missing');
    expect(store.getState().history.length).toBe(snapshots);
  });

  it.each<[string, Omit<LabelElement, 'id'>, AlignMode, { x: number; y: number }]>([
    ['a line at the bottom of a 40 mm label (height counts as 10)', line, 'bottom', { x: 10, y: 28 }],
    ['a 100 mm box centred on a 58 mm label', box(100, 20), 'center-h', { x: 0, y: 10 }],
    ['a box to the right', box(20, 20), 'right', { x: 36, y: 10 }],
    ['a QR code centred vertically (side for both)', qr, 'center-v', { x: 10, y: 12 }],
    ['a box to the left', box(20, 20), 'left', { x: 2, y: 10 }],
    ['a box to the top', box(20, 20), 'top', { x: 10, y: 2 }],
    ['a 33.33 mm box centred, rounded to a tenth', box(33.33, 20), 'center-h', { x: 12.3, y: 10 }],
  ])('aligns %s', (_case, element, mode, want) => {
    const store = storeWith(element);
    store.getState().alignElement(mode);
    expect(store.getState().elements[0]).toMatchObject(want);
  });

  it('aligns nothing without a matching selection', () => {
    const store = storeWith(box(20, 20));
    const snapshots = store.getState().history.length;
    store.getState().setSelectedElement(null);
    store.getState().alignElement('left');
    store.getState().setSelectedElement('gone');
    store.getState().alignElement('left');
    expect(store.getState().history.length).toBe(snapshots);
    expect(store.getState().elements[0].x).toBe(10);
  });

  it('names the turned size and its orientation, square labels staying landscape', () => {
    const store = createDesignerStore();
    store.getState().toggleOrientation();
    expect(store.getState()).toMatchObject({
      labelSize: { name: '40×58mm (Portrait)', width: 40, height: 58 },
      orientation: 'portrait',
    });
    store.getState().toggleOrientation();
    expect(store.getState()).toMatchObject({
      labelSize: { name: '58×40mm (Landscape)', width: 58, height: 40 },
      orientation: 'landscape',
    });
    store.getState().setLabelSize({ name: '4"×6"', width: 101.6, height: 152.4 });
    expect(store.getState().orientation).toBe('portrait');
    store.getState().toggleOrientation();
    expect(store.getState().labelSize.name).toBe('152.4×101.6mm (Landscape)');
    store.getState().setLabelSize({ name: 'Square', width: 50, height: 50 });
    store.getState().toggleOrientation();
    expect(store.getState()).toMatchObject({ labelSize: { name: '50×50mm (Landscape)' }, orientation: 'landscape' });
  });

  it.each([
    [3, 2.5],
    [0.1, 0.5],
    [1.7, 1.7],
  ])('clamps zoom %d to %d', (zoom, want) => {
    const store = createDesignerStore();
    store.getState().setZoom(zoom);
    expect(store.getState().zoom).toBe(want);
  });

  it('brings back a removed element with its old id by undo, the selection staying cleared', () => {
    const store = storeWith(textAt(0, 0, 'a'), textAt(0, 0, 'b'));
    const removed = store.getState().elements[1];
    expect(store.getState().selectedElementId).toBe(removed.id);
    store.getState().removeElement(removed.id);
    expect(store.getState().selectedElementId).toBeNull();
    store.getState().undo();
    expect(store.getState().elements[1]).toEqual(removed);
    expect(store.getState().selectedElementId).toBeNull();
  });

  it('leaves the selection pointing at no element after undoing its addition', () => {
    const store = storeWith(textAt(0, 0));
    const { id } = store.getState().elements[0];
    store.getState().undo();
    expect(store.getState()).toMatchObject({ elements: [], selectedElementId: id });
  });

  it('moves an element to the front or back, keeping the order of the others', () => {
    const store = storeWith(textAt(0, 0, 'a'), textAt(0, 0, 'b'), textAt(0, 0, 'c'));
    const [a, , c] = store.getState().elements;
    store.getState().bringToFront(a.id);
    expect(contents(store.getState().elements)).toEqual(['b', 'c', 'a']);
    store.getState().sendToBack(c.id);
    expect(contents(store.getState().elements)).toEqual(['c', 'b', 'a']);
    const snapshots = store.getState().history.length;
    store.getState().bringToFront('missing');
    expect(store.getState().history.length).toBe(snapshots);
  });

  it('clears everything with a snapshot that undo reverts', () => {
    const store = storeWith(textAt(0, 0, 'a'));
    store.getState().clearAll();
    expect(store.getState()).toMatchObject({ elements: [], selectedElementId: null, canUndo: true });
    store.getState().undo();
    expect(contents(store.getState().elements)).toEqual(['a']);
  });

  it('loads a template with its own ids and positions and a restarted history', () => {
    const store = storeWith(textAt(0, 0, 'old'));
    const template = LABEL_TEMPLATES[1];
    store.getState().loadTemplate(template);
    const state = store.getState();
    expect(state.elements).toEqual(template.elements);
    expect(state.elements).not.toBe(template.elements);
    expect(state).toMatchObject({
      labelSize: template.size,
      selectedElementId: null,
      history: [template.elements],
      historyIndex: 0,
      canUndo: false,
      canRedo: false,
    });
  });

  // A store with history behind and ahead of its index, so a load must drop the redo branch.
  function storeWithRedoBranch() {
    const store = storeWith(textAt(0, 0, 'a'), textAt(0, 0, 'b'), textAt(0, 0, 'c'));
    store.getState().undo();
    return store;
  }

  it.each([0, 1, 3, 27, 28, 29, 30, 100])(
    'opens a label of %i elements with the history one addElement each would leave',
    (count) => {
      const label = Array.from({ length: count }, (_, i) => textAt(i, i + 1, `n${i}`));
      const opened = storeWithRedoBranch();
      openLabelInDesigner(DEFAULT_LABEL_SIZE, label as LabelElement[], opened);
      const oneByOne = storeWithRedoBranch();
      oneByOne.getState().clearAll();
      for (const element of label) oneByOne.getState().addElement(element as LabelElement);

      const shape = (state: ReturnType<typeof opened.getState>) => ({
        history: state.history.map((snapshot) =>
          snapshot.map(({ x, y, ...rest }) => [x, y, (rest as TextElement).content]),
        ),
        historyIndex: state.historyIndex,
        canUndo: state.canUndo,
        canRedo: state.canRedo,
        selected: state.elements.findIndex((element) => element.id === state.selectedElementId),
      });
      expect(shape(opened.getState())).toEqual(shape(oneByOne.getState()));
      expect(opened.getState().history.at(-1)).toEqual(opened.getState().elements);
      expect(new Set(opened.getState().elements.map((element) => element.id)).size).toBe(count);
    },
  );

  it('undoes a large loaded label one element at a time, for the last 29 elements only', () => {
    const store = createDesignerStore();
    const label = Array.from({ length: 500 }, (_, i) => textAt(0, 0, `n${i}`)) as LabelElement[];
    openLabelInDesigner(DEFAULT_LABEL_SIZE, label, store);
    expect(store.getState().history).toHaveLength(MAX_HISTORY);
    for (let undone = 1; undone < MAX_HISTORY; undone++) {
      store.getState().undo();
      expect(store.getState().elements).toHaveLength(500 - undone);
    }
    expect(store.getState().canUndo).toBe(false);
    store.getState().undo();
    expect(contents(store.getState().elements)).toEqual(contents(label.slice(0, 500 - (MAX_HISTORY - 1))));
    store.getState().redo();
    expect(store.getState().elements.at(-1)).toMatchObject({ content: `n${500 - MAX_HISTORY + 1}` });
  });

  it('keeps the snapshots of a loaded label apart from each other and from the list', () => {
    const store = createDesignerStore();
    openLabelInDesigner(DEFAULT_LABEL_SIZE, [textAt(0, 0, 'a'), textAt(0, 0, 'b')] as LabelElement[], store);
    const { history, elements } = store.getState();
    const [withA, withAB] = history.slice(-2);
    (withA[0] as TextElement).content = 'changed';
    expect((withAB[0] as TextElement).content).toBe('a');
    expect(withAB[0]).not.toBe(elements[0]);
  });

  it('opens a user label with new ids, snapped positions, one snapshot per step and the last element selected', () => {
    const store = storeWith(textAt(0, 0, 'old'));
    const snapshots = store.getState().history.length;
    const size = { name: 'Mine', width: 30, height: 50 };
    const label = [textAt(1, 3, 'a'), textAt(5, 5, 'b'), textAt(9, 9, 'c')].map((element, i) => ({
      ...element,
      id: `own-${i}`,
    }));
    openLabelInDesigner(size, label, store);
    const state = store.getState();
    expect(state.labelSize).toBe(size);
    expect(state.orientation).toBe('portrait');
    expect(contents(state.elements)).toEqual(['a', 'b', 'c']);
    expect(state.elements.map(({ x, y }) => [x, y])).toEqual([
      [2, 4],
      [6, 6],
      [10, 10],
    ]);
    expect(state.elements.some((element) => element.id.startsWith('own-'))).toBe(false);
    expect(state.history.length).toBe(snapshots + 4);
    expect(state.selectedElementId).toBe(state.elements[2].id);
    store.getState().undo();
    store.getState().undo();
    store.getState().undo();
    expect(store.getState().elements).toEqual([]);

    openLabelInDesigner(DEFAULT_LABEL_SIZE, [], store);
    expect(store.getState()).toMatchObject({ elements: [], selectedElementId: null });
  });
});
