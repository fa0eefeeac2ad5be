// The five built-in printer fonts of a text element and the sizes at which the
// screen draws each one, so the canvas, the print preview and the thumbnails
// agree on how big a font looks.

export type PrinterFontKey = '1' | '2' | '3' | '4' | '5';

export interface PrinterFont {
  /** the inspector's label */
  label: string;
  /** size on the design canvas, millimetres */
  canvasMm: number;
  /** print preview: the larger of `previewMinPx` and round(`previewMm` × preview pixels per mm) */
  previewMm: number;
  previewMinPx: number;
  /** size in label thumbnails, millimetres */
  thumbnailMm: number;
}

export const PRINTER_FONTS: Readonly<Record<PrinterFontKey, PrinterFont>> = {
  '1': { label: '1 (Micro - 8×12 dots)', canvasMm: 2.5, previewMm: 1.9, previewMinPx: 7, thumbnailMm: 2.3 },
  '2': { label: '2 (Small - 12×20 dots)', canvasMm: 3.5, previewMm: 2.5, previewMinPx: 8.5, thumbnailMm: 3.2 },
  '3': { label: '3 (Medium - 16×24 dots)', canvasMm: 4.5, previewMm: 3.3, previewMinPx: 10, thumbnailMm: 4.2 },
  '4': { label: '4 (Large - 24×32 dots)', canvasMm: 6, previewMm: 4.4, previewMinPx: 12, thumbnailMm: 5.8 },
  '5': { label: '5 (Extra Large - 32×48 dots)', canvasMm: 8, previewMm: 5.8, previewMinPx: 15, thumbnailMm: 8 },
};

// A stored label may carry a font key the printer does not have; it is drawn
// like the small font, without the preview's minimum.
const UNKNOWN_FONT: Omit<PrinterFont, 'label'> = { canvasMm: 3.5, previewMm: 2.5, previewMinPx: 0, thumbnailMm: 3.2 };

function fontFor(fontSize: string | undefined): Omit<PrinterFont, 'label'> {
  return fontSize !== undefined && Object.hasOwn(PRINTER_FONTS, fontSize)
    ? PRINTER_FONTS[fontSize as PrinterFontKey]
    : UNKNOWN_FONT;
}

/** Font size on the design canvas, millimetres. */
export function canvasFontMm(fontSize: string | undefined): number {
  return fontFor(fontSize).canvasMm;
}

/** Font size in the print preview, pixels, for `pxPerMm` preview pixels per millimetre. */
export function previewFontPx(fontSize: string | undefined, pxPerMm: number): number {
  const font = fontFor(fontSize);
  return Math.max(font.previewMinPx, Math.round(font.previewMm * pxPerMm));
}

/** Font size in a label thumbnail, millimetres of the label. */
export function thumbnailFontMm(fontSize: string | undefined): number {
  return fontFor(fontSize).thumbnailMm;
}
