// Bitmaps of barcodes and QR codes for the design canvas, and whether a value
// can be drawn at all. Both libraries are fetched on first use; a render that
// fails in any way yields null and the canvas shows a placeholder instead.
import type { QRErrorCorrection } from '../model/labelTypes';
import type { BarcodeBcid } from './barcodeTypes';

type EncodersModule = typeof import('./barcodeEncoders');
type QrModule = typeof import('qrcode');

let encodersModule: Promise<EncodersModule> | null = null;
let qrModule: Promise<QrModule> | null = null;

// A failed load is forgotten so that a later render tries again.
function loadOnce<T>(current: Promise<T> | null, load: () => Promise<T>, forget: () => void): Promise<T> {
  if (current) return current;
  const loading = load();
  loading.catch(forget);
  return loading;
}

function loadEncoders(): Promise<EncodersModule> {
  encodersModule = loadOnce(
    encodersModule,
    () => import('./barcodeEncoders'),
    () => (encodersModule = null),
  );
  return encodersModule;
}

function loadQr(): Promise<QrModule> {
  qrModule = loadOnce(
    qrModule,
    () => import('qrcode'),
    () => (qrModule = null),
  );
  return qrModule;
}

/**
 * Resolves in a task of its own. Each symbol is drawn in its own task, so a
 * label of thousands paints and takes input while they fill in, instead of
 * after all of them.
 */
function nextTask(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

function loadImage(src: string): Promise<HTMLImageElement | null> {
  return new Promise((resolve) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => resolve(null);
    image.src = src;
  });
}

/**
 * Pixels per module of a drawn barcode: the narrowest bar or gap on its top
 * row, which holds only bars. The library keeps modules a whole number of
 * pixels wide. Null when the row shows no bars.
 */
function modulePixels(context: CanvasRenderingContext2D, width: number): number | null {
  const row = context.getImageData(0, 0, width, 1).data;
  let narrowest = Infinity;
  let runStart = -1;
  let runDark = false;
  for (let x = 0; x < width; x += 1) {
    const dark = row[x * 4 + 3] > 127 && row[x * 4] < 128;
    if (runStart < 0) {
      if (dark) [runStart, runDark] = [x, true];
    } else if (dark !== runDark) {
      narrowest = Math.min(narrowest, x - runStart);
      [runStart, runDark] = [x, dark];
    }
  }
  // The last bar ends the symbol; a light run after it is the margin.
  if (runStart >= 0 && runDark) narrowest = Math.min(narrowest, width - runStart);
  return Number.isFinite(narrowest) ? narrowest : null;
}

/**
 * Copies a drawn barcode into a bitmap of its box's pixel size, so the canvas
 * shows it without stretching. The bars get a whole number of pixels per
 * module (centred in the box): a fractional stretch makes thin and wide bars
 * uneven and the symbol stops scanning. Only when even one pixel per module
 * does not fit is the symbol squeezed into the box.
 */
function fitToBox(symbol: HTMLCanvasElement, widthPx: number, heightPx: number): HTMLCanvasElement {
  const symbolContext = symbol.getContext('2d');
  const box = document.createElement('canvas');
  box.width = Math.max(1, Math.round(widthPx));
  box.height = Math.max(1, Math.round(heightPx));
  const context = box.getContext('2d');
  if (!symbolContext || !context) throw new Error('no 2D context');
  context.imageSmoothingEnabled = false;
  const module = modulePixels(symbolContext, symbol.width);
  const modules = module ? symbol.width / module : 0;
  const pixelsPerModule = modules ? Math.floor(box.width / modules) : 0;
  const drawnWidth = pixelsPerModule >= 1 ? pixelsPerModule * modules : box.width;
  context.drawImage(symbol, Math.floor((box.width - drawnWidth) / 2), 0, drawnWidth, box.height);
  return box;
}

/** The options the barcode library is given for a symbol drawn into a box of `widthPx` × `heightPx`. */
export function barcodeOptions(text: string, bcid: BarcodeBcid, widthPx: number, heightPx: number, showText: boolean) {
  return {
    bcid,
    text,
    scale: 2,
    height: Math.max(5, Math.round(heightPx / 10)),
    width: Math.max(10, Math.round(widthPx / 4)),
    includetext: showText,
    textxalign: 'center' as const,
  };
}

/** The symbol as the library draws it; throws when the library refuses the value. */
function drawBarcode(
  { BARCODE_ENCODERS }: EncodersModule,
  text: string,
  bcid: BarcodeBcid,
  widthPx: number,
  heightPx: number,
  showText: boolean,
): HTMLCanvasElement {
  const symbol = document.createElement('canvas');
  BARCODE_ENCODERS[bcid](symbol, barcodeOptions(text, bcid, widthPx, heightPx, showText));
  return symbol;
}

export async function renderBarcodeImage(
  text: string,
  bcid: BarcodeBcid,
  widthPx: number,
  heightPx: number,
  showText: boolean,
): Promise<HTMLImageElement | null> {
  try {
    const encoders = await loadEncoders();
    await nextTask();
    const symbol = drawBarcode(encoders, text, bcid, widthPx, heightPx, showText);
    return await loadImage(fitToBox(symbol, widthPx, heightPx).toDataURL('image/png'));
  } catch {
    return null;
  }
}

/**
 * Whether the canvas's barcode library draws `text` as `bcid` in a box of
 * `widthPx` × `heightPx`. Rejects when the library cannot be loaded, since
 * then nothing can be told about the value.
 */
export async function barcodeEncodes(
  text: string,
  bcid: BarcodeBcid,
  widthPx: number,
  heightPx: number,
  showText: boolean,
): Promise<boolean> {
  const encoders = await loadEncoders();
  try {
    drawBarcode(encoders, text, bcid, widthPx, heightPx, showText);
    return true;
  } catch {
    return false;
  }
}

/** Whether the QR library makes a symbol of `text` at `level`; rejects when the library cannot be loaded. */
export async function qrEncodes(text: string, level: QRErrorCorrection): Promise<boolean> {
  const qrcode = await loadQr();
  try {
    qrcode.create(text, { errorCorrectionLevel: level });
    return true;
  } catch {
    return false;
  }
}

export async function renderQrImage(text: string, sidePx: number): Promise<HTMLImageElement | null> {
  try {
    const qrcode = await loadQr();
    await nextTask();
    const url = await qrcode.toDataURL(text, { width: sidePx, margin: 1, errorCorrectionLevel: 'M' });
    return await loadImage(url);
  } catch {
    return null;
  }
}
