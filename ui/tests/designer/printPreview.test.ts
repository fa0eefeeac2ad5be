import { describe, expect, it } from 'vitest';
import { barPatternBars, barPatternWidths, previewBlocks, previewSheet } from '../../designer/printPreview';
import { readElements } from '../../model/readElement';

// Records from a file reach the preview only through the element reader.
const SIZE = { name: 'x', width: 58, height: 40 };
const blocksOf = (records: unknown[]) => previewBlocks(readElements(records, SIZE), previewSheet(SIZE));

describe('previewSheet', () => {
  it.each([
    // size, pixels per mm, sheet, scale note
    [{ name: '58×40mm (Retail / Barcode)', width: 58, height: 40 }, 2.5, [145, 100], 66],
    [{ name: '101.6×152.4mm (4"×6" Shipping)', width: 101.6, height: 152.4 }, 290 / 152.4, [193, 290], 50],
    [{ name: 'Wide', width: 200, height: 20 }, 1.3, [260, 26], 34],
    [{ name: 'Tiny', width: 10, height: 10 }, 2.5, [25, 25], 66],
  ])('%o', (size, pxPerMm, [widthPx, heightPx], scalePercent) => {
    const sheet = previewSheet(size);
    expect(sheet.pxPerMm).toBeCloseTo(pxPerMm, 12);
    expect([sheet.widthPx, sheet.heightPx]).toEqual([widthPx, heightPx]);
    expect(sheet.scalePercent).toBe(scalePercent);
  });

  it.each([
    [{ name: '58×40mm (Retail / Barcode)', width: 58, height: 40 }, '58×40mm (Retail / Barcode)'],
    [{ name: 'Custom', width: 80, height: 60 }, 'Custom (80×60mm)'],
    [{ name: '101.6×152.4mm (4"×6" Shipping)', width: 101.6, height: 152.4 }, '101.6×152.4mm (4"×6" Shipping)'],
    // the numbers must appear as the size has them, not merely look alike
    [{ name: '58x40 shelf', width: 58, height: 40 }, '58x40 shelf (58×40mm)'],
    [{ name: '', width: 58, height: 40 }, '(58×40mm)'],
  ])('names %o as %s', (size, title) => {
    expect(previewSheet(size).title).toBe(title);
  });
});

describe('bar pattern', () => {
  it('hashes abc to 96354 and lays out 45 widths that add up to 90', () => {
    const widths = barPatternWidths('abc');
    expect(widths).toHaveLength(45);
    expect(widths.slice(0, 10)).toEqual([2, 1, 2, 1, 1, 1, 2, 3, 2, 3]);
    expect(widths.slice(-3)).toEqual([2, 1, 3]);
    expect(widths.reduce((a, b) => a + b, 0)).toBe(90);
    // first generated width is 96354 mod 3 + 1
    expect(widths[4]).toBe((96354 % 3) + 1);
  });

  it('draws an empty content as the pattern of 12345678 (92 units wide)', () => {
    expect(barPatternWidths('')).toEqual(barPatternWidths('12345678'));
    expect(barPatternBars(barPatternWidths('')).total).toBe(92);
  });

  it('wraps the hash to 32 bits on long content and keeps every width between 1 and 3', () => {
    const widths = barPatternWidths('ABCDEFGHIJKLMNOPQRSTUVWXYZ-0123456789'.repeat(8));
    expect(widths).toHaveLength(45);
    expect(widths.every((w) => Number.isInteger(w) && w >= 1 && w <= 3)).toBe(true);
  });

  it('uses the fixed seed when the hash is 0', () => {
    // the empty hash is impossible (empty content is replaced), but "\0" hashes to 0
    const widths = barPatternWidths('\u0000');
    expect(widths[4]).toBe((982341 % 3) + 1);
  });

  it('puts bars at even positions and gaps at odd ones', () => {
    expect(barPatternBars([2, 1, 3, 1, 1])).toEqual({
      bars: [
        { x: 0, width: 2 },
        { x: 3, width: 3 },
        { x: 7, width: 1 },
      ],
      total: 8,
    });
  });
});

