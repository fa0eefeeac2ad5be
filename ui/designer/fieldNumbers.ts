// How the designer's number fields read what was typed.
import { withinHostRange } from '../model/hostWholeNumbers';

/** The number typed, or `fallback` when the text is not a number. */
export function numberOr(text: string, fallback: number): number {
  const value = Number.parseFloat(text);
  return Number.isFinite(value) ? value : fallback;
}

/** The number typed, or `fallback` when it is 0 or not a number. */
export function nonZeroOr(text: string, fallback: number): number {
  return numberOr(text, 0) || fallback;
}

/**
 * The whole number typed (fractions cut off), or `fallback` when that is 0 or
 * not a number; at least 1 and no more than the host reads.
 */
export function wholeCountOr(text: string, fallback: number): number {
  const whole = Math.trunc(numberOr(text, 0));
  return whole ? withinHostRange(whole, 1) : fallback;
}

/** A stored number as a field shows it, to `decimals` places when given. */
export function shownNumber(value: number, decimals?: number): string {
  return decimals === undefined ? String(value) : value.toFixed(decimals);
}
