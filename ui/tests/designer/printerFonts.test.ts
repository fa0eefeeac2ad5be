import { describe, expect, it } from 'vitest';
import { barcodeBcid } from '../../designer/barcodeTypes';
import { canvasFontMm, PRINTER_FONTS, previewFontPx, thumbnailFontMm } from '../../designer/printerFonts';

describe('printer font sizes', () => {
  // fontSize, canvas mm, preview px at 4 and at 10 preview pixels per mm, thumbnail mm
  it.each([
    ['1', 2.5, 8, 19, 2.3],
    ['2', 3.5, 10, 25, 3.2],
    ['3', 4.5, 13, 33, 4.2],
    ['4', 6, 18, 44, 5.8],
    ['5', 8, 23, 58, 8],
  ])('font %s', (fontSize, canvasMm, previewAt4, previewAt10, thumbnailMm) => {
    expect(canvasFontMm(fontSize)).toBe(canvasMm);
    expect(previewFontPx(fontSize, 4)).toBe(previewAt4);
    expect(previewFontPx(fontSize, 10)).toBe(previewAt10);
    expect(thumbnailFontMm(fontSize)).toBe(thumbnailMm);
  });

  it('keeps each font legible in a small preview', () => {
    expect([1, 2, 3, 4, 5].map((key) => previewFontPx(String(key), 1))).toEqual([7, 8.5, 10, 12, 15]);
  });

  it.each([undefined, '', '6', '0', 'toString', '__proto__'])(
    'draws an unknown font %j like the small one, with no minimum',
    (fontSize) => {
      expect(canvasFontMm(fontSize)).toBe(3.5);
      expect(thumbnailFontMm(fontSize)).toBe(3.2);
      expect(previewFontPx(fontSize, 1)).toBe(3);
      expect(previewFontPx(fontSize, 4)).toBe(10);
    },
  );

  it('labels every font for the inspector with its dot matrix', () => {
    expect(Object.keys(PRINTER_FONTS)).toEqual(['1', '2', '3', '4', '5']);
    expect(PRINTER_FONTS['1'].label).toBe('1 (Micro - 8×12 dots)');
    expect(PRINTER_FONTS['5'].label).toBe('5 (Extra Large - 32×48 dots)');
  });
});

describe('barcode symbology ids', () => {
  it.each([
    ['CODE128', 'code128'],
    ['ITF', 'interleaved2of5'],
    ['UPC-A', 'upca'],
    ['CODABAR', 'codabar'],
    ['upc-a', 'code128'],
    ['QR', 'code128'],
    ['', 'code128'],
    ['constructor', 'code128'],
  ])('%j is drawn as %s', (barcodeType, bcid) => {
    expect(barcodeBcid(barcodeType)).toBe(bcid);
  });
});
