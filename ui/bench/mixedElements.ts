// The elements the designer benchmarks fill their labels with.
import type { LabelElement } from '../model/labelTypes';

type Placement = Pick<LabelElement, 'id' | 'x' | 'y' | 'rotation'>;

/** The `i`th element of a label that cycles through all five kinds, each `width` mm wide. */
export function mixedElement(i: number, placement: Placement, width: number): LabelElement {
  switch (i % 5) {
    case 0:
      return {
        ...placement,
        type: 'barcode',
        content: `SKU-${i}`,
        barcodeType: 'CODE128',
        width,
        height: 6,
        showText: false,
      };
    case 1:
      return { ...placement, type: 'text', content: `Item ${i}`, fontSize: '2', bold: false, width, height: 4 };
    case 2:
      return { ...placement, type: 'qrcode', content: `Q${i}`, size: 6, errorCorrection: 'M' };
    case 3:
      return { ...placement, type: 'box', width, height: 6, thickness: 1 };
    default:
      return { ...placement, type: 'line', width, thickness: 2 };
  }
}
