import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { LabelElement, LabelTemplate } from '../../model/labelTypes';
import { TemplateThumbnail } from '../../screens/TemplateThumbnail';
import {
  barcodeBars,
  contentHash,
  outlineStroke,
  qrPattern,
  textReachMm,
  thumbnailPixelSize,
} from '../../screens/templateThumbnailShapes';

afterEach(cleanup);

function template(width: number, height: number, elements: LabelElement[] = []): LabelTemplate {
  return { id: 't', name: 'T', category: 'retail', description: '', size: { name: 'S', width, height }, elements };
}

const base = { id: 'e', x: 2, y: 3, rotation: 0 };

describe('TemplateThumbnail: size', () => {
  it.each([
    [40, 30, 200, 94, 125, 94],
    [101.6, 152.4, 145, 80, 53, 80],
    [58, 40, 210, 94, 136, 94],
    // Very flat or very narrow labels keep 20 px a side.
    [100, 2, 200, 94, 200, 20],
    [1, 50, 200, 94, 20, 94],
  ])('%s × %s mm in %i × %i px is %i × %i px', (width, height, maxW, maxH, pixelsW, pixelsH) => {
    expect(thumbnailPixelSize({ name: '', width, height }, maxW, maxH)).toEqual({ width: pixelsW, height: pixelsH });
  });

  it("draws in the label's millimetres at its displayed size, defaulting to 200 × 94", () => {
    const { container } = render(<TemplateThumbnail template={template(40, 30)} />);
    const svg = container.querySelector('svg')!;
    expect(svg.getAttribute('viewBox')).toBe('0 0 40 30');
    expect([svg.style.width, svg.style.height]).toEqual(['125px', '94px']);
    expect(svg.querySelector('rect')?.getAttribute('width')).toBe('40');
  });
});

describe('TemplateThumbnail: barcode pattern', () => {
  it.each([
    ['', 5381],
    ['A', 177636],
    ['SKU-123', 128311797],
    // Past 32 bits the hash wraps to a negative number.
    ['FRAGILE-GLASS', -982861392],
    ['1234567890128', -1526508449],
  ])('hash of %j is %i', (content, hash) => {
    expect(contentHash(content)).toBe(hash);
  });

  const starts = (bars: ReturnType<typeof barcodeBars>) => bars.map((bar) => [Number(bar.x.toFixed(4)), bar.width]);

  it.each([
    // 12 mm allows 8 bars; they stop at the limit with room to spare.
    [
      'SKU-123',
      2,
      12,
      [
        [2, 0.65],
        [3.55, 0.65],
        [4.75, 0.65],
        [6.3, 0.65],
        [7.85, 0.65],
        [9.4, 0.65],
        [10.95, 0.65],
        [12.5, 0.65],
      ],
    ],
    [
      'FRAGILE-GLASS',
      0,
      10,
      [
        [0, 1.3],
        [1.85, 1.3],
        [3.7, 1.3],
        [5.9, 0.65],
        [7.45, 0.65],
        [8.65, 0.65],
      ],
    ],
    // 3 mm wide: the limit is 6, but only what fits inside the width is drawn.
    [
      'SKU-123',
      0,
      3,
      [
        [0, 0.65],
        [1.55, 0.65],
      ],
    ],
    [
      'A',
      0,
      3,
      [
        [0, 1.3],
        [2.2, 0.65],
      ],
    ],
  ])('%s from x %s, %s mm wide', (content, x, width, expected) => {
    const bars = barcodeBars({ x, y: 1, width, height: 8, content, showText: false });
    expect(starts(bars)).toEqual(expected);
    for (const bar of bars) expect(bar.x + bar.width).toBeLessThanOrEqual(x + width);
  });

  it.each([
    [true, 8, 5],
    [true, 5, 3],
    [false, 8, 8],
    [undefined, 8, 8],
  ])('showText %s, height %s: bars %s high', (showText, height, barHeight) => {
    const [bar] = barcodeBars({ x: 0, y: 0, width: 10, height, content: 'A', showText: showText as boolean });
    expect(bar.height).toBe(barHeight);
  });

  it('writes the content under the bars only when showText is set', () => {
    const barcode = (showText: boolean): LabelElement => ({
      ...base,
      type: 'barcode',
      content: 'SKU-123',
      barcodeType: 'CODE128',
      width: 20,
      height: 10,
      showText,
    });
    const { container, rerender } = render(<TemplateThumbnail template={template(40, 30, [barcode(true)])} />);
    const caption = container.querySelector('text')!;
    expect(caption.textContent).toBe('SKU-123');
    expect([caption.getAttribute('x'), caption.getAttribute('y'), caption.getAttribute('font-size')]).toEqual([
      '12',
      '13',
      '2.3',
    ]);
    rerender(<TemplateThumbnail template={template(40, 30, [barcode(false)])} />);
    expect(container.querySelector('text')).toBeNull();
  });
});

