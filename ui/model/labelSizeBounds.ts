// The label sides the designer takes, whether typed or read from a file.
import { isFiniteNumber } from './recordMembers';

/**
 * The longest side. Far longer sizes stall the canvas for a minute or more
 * (its grid and rulers grow with the size); no label printer takes labels a
 * metre long.
 */
export const MAX_LABEL_SIDE_MM = 1000;

/** A side in millimetres that the printer, the canvas and the preview can all take. */
export function isLabelSide(value: unknown): value is number {
  return isFiniteNumber(value) && value > 0 && value <= MAX_LABEL_SIDE_MM;
}
