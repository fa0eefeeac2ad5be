import 'vitest-canvas-mock';
import { act, cleanup, render, screen } from '@testing-library/react';
import Konva from 'konva';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DesignCanvas } from '../../designer/DesignCanvas';
import type { LabelElement, LabelSize } from '../../model/labelTypes';
import { PRODUCT_WEB_ADDRESS } from '../../model/product';
import { createDesignerStore } from '../../stores/designerStore';

const current = await vi.hoisted(async () => {
  const current = { store: undefined as unknown as ReturnType<typeof createDesignerStore> };
  (await import('../support/forwardingStore')).forwardStoreHooks({
    designer: () => current.store,
  });
  return current;
});

/** Every symbol render waits until the test settles it. */
const renders = vi.hoisted(() => ({ barcode: vi.fn(), qr: vi.fn() }));
vi.mock('../../designer/symbolImages', () => ({ renderBarcodeImage: renders.barcode, renderQrImage: renders.qr }));

type Settle = (image: HTMLImageElement | null) => void;
let pending: Settle[];

function holdRenders() {
  pending = [];
  const held = () => new Promise<HTMLImageElement | null>((resolve) => pending.push(resolve));
  renders.barcode.mockImplementation(held);
  renders.qr.mockImplementation(held);
}

async function settleAll(image: HTMLImageElement | null = document.createElement('img')) {
  await act(async () => {
    for (const settle of pending.splice(0)) settle(image);
  });
}

const DEFAULT_SIZE: LabelSize = { name: '58×40mm (Retail / Barcode)', width: 58, height: 40 };

const el = {
  text: (id: string, extra: object = {}) =>
    ({
      id,
      type: 'text',
      x: 4,
      y: 4,
      rotation: 0,
      content: 'Hello',
      fontSize: '2',
      bold: false,
      width: 20,
      height: 5,
      ...extra,
    }) as LabelElement,
  barcode: (id: string, extra: object = {}) =>
    ({
      id,
      type: 'barcode',
      x: 4,
      y: 10,
      rotation: 0,
      content: '12345',
      barcodeType: 'CODE128',
      width: 40,
      height: 12,
      showText: true,
      ...extra,
    }) as LabelElement,
  qr: (id: string, extra: object = {}) =>
    ({
      id,
      type: 'qrcode',
      x: 30,
      y: 10,
      rotation: 0,
      content: 'https://example.test/q',
      size: 20,
      errorCorrection: 'M',
      ...extra,
    }) as LabelElement,
  line: (id: string, extra: object = {}) =>
    ({ id, type: 'line', x: 2, y: 30, rotation: 0, width: 50, thickness: 4, ...extra }) as LabelElement,
  box: (id: string, extra: object = {}) =>
    ({ id, type: 'box', x: 1, y: 1, rotation: 0, width: 56, height: 38, thickness: 2, ...extra }) as LabelElement,
};

function showLabel(elements: LabelElement[], size: LabelSize = DEFAULT_SIZE) {
  act(() => current.store.getState().loadTemplate({ size, elements }));
}

function stage(): Konva.Stage {
  return Konva.stages[Konva.stages.length - 1];
}

function node<T extends Konva.Node = Konva.Node>(id: string): T | undefined {
  return stage().findOne((candidate: Konva.Node) => candidate.id() === id) as T | undefined;
}

function transformer(): Konva.Transformer {
  return stage().findOne('Transformer') as Konva.Transformer;
}

function rulerNumbers(container: HTMLElement): string[][] {
  const rows = container.querySelectorAll('[class*="Ruler"]');
  return [...rows].map((row) => [...row.children].map((child) => child.textContent ?? ''));
}

/** Grid dots drawn by the layer: 1.5 px squares filled in the grid colour. */
function drawnGridDots(): number {
  const layer = stage().getLayers()[0];
  const context = layer.getCanvas().getContext()._context as unknown as {
    __clearDrawCalls(): void;
    __getDrawCalls(): { type: string; props: { width: number; height: number } }[];
  };
  context.__clearDrawCalls();
  layer.draw();
  return context.__getDrawCalls().filter((call) => call.type === 'fillRect' && call.props.width === 1.5).length;
}

beforeEach(() => {
  current.store = createDesignerStore();
  holdRenders();
});

afterEach(() => {
  cleanup();
  renders.barcode.mockReset();
  renders.qr.mockReset();
});

