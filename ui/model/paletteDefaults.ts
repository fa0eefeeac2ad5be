import type { ElementWithoutId, LabelElementType, LabelSize } from './labelTypes';
import { PRODUCT_WEB_ADDRESS } from './product';

/** The element each palette button adds to a label of the given size. */
export function paletteElement(kind: LabelElementType, size: LabelSize): ElementWithoutId {
  const { width: W, height: H } = size;
  switch (kind) {
    case 'text':
      return {
        type: 'text',
        x: 4,
        y: 4,
        content: 'Sample Text',
        fontSize: '3',
        bold: false,
        rotation: 0,
        width: 40,
        height: 8,
      };
    case 'barcode':
      return {
        type: 'barcode',
        x: 4,
        y: 16,
        content: '1234567890',
        barcodeType: 'CODE128',
        width: Math.min(48, W - 8),
        height: 12,
        showText: true,
        rotation: 0,
      };
    case 'qrcode':
      return { type: 'qrcode', x: 4, y: 8, content: PRODUCT_WEB_ADDRESS, size: 18, errorCorrection: 'M', rotation: 0 };
    case 'line':
      return { type: 'line', x: 3, y: 26, width: Math.max(10, W - 6), thickness: 2, rotation: 0 };
    case 'box':
      return {
        type: 'box',
        x: 2,
        y: 2,
        width: Math.max(10, W - 4),
        height: Math.max(10, H - 4),
        thickness: 1,
        rotation: 0,
      };
  }
}

export const ELEMENT_KINDS: readonly LabelElementType[] = ['text', 'barcode', 'qrcode', 'line', 'box'];
