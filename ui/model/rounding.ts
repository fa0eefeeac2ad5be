// Positions and sizes are kept in millimetres; these two roundings are the
// only ones the designer applies. Halves go up (towards positive infinity).

/** v rounded to a tenth of a millimetre. */
export function roundToTenth(v: number): number {
  return Math.round(v * 10) / 10;
}

/** v moved to the nearest multiple of `step`. */
export function snapToStep(v: number, step: number): number {
  return Math.round(v / step) * step;
}