describe('workspace', () => {
  it.each([
    [1, DEFAULT_SIZE, 232, 160, '58 × 40 mm (203 DPI) • 100% view'],
    [2.5, DEFAULT_SIZE, 580, 400, '58 × 40 mm (203 DPI) • 250% view'],
    [0.5, { name: '4×6', width: 101.6, height: 152.4 }, 203, 305, '101.6 × 152.4 mm (203 DPI) • 50% view'],
  ])('at zoom %s a label is a stage of its size × 4 × zoom px with its badge', (zoom, size, width, height, badge) => {
    act(() => {
      current.store.getState().setLabelSize(size);
      current.store.getState().setZoom(zoom);
    });
    render(<DesignCanvas />);
    expect([stage().width(), stage().height()]).toEqual([width, height]);
    expect(screen.getByText(badge)).toBeTruthy();
  });

  it.each([
    [{ name: 'a', width: 58, height: 40 }, ['0', '10', '20', '30', '40', '50'], ['0', '10', '20', '30', '40']],
    [{ name: 'b', width: 60, height: 9 }, ['0', '10', '20', '30', '40', '50', '60'], ['0']],
  ])('rulers number every 10 mm up to and including the size', (size, top, left) => {
    act(() => current.store.getState().setLabelSize(size));
    const { container } = render(<DesignCanvas />);
    expect(rulerNumbers(container)).toEqual([top, left]);
  });

  it('places ruler numbers 10 mm × scale + 2 px apart', () => {
    act(() => current.store.getState().setZoom(2));
    const { container } = render(<DesignCanvas />);
    const [top] = container.querySelectorAll<HTMLElement>('[class*="Ruler"]');
    expect([...top.children].map((n) => (n as HTMLElement).style.left)).toEqual([
      '2px',
      '82px',
      '162px',
      '242px',
      '322px',
      '402px',
    ]);
  });

  it.each([
    [DEFAULT_SIZE, 77],
    [{ name: 'small', width: 10, height: 10 }, 1],
    [{ name: 'tiny', width: 5, height: 5 }, 0],
  ])('draws a grid dot every 5 mm strictly inside %j', (size, dots) => {
    act(() => current.store.getState().setLabelSize(size));
    render(<DesignCanvas />);
    expect(drawnGridDots()).toBe(dots);
    act(() => current.store.getState().toggleGrid());
    expect(drawnGridDots()).toBe(0);
  });

  it('keeps grid dots and the margin guide out of hit-testing', () => {
    render(<DesignCanvas />);
    const guide = stage().findOne('.margin-guide') as Konva.Rect;
    expect(guide.listening()).toBe(false);
    expect(stage().findOne('.grid-dots')!.listening()).toBe(false);
    expect([guide.x(), guide.y(), guide.width(), guide.height(), guide.dash()]).toEqual([6, 6, 220, 148, [3, 3]]);
  });
});

