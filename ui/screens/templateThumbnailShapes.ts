// Geometry of the label thumbnails, in the label's millimetres. Barcodes and
// QR codes are decorative patterns, not readable symbols: a thumbnail must stay
// cheap to draw for a whole catalog or library.
import type { BarcodeElement, LabelSize, TextElement } from '../model/labelTypes';

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Pixel size of a thumbnail of `size` fitted into maxW × maxH: rounded, at least 20 px a side. */
export function thumbnailPixelSize(size: LabelSize, maxW: number, maxH: number): { width: number; height: number } {
  const scale = Math.min(maxW / size.width, maxH / size.height);
  return {
    width: Math.max(20, Math.round(size.width * scale)),
    height: Math.max(20, Math.round(size.height * scale)),
  };
}

/** A 32-bit string hash (start 5381, × 33 then XOR each UTF-16 unit), as a signed integer. */
export function contentHash(content: string): number {
  let hash = 5381;
  for (let i = 0; i < content.length; i += 1) hash = Math.imul(hash, 33) ^ content.charCodeAt(i);
  return hash;
}

const NARROW_BAR = 0.65;
const WIDE_BAR = 1.3;
const WIDE_GAP = 0.9;
const NARROW_GAP = 0.55;

/** The bars of a barcode element's pattern: they follow its content and never pass its right edge. */
export function barcodeBars(
  element: Pick<BarcodeElement, 'x' | 'y' | 'width' | 'height' | 'content' | 'showText'>,
): Rect[] {
  const { x, y, width, height } = element;
  const barHeight = element.showText === true ? Math.max(3, height - 3) : height;
  const hash = contentHash(element.content);
  const limit = Math.max(6, Math.floor(width / 1.5));
  const end = x + width;
  const bars: Rect[] = [];
  let cursor = x;
  for (let o = 0; o < limit && cursor < end; o += 1) {
    const barWidth = ((hash >> (o % 24)) & 3) !== 0 ? NARROW_BAR : WIDE_BAR;
    if (cursor + barWidth > end) break;
    bars.push({ x: cursor, y, width: barWidth, height: barHeight });
    cursor += barWidth + (((hash >> ((o + 2) % 24)) & 1) === 1 ? WIDE_GAP : NARROW_GAP);
  }
  return bars;
}

export interface QrPattern {
  finders: Array<{ outer: Rect; inner: Rect }>;
  dots: Rect[];
}

/** Three finder squares and three dots inside an s × s square, relative to its corner. */
export function qrPattern(s: number): QrPattern {
  const f = Math.max(2.4, s * 0.28);
  const i = f * 0.44;
  const d = (f - i) / 2;
  const corners = [
    [0.4, 0.4],
    [s - f - 0.4, 0.4],
    [0.4, s - f - 0.4],
  ];
  return {
    finders: corners.map(([cx, cy]) => ({
      outer: { x: cx, y: cy, width: f, height: f },
      inner: { x: cx + d, y: cy + d, width: i, height: i },
    })),
    dots: [
      { x: s / 2 - 0.7, y: s / 2 - 0.7, width: 1.4, height: 1.4 },
      { x: s / 2 + 1.2, y: s / 3, width: 1.1, height: 1.1 },
      { x: s / 3, y: s / 2 + 1.2, width: 1.1, height: 1.1 },
    ],
  };
}

/** Stroke of a line or box outline: a quarter-millimetre thickness drawn a little thinner. */
export function outlineStroke(thickness: number | undefined): number {
  return thickness ? Math.max(0.5, thickness * 0.45) : 0.7;
}

// No drawn character of a sans-serif font advances less than this (an
// apostrophe's is about 0.19 em); a little less, for kerning.
const NARROWEST_ADVANCE_EM = 0.15;
// What a character counts toward a text's reach, in those narrowest advances.
// Marks, joiners and controls take no room of their own, hair and thin spaces
// less than any glyph; each still counts a share, so a text made of them stays
// cheap to draw too.
const ROOMLESS = /^[\p{M}\p{Cf}\p{Cc}]$/u;
const ROOMLESS_SHARE = 1 / 8;
const NARROW_BLANK = /^\p{Zs}$/u;
const NARROW_BLANK_SHARE = 1 / 2;
// A run of these is drawn as one space at most (none when it holds only line
// breaks), whatever its length.
const FOLDED_BLANKS = /[ \t\n\r\f]+/y;
const SPACING_BLANK = /[ \t]/;

/**
 * How far from its start a text element can run and still be on the label:
 * to the right edge when drawn level, to the farthest corner when `rotated`.
 */
export function textReachMm(
  element: Pick<TextElement, 'x' | 'y'>,
  label: Pick<LabelSize, 'width' | 'height'>,
  rotated: boolean,
): number {
  if (!rotated) return label.width - element.x;
  const across = Math.max(Math.abs(element.x), Math.abs(label.width - element.x));
  const down = Math.max(Math.abs(element.y), Math.abs(label.height - element.y));
  return Math.hypot(across, down);
}

/**
 * The part of `content` that one line in a font of `fontMm` can show within
 * `reachMm`, drawn the same: the characters after it would start beyond the
 * label's edge even if each were as narrow as the narrowest glyph, and each run
 * of blanks keeps one of each kind it holds, which folds the same way. Laying
 * out a text costs more than its length (a few thousand characters took
 * seconds in the web view), so a thumbnail draws only this part.
 */
export function textWithinReach(content: string, reachMm: number, fontMm: number): string {
  // One advance more, for a glyph that starts just before the edge.
  const advances = reachMm > 0 ? reachMm / (fontMm * NARROWEST_ADVANCE_EM) + 1 : 0;
  if (content.length <= advances) return content;
  let kept = '';
  let used = 0;
  let at = 0;
  while (at < content.length && used < advances) {
    FOLDED_BLANKS.lastIndex = at;
    const blanks = FOLDED_BLANKS.exec(content)?.[0];
    if (blanks) {
      kept += [...new Set(blanks)].join('');
      used += SPACING_BLANK.test(blanks) ? 1 : ROOMLESS_SHARE;
      at += blanks.length;
      continue;
    }
    const char = String.fromCodePoint(content.codePointAt(at)!);
    used += ROOMLESS.test(char) ? ROOMLESS_SHARE : NARROW_BLANK.test(char) ? NARROW_BLANK_SHARE : 1;
    kept += char;
    at += char.length;
  }
  return kept;
}
