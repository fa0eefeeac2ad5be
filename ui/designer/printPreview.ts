// Geometry of the print dialog's preview. A label may come from a file the
// user picked, so every member is read defensively: an element is drawn from
// what it has, and one that cannot be placed is left out.
import { DEFAULT_LABEL_SIZE } from '../model/labelSizePresets';
import { isPlainObject } from '../stores/storage';
import { previewFontPx } from './printerFonts';

/** Screen pixels per millimetre at which CSS draws a true-size millimetre. */
const CSS_PX_PER_MM = 3.78;
const MAX_SHEET_WIDTH_PX = 260;
const MAX_SHEET_HEIGHT_PX = 290;
const MAX_PX_PER_MM = 2.5;

const DEFAULT_BARCODE_WIDTH_MM = 40;
/** quarter millimetres */
const DEFAULT_THICKNESS = 2;

function finiteOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

function positiveOr(value: unknown, fallback: number): number {
  const n = finiteOr(value, 0);
  return n > 0 ? n : fallback;
}

function textOf(value: unknown): string {
  if (typeof value === 'string') return value;
  return typeof value === 'number' && Number.isFinite(value) ? String(value) : '';
}

export interface PreviewSheet {
  /** label size in millimetres, with unusable dimensions taken from the default label */
  widthMm: number;
  heightMm: number;
  /** preview pixels per millimetre */
  pxPerMm: number;
  widthPx: number;
  heightPx: number;
  /** the header's "{percent}% scale" */
  scalePercent: number;
  /** the header's name chip */
  title: string;
}

export function previewSheet(size: unknown): PreviewSheet {
  const record = isPlainObject(size) ? size : {};
  const widthMm = positiveOr(record.width, DEFAULT_LABEL_SIZE.width);
  const heightMm = positiveOr(record.height, DEFAULT_LABEL_SIZE.height);
  const pxPerMm = Math.min(MAX_SHEET_WIDTH_PX / widthMm, MAX_SHEET_HEIGHT_PX / heightMm, MAX_PX_PER_MM);
  const name = textOf(record.name);
  const dimensions = `${widthMm}×${heightMm}`;
  return {
    widthMm,
    heightMm,
    pxPerMm,
    widthPx: Math.round(widthMm * pxPerMm),
    heightPx: Math.round(heightMm * pxPerMm),
    scalePercent: Math.round((pxPerMm / CSS_PX_PER_MM) * 100),
    title: name.includes(dimensions) ? name : `${name} (${dimensions}mm)`.trim(),
  };
}

/** Thickness of a line or a box border, pixels. */
function strokePx(thickness: unknown, pxPerMm: number): number {
  return Math.max(1, Math.round((positiveOr(thickness, DEFAULT_THICKNESS) * pxPerMm) / 4));
}

interface Placed {
  key: string;
  left: number;
  top: number;
}

export interface PreviewText extends Placed {
  kind: 'text';
  content: string;
  fontPx: number;
  bold: boolean;
  /** the element's own width, when it has one */
  widthPx: number | undefined;
  /** what is left of the sheet to the right of the text */
  maxWidthPx: number;
  rotation: number;
}

export interface PreviewBarcode extends Placed {
  kind: 'barcode';
  content: string;
  widthPx: number;
  heightPx: number;
  showText: boolean;
  captionPx: number;
}

export interface PreviewQrCode extends Placed {
  kind: 'qrcode';
  sidePx: number;
}

export interface PreviewLine extends Placed {
  kind: 'line';
  lengthPx: number;
  thicknessPx: number;
}

export interface PreviewBox extends Placed {
  kind: 'box';
  widthPx: number;
  heightPx: number;
  borderPx: number;
}

export type PreviewBlock = PreviewText | PreviewBarcode | PreviewQrCode | PreviewLine | PreviewBox;