describe('element nodes', () => {
  it.each([
    [{ fontSize: '4' }, 1, 24],
    [{ fontSize: undefined }, 1, 14],
    [{ fontSize: '1' }, 2.5, 25],
  ])('a text with %j at zoom %s is drawn %s px high', (extra, zoom, px) => {
    act(() => current.store.getState().setZoom(zoom));
    showLabel([el.text('t', extra)]);
    render(<DesignCanvas />);
    expect(node<Konva.Text>('t')!.fontSize()).toBe(px);
  });

  it('draws a bold, rotated text about its top-left corner at its position', () => {
    showLabel([el.text('t', { bold: true, rotation: 90, x: 3.5, y: 7 })]);
    render(<DesignCanvas />);
    const text = node<Konva.Text>('t')!;
    expect([text.x(), text.y(), text.rotation(), text.fontStyle(), text.fill()]).toEqual([
      14,
      28,
      90,
      'bold',
      '#000000',
    ]);
  });

  it.each([
    [4, 1, 4],
    [1, 0.5, 1],
    [12, 2.5, 30],
  ])('a line and a box of thickness %s at zoom %s have %s px strokes', (thickness, zoom, px) => {
    act(() => current.store.getState().setZoom(zoom));
    showLabel([el.line('l', { thickness }), el.box('b', { thickness })]);
    render(<DesignCanvas />);
    const s = 4 * zoom;
    const line = node<Konva.Line>('l')!;
    const box = node<Konva.Rect>('b')!;
    expect(line.points()).toEqual([0, 0, 50 * s, 0]);
    expect([line.strokeWidth(), box.strokeWidth()]).toEqual([px, px]);
    expect([box.width(), box.height(), box.fill()]).toEqual([56 * s, 38 * s, undefined]);
  });

  it('draws nothing for an element of an unknown kind, and unrotated lines, boxes and symbols', () => {
    showLabel([
      { ...el.box('b'), rotation: 45 },
      { id: 'odd', type: 'circle', x: 1, y: 1, rotation: 0 } as unknown as LabelElement,
    ]);
    render(<DesignCanvas />);
    expect(node('odd')).toBeUndefined();
    expect(node('b')!.rotation()).toBe(0);
  });

  it('shows a placeholder without an id until the symbol image arrives', async () => {
    showLabel([el.barcode('bc'), el.qr('qr')]);
    render(<DesignCanvas />);
    expect(node('bc')).toBeUndefined();
    expect(
      stage()
        .find('Rect')
        .filter((r) => (r as Konva.Rect).fill() === '#f8fafc'),
    ).toHaveLength(2);
    await settleAll();
    expect(node('bc')!.getClassName()).toBe('Image');
    expect([node('bc')!.width(), node('bc')!.height()]).toEqual([160, 48]);
    expect([node('qr')!.width(), node('qr')!.height()]).toEqual([80, 80]);
  });

  it('keeps the placeholder when the render fails', async () => {
    showLabel([el.barcode('bc', { barcodeType: 'EAN13', content: 'LETTERS' })]);
    render(<DesignCanvas />);
    await settleAll(null);
    expect(node('bc')).toBeUndefined();
    expect(renders.barcode).toHaveBeenCalledWith('LETTERS', 'ean13', 160, 48, true);
  });

  it.each([
    [{ content: '' }, ['PREVIEW', 'code128', 160, 48, true]],
    [{ barcodeType: 'PDF417', showText: false }, ['12345', 'code128', 160, 48, false]],
    [{ barcodeType: 'ITF', content: '1234567890123' }, ['1234567890123', 'interleaved2of5', 160, 48, true]],
  ])('renders a barcode with %j as %j', (extra, args) => {
    showLabel([el.barcode('bc', extra)]);
    render(<DesignCanvas />);
    expect(renders.barcode).toHaveBeenCalledWith(...args);
  });

  it('renders a QR code at level M from its content, or the product address when empty', () => {
    showLabel([el.qr('q1', { errorCorrection: 'H' }), el.qr('q2', { content: '' })]);
    render(<DesignCanvas />);
    expect(renders.qr.mock.calls).toEqual([
      ['https://example.test/q', 80],
      [PRODUCT_WEB_ADDRESS, 80],
    ]);
  });

  it('renders every symbol again at a new zoom and only then', async () => {
    showLabel([el.barcode('bc'), el.qr('qr'), el.text('t')]);
    render(<DesignCanvas />);
    await settleAll();
    act(() => current.store.getState().setSelectedElement('t'));
    act(() => current.store.getState().updateElement('t', { content: 'other' }));
    expect(renders.barcode).toHaveBeenCalledTimes(1);
    act(() => current.store.getState().setZoom(2));
    expect(renders.barcode).toHaveBeenLastCalledWith('12345', 'code128', 320, 96, true);
    expect(renders.qr).toHaveBeenLastCalledWith('https://example.test/q', 160);
  });

  it('keeps the image of the latest render when an earlier one finishes last', async () => {
    showLabel([el.barcode('bc', { content: 'FIRST' })]);
    render(<DesignCanvas />);
    const [first] = pending.splice(0);
    act(() => current.store.getState().updateElement('bc', { content: 'SECOND' }));
    const [second] = pending.splice(0);
    const firstImage = document.createElement('img');
    const secondImage = document.createElement('img');
    await act(async () => second(secondImage));
    await act(async () => first(firstImage));
    expect(node<Konva.Image>('bc')!.image()).toBe(secondImage);
  });
});

describe('selection', () => {
  it('attaches the handles to the selected node alone, without a rotation handle', () => {
    showLabel([el.text('t'), el.box('b')]);
    render(<DesignCanvas />);
    act(() => current.store.getState().setSelectedElement('b'));
    expect(transformer().nodes()).toEqual([node('b')]);
    expect(transformer().rotateEnabled()).toBe(false);
    expect([transformer().anchorSize(), transformer().anchorStroke(), transformer().anchorFill()]).toEqual([
      7,
      '#7C3AED',
      '#FFFFFF',
    ]);
    act(() => current.store.getState().setSelectedElement('t'));
    expect(transformer().nodes()).toEqual([node('t')]);
  });

  it.each([null, 'gone'])('detaches the handles when the selection is %j', (selection) => {
    showLabel([el.text('t')]);
    render(<DesignCanvas />);
    act(() => current.store.getState().setSelectedElement('t'));
    act(() => current.store.getState().setSelectedElement(selection));
    expect(transformer().nodes()).toEqual([]);
  });

  it('detaches the handles when the selected element is removed and undo leaves a stale selection', () => {
    render(<DesignCanvas />);
    act(() => current.store.getState().addElement(el.box('b')));
    const id = current.store.getState().selectedElementId!;
    expect(transformer().nodes()).toEqual([node(id)]);
    act(() => current.store.getState().undo());
    expect(current.store.getState().selectedElementId).toBe(id);
    expect(transformer().nodes()).toEqual([]);
  });

  it('gives a newly selected symbol its handles once its image arrives', async () => {
    render(<DesignCanvas />);
    act(() => current.store.getState().addElement(el.barcode('ignored')));
    expect(transformer().nodes()).toEqual([]);
    await settleAll();
    const id = current.store.getState().selectedElementId!;
    expect(transformer().nodes()).toEqual([node(id)]);
    expect((node(id) as Konva.Image).stroke()).toBe('#7C3AED');
  });

  it('selects an element on click and clears the selection on a press of the bare label', () => {
    showLabel([el.text('t'), el.box('b')]);
    render(<DesignCanvas />);
    const press = { evt: new MouseEvent('mousedown', { button: 0 }) };
    act(() => void node('t')!.fire('click', { evt: new MouseEvent('click') }, true));
    expect(current.store.getState().selectedElementId).toBe('t');
    act(() => void node('b')!.fire('mousedown', press, true));
    expect(current.store.getState().selectedElementId).toBe('t');
    act(() => void stage().findOne('.label-background')!.fire('mousedown', press, true));
    expect(current.store.getState().selectedElementId).toBeNull();
  });
});

