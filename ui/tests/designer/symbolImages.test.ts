import 'vitest-canvas-mock';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { BarcodeBcid } from '../../designer/barcodeTypes';

const encoders = vi.hoisted(() => {
  const names = ['code128', 'code39', 'ean13', 'ean8', 'upca', 'interleaved2of5', 'rationalizedCodabar'] as const;
  return Object.fromEntries(names.map((name) => [name, vi.fn()])) as Record<
    (typeof names)[number],
    ReturnType<typeof vi.fn>
  >;
});
vi.mock('bwip-js/browser', () => encoders);

const qr = vi.hoisted(() => ({ toDataURL: vi.fn() }));
vi.mock('qrcode', () => qr);

const { renderBarcodeImage, renderQrImage } = await import('../../designer/symbolImages');

/** An image that loads (or fails) as soon as it is given a source, as a browser's would. */
function stubImages(outcome: 'load' | 'error') {
  vi.stubGlobal(
    'Image',
    class {
      onload: (() => void) | null = null;
      onerror: (() => void) | null = null;
      set src(_value: string) {
        queueMicrotask(() => (outcome === 'load' ? this.onload?.() : this.onerror?.()));
      }
    },
  );
}

/**
 * Makes the encoder draw a symbol `modules` modules wide at `pixelsPerModule`:
 * its top row alternates one-module bars and gaps, ending on a bar.
 */
function drawSymbol(modules: number, pixelsPerModule: number) {
  encoders.code128.mockImplementation((canvas: HTMLCanvasElement) => {
    canvas.width = modules * pixelsPerModule;
    canvas.height = 30;
    const row = new Uint8ClampedArray(canvas.width * 4);
    for (let x = 0; x < canvas.width; x += 1) {
      const bar = Math.floor(x / pixelsPerModule) % 2 === 0;
      row.set(bar ? [0, 0, 0, 255] : [0, 0, 0, 0], x * 4);
    }
    vi.spyOn(canvas.getContext('2d')!, 'getImageData').mockReturnValue({ data: row } as unknown as ImageData);
  });
}

beforeEach(() => {
  stubImages('load');
  qr.toDataURL.mockResolvedValue('data:image/png;base64,AAAA');
});

afterEach(() => {
  for (const encoder of Object.values(encoders)) encoder.mockReset();
  qr.toDataURL.mockReset();
});

describe('renderBarcodeImage', () => {
  it.each([
    // box width and height in px, show text → the library's width and height options
    [200, 48, true, 50, 5],
    [352, 100, false, 88, 10],
    [20, 20, true, 10, 5],
    [1000, 126, true, 250, 13],
  ])('a %s × %s px box (text %s) asks for width %s and height %s', async (w, h, showText, width, height) => {
    drawSymbol(101, 2);
    expect(await renderBarcodeImage('ZUMELI', 'code128', w, h, showText)).not.toBeNull();
    expect(encoders.code128).toHaveBeenCalledWith(expect.any(HTMLCanvasElement), {
      bcid: 'code128',
      text: 'ZUMELI',
      scale: 2,
      width,
      height,
      includetext: showText,
      textxalign: 'center',
    });
  });

  it.each([
    ['code39', 'code39'],
    ['interleaved2of5', 'interleaved2of5'],
    ['codabar', 'rationalizedCodabar'],
  ] as const)('draws %s with the library encoder %s', async (bcid, encoder) => {
    await renderBarcodeImage('A1234B', bcid, 200, 48, false);
    expect(encoders[encoder]).toHaveBeenCalledWith(expect.any(HTMLCanvasElement), expect.objectContaining({ bcid }));
  });

  it.each([
    // modules and pixels per module the library drew, box width px → where the bars go and how wide
    [101, 2, 352, 24, 303],
    [101, 2, 200, 49, 101],
    [95, 3, 240, 25, 190],
    [101, 1, 101, 0, 101],
    [101, 2, 68, 0, 68],
  ])(
    '%s modules at %s px in a %s px box are drawn from x %s, %s px wide',
    async (modules, drawn, boxWidth, x, width) => {
      drawSymbol(modules, drawn);
      const drawImage = vi.spyOn(CanvasRenderingContext2D.prototype, 'drawImage');
      await renderBarcodeImage('ZUMELI', 'code128', boxWidth, 48, false);
      expect(drawImage).toHaveBeenCalledWith(expect.any(HTMLCanvasElement), x, 0, width, 48);
    },
  );

  it.each([
    [
      'the library refuses the value',
      () =>
        encoders.ean13.mockImplementation(() => {
          throw new Error('bwipp.ean13badCharacter');
        }),
      'ean13',
    ],
    ['the symbology is not offered', () => undefined, 'pdf417'],
    ['the image does not load', () => stubImages('error'), 'ean13'],
  ])('resolves with null when %s', async (_case, arrange, bcid) => {
    arrange();
    expect(await renderBarcodeImage('ABC', bcid as BarcodeBcid, 200, 48, true)).toBeNull();
  });
});

describe('renderQrImage', () => {
  it('asks for level M with a one-module margin at the side length', async () => {
    expect(await renderQrImage('https://www.zumeli.com/', 96)).not.toBeNull();
    expect(qr.toDataURL).toHaveBeenCalledWith('https://www.zumeli.com/', {
      width: 96,
      margin: 1,
      errorCorrectionLevel: 'M',
    });
  });

  it('resolves with null when the library fails', async () => {
    qr.toDataURL.mockRejectedValue(new Error('The amount of data is too big'));
    expect(await renderQrImage('x'.repeat(5000), 96)).toBeNull();
  });
});