describe('TemplateThumbnail: other elements', () => {
  it("draws text at the printer font's thumbnail size, bold and rotated about its corner", () => {
    const text: LabelElement = {
      ...base,
      rotation: 90,
      type: 'text',
      content: 'Hello',
      fontSize: '4',
      bold: true,
      width: 20,
      height: 6,
    };
    const plain: LabelElement = {
      ...base,
      id: 'p',
      type: 'text',
      content: 'x',
      fontSize: '9',
      bold: false,
      width: 5,
      height: 5,
    };
    const { container } = render(<TemplateThumbnail template={template(40, 30, [text, plain])} />);
    const [bold, other] = container.querySelectorAll('text');
    expect(bold.getAttribute('font-size')).toBe('5.8');
    expect(bold.getAttribute('font-weight')).toBe('700');
    expect(bold.getAttribute('dominant-baseline')).toBe('hanging');
    expect(bold.getAttribute('transform')).toBe('rotate(90 2 3)');
    expect(other.getAttribute('font-size')).toBe('3.2');
    expect(other.getAttribute('font-weight')).toBe('400');
    expect(other.getAttribute('transform')).toBeNull();
  });

  it.each([
    [undefined, 0.7],
    [0, 0.7],
    [1, 0.5],
    [4, 1.8],
  ])('a thickness of %s strokes lines and boxes %s wide', (thickness, stroke) => {
    expect(outlineStroke(thickness)).toBeCloseTo(stroke, 10);
  });

  it("places the QR pattern's finders and dots inside its square", () => {
    const { finders, dots } = qrPattern(10);
    expect(finders.map(({ outer }) => [outer.x, outer.y, outer.width].map((v) => Number(v.toFixed(3))))).toEqual([
      [0.4, 0.4, 2.8],
      [6.8, 0.4, 2.8],
      [0.4, 6.8, 2.8],
    ]);
    expect(finders[0].inner).toEqual({
      x: expect.closeTo(1.184, 6),
      y: expect.closeTo(1.184, 6),
      width: expect.closeTo(1.232, 6),
      height: expect.closeTo(1.232, 6),
    });
    expect(dots.map((dot) => [dot.x, dot.y, dot.width].map((v) => Number(v.toFixed(3))))).toEqual([
      [4.3, 4.3, 1.4],
      [6.2, 3.333, 1.1],
      [3.333, 6.2, 1.1],
    ]);
    // Small codes keep a finder of 2.4 mm.
    expect(qrPattern(5).finders[0].outer.width).toBe(2.4);
  });

  it('draws a line, a box and a QR code, and nothing for an unknown kind', () => {
    const elements = [
      { ...base, id: 'l', type: 'line', width: 10, thickness: 4 },
      { ...base, id: 'b', type: 'box', width: 8, height: 6, thickness: 0 },
      { ...base, id: 'q', type: 'qrcode', content: 'x', size: 10, errorCorrection: 'M' },
      { ...base, id: 'u', type: 'circle' },
    ] as LabelElement[];
    const { container } = render(<TemplateThumbnail template={template(40, 30, elements)} />);
    const line = container.querySelector('line')!;
    expect([line.getAttribute('x2'), line.getAttribute('y2'), line.getAttribute('stroke-width')]).toEqual([
      '12',
      '3',
      '1.8',
    ]);
    const box = container.querySelector('svg > rect[fill="none"]')!;
    expect([box.getAttribute('width'), box.getAttribute('stroke-width')]).toEqual(['8', '0.7']);
    expect(container.querySelector('g[transform="translate(2 3)"]')?.querySelectorAll('rect')).toHaveLength(10);
    // The white label, the box, and the QR group: the unknown element added nothing.
    expect(container.querySelector('svg')!.children).toHaveLength(4);
  });
});

describe('TemplateThumbnail: a long text', () => {
  const longText = (rotation: number): LabelElement => ({
    ...base,
    type: 'text',
    rotation,
    content: 'x'.repeat(3000),
    fontSize: '1',
    bold: false,
    width: 30,
    height: 4,
  });

  it('draws a level text to the right edge and a turned one to the farthest corner', () => {
    const drawnLength = (rotation: number) =>
      render(<TemplateThumbnail template={template(40, 30, [longText(rotation)])} />).container.querySelector('text')!
        .textContent!.length;
    // From (2, 3): 38 mm to the right edge, hypot(38, 27) ≈ 46.6 mm to the farthest corner.
    expect(textReachMm({ x: 2, y: 3 }, { width: 40, height: 30 }, false)).toBe(38);
    expect(textReachMm({ x: 2, y: 3 }, { width: 40, height: 30 }, true)).toBeCloseTo(46.62, 2);
    const level = drawnLength(0);
    const turned = drawnLength(90);
    expect(level).toBeLessThan(3000);
    expect(turned / level).toBeCloseTo(46.62 / 38, 1);
  });
});