describe('writing back drags and resizes', () => {
  it.each([
    [true, 53.48, 14],
    [false, 53.48, 13.4],
  ])('snapping %s: a text dropped at %s px stores x %s', (snap, px, mm) => {
    act(() => current.store.setState({ snapToGrid: snap }));
    showLabel([el.text('t')]);
    render(<DesignCanvas />);
    const text = node('t')!;
    act(() => {
      text.x(px);
      text.fire('dragend', {}, true);
    });
    expect(current.store.getState().elements[0].x).toBe(mm);
    expect(text.x()).toBe(mm * 4);
  });

  it.each([
    // scale the handles left on the image → stored members
    ['barcode', 2, 1.5, { width: 80, height: 18 }],
    ['barcode', 0.1, 0.1, { width: 10, height: 5 }],
    ['qrcode', 1.26, 1.26, { size: 25.2 }],
    ['qrcode', 0.1, 0.1, { size: 5 }],
  ] as const)('a %s stretched by %s × %s stores %j and is drawn unscaled', async (kind, sx, sy, stored) => {
    act(() => current.store.setState({ snapToGrid: false }));
    showLabel([kind === 'barcode' ? el.barcode('s') : el.qr('s')]);
    render(<DesignCanvas />);
    await settleAll();
    const image = node('s')!;
    act(() => {
      image.scale({ x: sx, y: sy });
      image.fire('transformend', {}, true);
    });
    expect(current.store.getState().elements[0]).toMatchObject(stored);
    expect(image.scale()).toEqual({ x: 1, y: 1 });
  });
});

describe('element order', () => {
  type Store = ReturnType<typeof createDesignerStore>;
  const label = ['a', 'b', 'c'].map((id) => el.line(id));
  /** The element nodes in drawing order. */
  const elementNodes = () => {
    const ids = new Set(current.store.getState().elements.map((element) => element.id));
    return stage().find((candidate: Konva.Node) => ids.has(candidate.id()));
  };

  it.each([
    // change → whether the nodes of the elements still there are the same ones
    [
      'another label opened',
      (s: Store) => s.getState().loadTemplate({ size: DEFAULT_SIZE, elements: [el.box('d'), el.text('e')] }),
      false,
    ],
    ['a clearing undone', (s: Store) => (s.getState().clearAll(), s.getState().undo()), false],
    [
      'a label sharing one element opened',
      (s: Store) => s.getState().loadTemplate({ size: DEFAULT_SIZE, elements: [el.line('c'), el.box('d')] }),
      true,
    ],
    ['one element brought to the front', (s: Store) => s.getState().bringToFront('a'), true],
    ['one element sent to the back', (s: Store) => s.getState().sendToBack('c'), true],
    ['one element added', (s: Store) => s.getState().addElement(el.box('ignored')), true],
    ['one element removed', (s: Store) => s.getState().removeElement('b'), true],
  ])('draws the elements in list order under the handles after %s', (_, change, keepsNodes) => {
    showLabel(label);
    render(<DesignCanvas />);
    const before = new Map(elementNodes().map((shape) => [shape.id(), shape]));
    act(() => change(current.store));
    const { elements } = current.store.getState();
    const shapes = elementNodes();
    expect(shapes.map((shape) => shape.id())).toEqual(elements.map((element) => element.id));
    const kept = shapes.filter((shape) => before.has(shape.id()));
    if (keepsNodes) expect(kept.every((shape) => before.get(shape.id()) === shape)).toBe(true);
    expect(stage().getLayers()[0].getChildren().at(-1)).toBe(transformer());
    act(() => current.store.getState().setSelectedElement(elements.at(-1)!.id));
    expect(transformer().nodes()).toEqual([shapes.at(-1)]);
  });
});
