// The one reader of a label element that comes from outside the page: a label
// file, a backup, the library or the history kept in local storage.
import type { LabelElement, LabelElementType, LabelSize, QRErrorCorrection } from './labelTypes';
import type { LeftOutCounts } from './leftOutNote';
import { ELEMENT_KINDS, paletteElement } from './paletteDefaults';
import {
  booleanOr,
  choiceOr,
  isFiniteNumber,
  isPlainObject,
  numberOr,
  positiveNumberOr,
  textOr,
  wholeNumberOr,
} from './recordMembers';
import { normalizeRotation } from './rotation';

const ERROR_CORRECTION_LEVELS: readonly QRErrorCorrection[] = ['L', 'M', 'Q', 'H'];

/**
 * An element of a known kind with a finite position, else null. Its other
 * members are taken from the record where they can be used, else from the
 * palette default for a label of `size`: a number or a boolean where text is
 * expected becomes its text; whole-number members are rounded (a rotation to
 * 0..359); sizes are above 0. Members the designer does not know are dropped.
 */
export function readElement(value: unknown, size: LabelSize): LabelElement | null {
  if (!isPlainObject(value) || !isFiniteNumber(value.x) || !isFiniteNumber(value.y)) return null;
  const type = choiceOr<LabelElementType | ''>(value.type, ELEMENT_KINDS, '');
  if (type === '') return null;
  const fallback = paletteElement(type, size);
  const x: number = value.x;
  const y: number = value.y;
  // Members in the order the designer keeps them, so a re-saved record reads the same.
  const head = <Kind extends LabelElementType>(kind: Kind) => ({
    id: textOr(value.id, ''),
    type: kind,
    x,
    y,
    rotation: normalizeRotation(numberOr(value.rotation, fallback.rotation)),
  });
  switch (fallback.type) {
    case 'text':
      return {
        ...head('text'),
        content: textOr(value.content, fallback.content),
        fontSize: textOr(value.fontSize, fallback.fontSize),
        bold: booleanOr(value.bold, fallback.bold),
        width: numberOr(value.width, fallback.width),
        height: numberOr(value.height, fallback.height),
      };
    case 'barcode':
      return {
        ...head('barcode'),
        content: textOr(value.content, fallback.content),
        barcodeType: textOr(value.barcodeType, fallback.barcodeType),
        width: positiveNumberOr(value.width, fallback.width),
        height: positiveNumberOr(value.height, fallback.height),
        showText: booleanOr(value.showText, fallback.showText),
      };
    case 'qrcode':
      return {
        ...head('qrcode'),
        content: textOr(value.content, fallback.content),
        size: positiveNumberOr(value.size, fallback.size),
        errorCorrection: choiceOr(value.errorCorrection, ERROR_CORRECTION_LEVELS, fallback.errorCorrection),
      };
    case 'line':
      return {
        ...head('line'),
        width: positiveNumberOr(value.width, fallback.width),
        thickness: wholeNumberOr(value.thickness, fallback.thickness),
      };
    case 'box':
      return {
        ...head('box'),
        width: positiveNumberOr(value.width, fallback.width),
        height: positiveNumberOr(value.height, fallback.height),
        thickness: wholeNumberOr(value.thickness, fallback.thickness),
      };
  }
}

/** The usable elements of a list, in its order; the others are left out, and counted in `leftOut`. */
export function readElements(values: readonly unknown[], size: LabelSize, leftOut?: LeftOutCounts): LabelElement[] {
  const elements = values.flatMap((value) => readElement(value, size) ?? []);
  if (leftOut) leftOut.element += values.length - elements.length;
  return elements;
}
