// Before a label is sent: a barcode or QR code that the canvas's libraries
// cannot encode would print as nothing, so it stops the print instead.
import type { LabelDocument, LabelElement } from '../model/labelTypes';
import { barcodeBcid, barcodeName } from './barcodeTypes';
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

/** Why this element cannot be printed, or null when it can (or holds no symbol). */
async function unencodable(element: LabelElement): Promise<string | null> {
  // The box the canvas draws at 100 %.
  const scale = pixelsPerMm(1);
  if (element.type === 'barcode') {
    const { content, barcodeType, width, height, showText } = element;
    const encodes = await barcodeEncodes(content, barcodeBcid(barcodeType), width * scale, height * scale, showText);
    return encodes ? null : `the ${barcodeName(barcodeType)} barcode ${quoted(content)} cannot be encoded`;
  }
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
