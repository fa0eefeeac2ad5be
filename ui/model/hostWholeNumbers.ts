// The host reads copies and thicknesses as unsigned 32-bit whole numbers and
// refuses a print that carries any other value.

export const MAX_HOST_WHOLE_NUMBER = 0xffff_ffff;

/** A whole number held between `lowest` and the largest the host reads. */
export function withinHostRange(whole: number, lowest: number): number {
  return Math.min(MAX_HOST_WHOLE_NUMBER, Math.max(lowest, whole));
}