describe('previewBlocks', () => {
  it.each([
    ['font "1" uses its 7 px minimum', { fontSize: '1' }, 7],
    ['font "5"', { fontSize: '5' }, 15],
    ['an unknown font', { fontSize: '9' }, Math.round(2.5 * 2.5)],
    ['a missing font (the palette\'s "3")', {}, 10],
  ])('text: %s', (_case, member, fontPx) => {
    const [block] = blocksOf([{ id: 't', type: 'text', x: 10, y: 4, content: 'A', ...member }]);
    expect(block).toMatchObject({ kind: 'text', left: 25, top: 10, fontPx });
  });

  it('gives a text its own width when it has one and never more than the rest of the label', () => {
    const blocks = blocksOf([
      { id: 'a', type: 'text', x: 8, y: 0, content: 'A', width: 20 },
      { id: 'b', type: 'text', x: 8, y: 0, content: 'B', width: 0 },
      { id: 'c', type: 'text', x: 70, y: 0, content: 'C', width: 0 },
    ]);
    expect(blocks.map((b) => b.kind === 'text' && [b.widthPx, b.maxWidthPx])).toEqual([
      [50, 125],
      [undefined, 125],
      [undefined, 0],
    ]);
  });

  it.each([
    [
      "barcode without width (the palette's 48 mm)",
      { type: 'barcode', x: 0, y: 0, height: 10, content: '1' },
      { widthPx: 120, heightPx: 25 },
    ],
    ['barcode caption', { type: 'barcode', x: 0, y: 0, width: 30, height: 10, showText: true }, { captionPx: 8 }],
    ['qrcode', { type: 'qrcode', x: 1, y: 2, size: 12 }, { sidePx: 30, left: 2.5, top: 5 }],
    ['line of default thickness', { type: 'line', x: 0, y: 0, width: 20 }, { lengthPx: 50, thicknessPx: 1 }],
    ['line of thickness 8', { type: 'line', x: 0, y: 0, width: 20, thickness: 8 }, { thicknessPx: 5 }],
    [
      'box',
      { type: 'box', x: 0, y: 0, width: 20, height: 10, thickness: 4 },
      { widthPx: 50, heightPx: 25, borderPx: 3 },
    ],
  ])('%s', (_case, element, expected) => {
    const [block] = blocksOf([{ id: 'e', ...element }]);
    expect(block).toMatchObject(expected);
  });

  it('draws an odd file as the reader repairs it: unplaceable records left out, the rest with usable members', () => {
    const blocks = blocksOf([
      null,
      'text',
      42,
      { type: 'text', y: 1, content: 'no x' },
      { type: 'text', x: '3', y: 1, content: 'x as text' },
      { type: 'text', x: 1, y: 1, content: 7, fontSize: 4, rotation: 'x', bold: 'yes' },
      { type: 'barcode', x: 1, y: 1, width: 30 },
      { type: 'qrcode', x: 1, y: 1 },
      { type: 'line', x: 1, y: 1, width: -5 },
      { type: 'ellipse', x: 1, y: 1, width: 5, height: 5 },
      { type: 'box', x: 1, y: 1, width: 10, height: 5, thickness: 'thick' },
    ]);
    expect(blocks.map((b) => b.kind)).toEqual(['text', 'barcode', 'qrcode', 'line', 'box']);
    expect(blocks[0]).toMatchObject({ content: '7', fontPx: 12, rotation: 0, bold: false });
    expect(blocks[1]).toMatchObject({ widthPx: 75, heightPx: 30 });
    expect(blocks[3]).toMatchObject({ lengthPx: 130 });
    expect(blocks[4]).toMatchObject({ borderPx: 1 });
  });
});
