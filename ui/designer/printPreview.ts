// Geometry of the print dialog's preview. Labels from files and storage are
// read into whole records before they reach the designer, so every element
// here has each member of its kind.
import type { LabelElement, LabelSize } from '../model/labelTypes';
import { previewFontPx } from './printerFonts';

/** Screen pixels per millimetre at which CSS draws a true-size millimetre. */
const CSS_PX_PER_MM = 3.78;
const MAX_SHEET_WIDTH_PX = 260;
const MAX_SHEET_HEIGHT_PX = 290;
const MAX_PX_PER_MM = 2.5;

export interface PreviewSheet {
  /** label size in millimetres */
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

export function previewSheet(size: LabelSize): PreviewSheet {
  const { width: widthMm, height: heightMm, name } = size;
  const pxPerMm = Math.min(MAX_SHEET_WIDTH_PX / widthMm, MAX_SHEET_HEIGHT_PX / heightMm, MAX_PX_PER_MM);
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

/** Thickness (quarter millimetres) of a line or a box border, pixels. */
function strokePx(thickness: number, pxPerMm: number): number {
  return Math.max(1, Math.round((thickness * pxPerMm) / 4));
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

function previewBlock(el: LabelElement, index: number, sheet: PreviewSheet): PreviewBlock {
  const P = sheet.pxPerMm;
  const placed: Placed = { key: `${index}-${el.id}`, left: el.x * P, top: el.y * P };
  switch (el.type) {
    case 'text':
      return {
        ...placed,
        kind: 'text',
        content: el.content,
        fontPx: previewFontPx(el.fontSize, P),
        bold: el.bold,
        widthPx: el.width !== 0 ? el.width * P : undefined,
        maxWidthPx: Math.max(0, (sheet.widthMm - el.x) * P),
        rotation: el.rotation,
      };
    case 'barcode':
      return {
        ...placed,
        kind: 'barcode',
        content: el.content,
        widthPx: el.width * P,
        heightPx: el.height * P,
        showText: el.showText,
        captionPx: Math.max(8, Math.round(1.9 * P)),
      };
    case 'qrcode':
      return { ...placed, kind: 'qrcode', sidePx: el.size * P };
    case 'line':
      return { ...placed, kind: 'line', lengthPx: el.width * P, thicknessPx: strokePx(el.thickness, P) };
    case 'box':
      return {
        ...placed,
        kind: 'box',
        widthPx: el.width * P,
        heightPx: el.height * P,
        borderPx: strokePx(el.thickness, P),
      };
  }
}

/** One block per element, in list order. */
export function previewBlocks(elements: readonly LabelElement[], sheet: PreviewSheet): PreviewBlock[] {
  return elements.map((element, index) => previewBlock(element, index, sheet));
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
