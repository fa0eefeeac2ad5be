import 'vitest-canvas-mock';
import { describe, expect, it } from 'vitest';
import { unencodableSymbol } from '../../designer/printableSymbols';
import type { LabelElement } from '../../model/labelTypes';

// The real barcode and QR libraries: the refusals are theirs.
const SIZE = { name: '58×40mm (Retail / Barcode)', width: 58, height: 40 };
const barcode = (barcodeType: string, content: string): LabelElement => ({
  id: `b-${barcodeType}-${content}`,
  type: 'barcode',
  x: 4,
  y: 4,
  rotation: 0,
  content,
  barcodeType,
  width: 48,
  height: 12,
  showText: true,
});
const qr = (content: string, errorCorrection: 'L' | 'M' | 'Q' | 'H' = 'M'): LabelElement => ({
  id: `q-${content.length}`,
  type: 'qrcode',
  x: 4,
  y: 4,
  rotation: 0,
  content,
  size: 18,
  errorCorrection,
});
const text: LabelElement = {
  id: 't',
  type: 'text',
  x: 4,
  y: 4,
  rotation: 0,
  content: '',
  fontSize: '3',
  bold: false,
  width: 40,
  height: 8,
};

const LONG_DIGITS = '9'.repeat(3500);

describe('unencodableSymbol', () => {
  it.each([
    ['EAN13', 'ABC123', 'the EAN-13 barcode "ABC123" cannot be encoded'],
    ['EAN13', '59012341234', 'the EAN-13 barcode "59012341234" cannot be encoded'],
    ['EAN13', '5901234123458', 'the EAN-13 barcode "5901234123458" cannot be encoded'],
    ['EAN8', '12345', 'the EAN-8 barcode "12345" cannot be encoded'],
    ['UPC-A', 'A3600029145', 'the UPC-A barcode "A3600029145" cannot be encoded'],
    ['ITF', '12AB', 'the ITF-14 barcode "12AB" cannot be encoded'],
    ['CODE39', 'lower~case', 'the Code 39 barcode "lower~case" cannot be encoded'],
    ['CODE128', '', 'the Code 128 barcode "" cannot be encoded'],
    // the printer's Code 128 carries ASCII only, though the canvas would draw more
    ['CODE128', 'Ünïcødé €', 'the Code 128 barcode "Ünïcødé €" cannot be encoded'],
    ['CODE128', 'ZUMELI-128 é', 'the Code 128 barcode "ZUMELI-128 é" cannot be encoded'],
    // an unknown symbology is printed as Code 128, and named so
    ['PDF417', '', 'the Code 128 barcode "" cannot be encoded'],
    ['PDF417', 'Größe', 'the Code 128 barcode "Größe" cannot be encoded'],
  ])('refuses a %s barcode of %j: %s', async (barcodeType, content, refusal) => {
    expect(await unencodableSymbol({ size: SIZE, elements: [text, barcode(barcodeType, content)] })).toBe(refusal);
  });

  it.each([
    ['EAN13', '590123412345'],
    ['EAN13', '5901234123457'],
    ['EAN8', '9638507'],
    ['UPC-A', '03600029145'],
    ['ITF', '12345678901231'],
    ['CODABAR', 'A40156B'],
    ['CODE39', 'ZUM39'],
    ['CODE128', 'ZUMELI-128 ~!'],
    ['CODE128', '\x7f'],
  ])('lets a %s barcode of %j through', async (barcodeType, content) => {
    expect(await unencodableSymbol({ size: SIZE, elements: [barcode(barcodeType, content)] })).toBeNull();
  });

  it('refuses an empty QR code and one too long for its own level, cutting a long value in the message', async () => {
    expect(await unencodableSymbol({ size: SIZE, elements: [qr('')] })).toBe('the QR code "" cannot be encoded');
    expect(await unencodableSymbol({ size: SIZE, elements: [qr(LONG_DIGITS, 'H')] })).toBe(
      `the QR code "${'9'.repeat(39)}…" cannot be encoded`,
    );
    expect(
      await unencodableSymbol({ size: SIZE, elements: [qr(LONG_DIGITS, 'L'), qr('https://www.zumeli.com/')] }),
    ).toBeNull();
  });

  it.each([
    // width, height, the refusal (none: it prints)
    [500, 12, null],
    [48, 300, null],
    [500, 300, null],
    [1e308, 12, 'the Code 128 barcode "123" is too large to draw (1e+308 mm wide)'],
    [48, 99999999, 'the Code 128 barcode "123" is too large to draw (99999999 mm tall)'],
    [99999999, 1e308, 'the Code 128 barcode "123" is too large to draw (99999999 mm wide, 1e+308 mm tall)'],
  ])('a barcode of %d × %d mm: %s', async (width, height, refusal) => {
    const element = { ...barcode('CODE128', '123'), width, height };
    expect(await unencodableSymbol({ size: SIZE, elements: [element] })).toBe(refusal);
  });

  it('names the content, not the size, when the content cannot be encoded at any size', async () => {
    const element = { ...barcode('EAN13', 'ABC123'), width: 1e308 };
    expect(await unencodableSymbol({ size: SIZE, elements: [element] })).toBe(
      'the EAN-13 barcode "ABC123" cannot be encoded',
    );
  });

  it('names the first symbol in list order that fails, and passes a label without symbols', async () => {
    const elements = [barcode('CODE128', 'OK'), qr(''), barcode('EAN13', 'ABC123')];
    expect(await unencodableSymbol({ size: SIZE, elements })).toBe('the QR code "" cannot be encoded');
    expect(await unencodableSymbol({ size: SIZE, elements: [text] })).toBeNull();
  });
});
