// Before a label is sent: a barcode or QR code that the canvas's libraries
// cannot encode or draw would print as nothing, so it stops the print instead.
import type { LabelDocument, LabelElement } from '../model/labelTypes';
import { barcodeBcid, barcodeName, type BarcodeBcid } from './barcodeTypes';
import { pixelsPerMm } from './canvasGeometry';
import { barcodeEncodes, qrEncodes } from './symbolImages';

/** Longer values are cut in the message, so a banner stays readable. */
const QUOTED_CHARACTERS = 40;

function quoted(content: string): string {
  const characters = Array.from(content);
  const shown =
    characters.length > QUOTED_CHARACTERS ? `${characters.slice(0, QUOTED_CHARACTERS - 1).join('')}…` : content;
  return `"${shown}"`;
}

/** A box every value that can be encoded at all is drawn in: the palette barcode's. */
const PLAIN_BARCODE_MM = { width: 48, height: 12 };

/** The printer's Code 128 carries ASCII only: it is sent the value's bytes, and others print as other characters. */
function printerCarries(bcid: BarcodeBcid, content: string): boolean {
  return bcid !== 'code128' || /^[\0-\x7f]*$/.test(content);
}

/**
 * Why a barcode cannot be printed, or null when it can. The library refuses a
 * value and a box too large to draw alike; a value it draws in a plain box is
 * refused for the sides of its own box that it cannot draw.
 */
async function undrawableBarcode(element: LabelElement & { type: 'barcode' }): Promise<string | null> {
  const { content, barcodeType, width, height, showText } = element;
  const bcid = barcodeBcid(barcodeType);
  const symbol = `the ${barcodeName(barcodeType)} barcode ${quoted(content)}`;
  if (!printerCarries(bcid, content)) return `${symbol} cannot be encoded`;
  // The box the canvas draws at 100 %.
  const scale = pixelsPerMm(1);
  const draws = (widthMm: number, heightMm: number) =>
    barcodeEncodes(content, bcid, widthMm * scale, heightMm * scale, showText);
  if (await draws(width, height)) return null;
  if (!(await draws(PLAIN_BARCODE_MM.width, PLAIN_BARCODE_MM.height))) return `${symbol} cannot be encoded`;
  const wide = `${width} mm wide`;
  const tall = `${height} mm tall`;
  const sides = [
    (await draws(width, PLAIN_BARCODE_MM.height)) ? null : wide,
    (await draws(PLAIN_BARCODE_MM.width, height)) ? null : tall,
  ].filter((side) => side !== null);
  // Each side alone may draw while the whole box does not.
  return `${symbol} is too large to draw (${(sides.length ? sides : [wide, tall]).join(', ')})`;
}

/** Why this element cannot be printed, or null when it can (or holds no symbol). */
async function unencodable(element: LabelElement): Promise<string | null> {
  if (element.type === 'barcode') return undrawableBarcode(element);
  if (element.type === 'qrcode') {
    // The printer encodes at the element's own level, so that is the one checked.
    return (await qrEncodes(element.content, element.errorCorrection))
      ? null
      : `the QR code ${quoted(element.content)} cannot be encoded`;
  }
  return null;
}

/** The refusal for the first barcode or QR code (in list order) that cannot be encoded; null when all can. */
export async function unencodableSymbol(document: LabelDocument): Promise<string | null> {
  const refusals = await Promise.all(document.elements.map(unencodable));
  return refusals.find((refusal) => refusal !== null) ?? null;
}
