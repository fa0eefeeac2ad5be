import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { LabelElement } from '../../model/labelTypes';
import { LibraryThumbnail } from '../../screens/LibraryThumbnail';

afterEach(cleanup);

function draw(elements: unknown[], size = { width: 58, height: 40 }, limits: { maxW?: number; maxH?: number } = {}) {
  const { container } = render(
    <LibraryThumbnail width={size.width} height={size.height} elements={elements as LabelElement[]} {...limits} />,
  );
  const svg = container.querySelector('svg')!;
  // The first shape is the label's white background.
  const shapes = Array.from(svg.children).slice(1);
  return { svg, shapes };
}

function attributes(shape: Element): Record<string, string> {
  return Object.fromEntries(Array.from(shape.attributes, (a) => [a.name, a.value]));
}

describe('LibraryThumbnail: size', () => {
  it.each([
    ['a tall shipping label in a saved card', 101.6, 152.4, { maxW: 180, maxH: 90 }, '60px', '90px'],
    ['the default limits', 58, 40, {}, '131px', '90px'],
    ['a wide strip', 100, 10, { maxW: 190, maxH: 90 }, '190px', '20px'],
    ['a hair-thin strip never below 20 px', 200, 1, { maxW: 180, maxH: 90 }, '180px', '20px'],
  ])('draws %s at %s × %s mm as %s by %s', (_case, width, height, limits, cssWidth, cssHeight) => {
    const { svg } = draw([], { width, height }, limits);
    expect(svg.style.width).toBe(cssWidth);
    expect(svg.style.height).toBe(cssHeight);
    expect(svg.getAttribute('viewBox')).toBe(`0 0 ${width} ${height}`);
  });
});

const BARCODE = {
  id: 'b',
  type: 'barcode',
  x: 2,
  y: 3,
  rotation: 0,
  content: '123',
  barcodeType: 'CODE128',
  width: 40,
  height: 12,
  showText: true,
};
const { width: _width, ...BARCODE_WITHOUT_WIDTH } = BARCODE;

describe('LibraryThumbnail: elements', () => {
  it.each([
    [
      'bold text in its printer font, unrotated',
      {
        id: 't',
        type: 'text',
        x: 4,
        y: 5,
        rotation: 90,
        content: 'SKU 1',
        fontSize: '4',
        bold: true,
        width: 30,
        height: 6,
      },
      'text',
      {
        x: '4',
        y: '5',
        'dominant-baseline': 'hanging',
        'font-size': '5.8',
        'font-weight': '700',
        'font-family': 'sans-serif',
        fill: '#000',
      },
    ],
    [
      'text with an unknown font key in the small font',
      { id: 't', type: 'text', x: 0, y: 0, rotation: 0, content: 'x', fontSize: '9', bold: false, width: 1, height: 1 },
      'text',
      { 'font-size': '3.2', 'font-weight': '400' },
    ],
    [
      'a barcode as one block',
      BARCODE,
      'rect',
      { x: '2', y: '3', width: '40', height: '12', fill: '#000', opacity: '0.85' },
    ],
    ['a barcode without width 30 mm wide', BARCODE_WITHOUT_WIDTH, 'rect', { width: '30', height: '12' }],
    [
      'a QR code as a square',
      {
        id: 'q',
        type: 'qrcode',
        x: 38,
        y: 13,
        rotation: 0,
        content: 'https://example.test',
        size: 16,
        errorCorrection: 'M',
      },
      'rect',
      { x: '38', y: '13', width: '16', height: '16', fill: '#000' },
    ],
    [
      'a line of thickness 5',
      { id: 'l', type: 'line', x: 4, y: 11, rotation: 0, width: 50, thickness: 5 },
      'line',
      { x1: '4', y1: '11', x2: '54', y2: '11', stroke: '#000', 'stroke-width': '2' },
    ],
    [
      'a line without thickness as a hairline',
      { id: 'l', type: 'line', x: 4, y: 11, rotation: 0, width: 50, thickness: 0 },
      'line',
      { 'stroke-width': '0.8' },
    ],
    [
      'a box as an outline',
      { id: 'x', type: 'box', x: 6, y: 85, rotation: 0, width: 89.6, height: 50, thickness: 2 },
      'rect',
      { x: '6', y: '85', width: '89.6', height: '50', fill: 'none', stroke: '#000', 'stroke-width': '0.8' },
    ],
  ])('draws %s', (_case, element, tag, expected) => {
    const { shapes } = draw([element], { width: 101.6, height: 152.4 });
    expect(shapes).toHaveLength(1);
    expect(shapes[0].tagName).toBe(tag);
    expect(attributes(shapes[0])).toMatchObject(expected);
    if (tag === 'text') {
      expect(shapes[0].textContent).toBe((element as { content: string }).content);
      expect(shapes[0].hasAttribute('transform')).toBe(false);
    }
  });

  it('draws the elements in list order and skips kinds it does not know', () => {
    const { shapes } = draw([
      { id: '1', type: 'box', x: 0, y: 0, rotation: 0, width: 10, height: 10, thickness: 1 },
      { id: '2', type: 'ellipse', x: 0, y: 0 },
      {
        id: '3',
        type: 'text',
        x: 1,
        y: 1,
        rotation: 0,
        content: 'top',
        fontSize: '1',
        bold: false,
        width: 5,
        height: 3,
      },
    ]);
    expect(shapes.map((s) => s.tagName)).toEqual(['rect', 'text']);
  });
});

describe('LibraryThumbnail: a long text', () => {
  const text = (content: string, x: number) => ({
    id: 't',
    type: 'text',
    x,
    y: 4,
    rotation: 0,
    content,
    fontSize: '1',
    bold: false,
    width: 50,
    height: 4,
  });
  const drawnText = (content: string, x = 2) => draw([text(content, x)]).shapes[0].textContent!;
  const words = 'Keep refrigerated below 5 degrees. '.repeat(900);

  it('draws its start, as far as the narrowest glyphs could reach the edge, and no further', () => {
    const drawn = drawnText(words);
    expect(words.startsWith(drawn)).toBe(true);
    // 56 mm of apostrophes (about 0.19 em each) in a 2.3 mm font come to 128; the drawing keeps a margin over that.
    expect(drawn.length).toBeGreaterThanOrEqual(128);
    expect(drawn.length).toBeLessThan(200);
    expect(drawnText(words, -40).length).toBeGreaterThan(drawn.length);
  });

  it('draws a text that fits whole, blanks and all', () => {
    const fits = 'Best before\n\n  12.01.2027';
    expect(drawnText(fits)).toBe(fits);
  });

  it('draws nothing of a long text that starts beyond the right edge', () => {
    expect(drawnText(words, 60)).toBe('');
  });

  it('keeps one blank of each kind from every run of blanks, however long', () => {
    const drawn = drawnText(`A${' '.repeat(5000)}B${'\n'.repeat(5000)}C \t\n \t D`.repeat(20));
    expect(drawn.startsWith('A B\nC \t\nD')).toBe(true);
    expect(drawn.length).toBeLessThan(200);
  });

  it('cuts between characters, never inside one written as two code units', () => {
    const drawn = drawnText(`a${'😀'.repeat(3000)}`);
    expect(drawn).not.toMatch(/\p{Cs}/u);
    // Each emoji counts as one character, as the narrowest glyph would.
    expect([...drawn].length).toBeGreaterThanOrEqual(128);
    expect(drawn.length).toBeLessThan(400);
  });
});
