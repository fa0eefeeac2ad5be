import { beforeEach, describe, expect, it } from 'vitest';
import { paletteElement } from '../../model/paletteDefaults';
import { createDesignerStore } from '../../stores/designerStore';
import { PRODUCT_WEB_ADDRESS } from '../../model/product';
import type { LabelElementType, LabelSize } from '../../model/labelTypes';

const DEFAULT_SIZE: LabelSize = { name: '58×40mm (Retail / Barcode)', width: 58, height: 40 };
const SMALL_SIZE: LabelSize = { name: '40×30mm (Jewelry / Price)', width: 40, height: 30 };
const TINY_SIZE: LabelSize = { name: 'Custom', width: 12, height: 9 };

describe('palette elements', () => {
  let store: ReturnType<typeof createDesignerStore>;
  beforeEach(() => {
    store = createDesignerStore();
  });

  const add = (kind: LabelElementType, size: LabelSize, snap = true) => {
    if (!snap) store.getState().toggleSnap();
    store.getState().addElement(paletteElement(kind, size));
    return store.getState().elements.at(-1)!;
  };

  it.each([
    [
      'text',
      DEFAULT_SIZE,
      true,
      { x: 4, y: 4, content: 'Sample Text', fontSize: '3', bold: false, width: 40, height: 8 },
    ],
    [
      'barcode',
      DEFAULT_SIZE,
      true,
      { x: 4, y: 16, content: '1234567890', barcodeType: 'CODE128', width: 48, height: 12, showText: true },
    ],
    ['barcode', SMALL_SIZE, true, { width: 32 }],
    ['qrcode', DEFAULT_SIZE, true, { x: 4, y: 8, content: PRODUCT_WEB_ADDRESS, size: 18, errorCorrection: 'M' }],
    ['line', DEFAULT_SIZE, true, { x: 4, y: 26, width: 52, thickness: 2 }],
    ['line', DEFAULT_SIZE, false, { x: 3, y: 26, width: 52 }],
    ['line', TINY_SIZE, false, { width: 10 }],
    ['box', SMALL_SIZE, true, { x: 2, y: 2, width: 36, height: 26, thickness: 1 }],
    ['box', TINY_SIZE, true, { width: 10, height: 10 }],
  ] as const)('%s on %o (snap %s)', (kind, size, snap, expected) => {
    const element = add(kind, size, snap);
    expect(element).toMatchObject({ type: kind, rotation: 0, ...expected });
    expect(store.getState().selectedElementId).toBe(element.id);
  });
});