/** One block per element that can be drawn, in list order. */
export function previewBlocks(elements: unknown, sheet: PreviewSheet): PreviewBlock[] {
  if (!Array.isArray(elements)) return [];
  const P = sheet.pxPerMm;
  const blocks: PreviewBlock[] = [];
  elements.forEach((value, index) => {
    if (!isPlainObject(value)) return;
    const el = value;
    const x = finiteOr(el.x, Number.NaN);
    const y = finiteOr(el.y, Number.NaN);
    if (!Number.isFinite(x) || !Number.isFinite(y)) return;
    const placed: Placed = { key: `${index}-${textOf(el.id)}`, left: x * P, top: y * P };
    switch (el.type) {
      case 'text': {
        const ownWidth = finiteOr(el.width, 0);
        blocks.push({
          ...placed,
          kind: 'text',
          content: textOf(el.content),
          fontPx: previewFontPx(typeof el.fontSize === 'string' ? el.fontSize : undefined, P),
          bold: el.bold === true,
          widthPx: ownWidth !== 0 ? ownWidth * P : undefined,
          maxWidthPx: Math.max(0, (sheet.widthMm - x) * P),
          rotation: finiteOr(el.rotation, 0),
        });
        return;
      }
      case 'barcode': {
        const height = finiteOr(el.height, 0);
        if (height <= 0) return;
        blocks.push({
          ...placed,
          kind: 'barcode',
          content: textOf(el.content),
          widthPx: positiveOr(el.width, DEFAULT_BARCODE_WIDTH_MM) * P,
          heightPx: height * P,
          showText: el.showText === true,
          captionPx: Math.max(8, Math.round(1.9 * P)),
        });
        return;
      }
      case 'qrcode': {
        const side = finiteOr(el.size, 0);
        if (side <= 0) return;
        blocks.push({ ...placed, kind: 'qrcode', sidePx: side * P });
        return;
      }
      case 'line': {
        const length = finiteOr(el.width, 0);
        if (length <= 0) return;
        blocks.push({ ...placed, kind: 'line', lengthPx: length * P, thicknessPx: strokePx(el.thickness, P) });
        return;
      }
      case 'box': {
        const width = finiteOr(el.width, 0);
        const height = finiteOr(el.height, 0);
        if (width <= 0 || height <= 0) return;
        blocks.push({
          ...placed,
          kind: 'box',
          widthPx: width * P,
          heightPx: height * P,
          borderPx: strokePx(el.thickness, P),
        });
        return;
      }
      default:
    }
  });
  return blocks;
}

const EMPTY_CONTENT_PATTERN = '12345678';
const ZERO_HASH_SEED = 982341;
const PARK_MILLER_MODULUS = 2147483647;
const PARK_MILLER_MULTIPLIER = 16807;
const GENERATED_WIDTHS = 38;

/**
 * Widths of the stand-in bar pattern the preview draws for every barcode:
 * bars at even positions, gaps at odd ones. It changes with the content so
 * that two barcodes look different, but it is not the real symbol.
 */
export function barPatternWidths(content: string): number[] {
  const text = content === '' ? EMPTY_CONTENT_PATTERN : content;
  let hash = 0;
  for (let i = 0; i < text.length; i += 1) hash = (hash * 31 + text.charCodeAt(i)) | 0;
  let seed = Math.abs(hash) || ZERO_HASH_SEED;
  const widths = [2, 1, 2, 1];
  for (let i = 0; i < GENERATED_WIDTHS; i += 1) {
    widths.push((seed % 3) + 1);
    seed = (seed * PARK_MILLER_MULTIPLIER) % PARK_MILLER_MODULUS;
  }
  widths.push(2, 1, 3);
  return widths;
}

export interface BarRect {
  x: number;
  width: number;
}

/** The black bars of a pattern, laid out from 0, and the pattern's total width. */
export function barPatternBars(widths: readonly number[]): { bars: BarRect[]; total: number } {
  const bars: BarRect[] = [];
  let x = 0;
  widths.forEach((width, index) => {
    if (index % 2 === 0) bars.push({ x, width });
    x += width;
  });
  return { bars, total: x };
}
