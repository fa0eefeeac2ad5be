// Readers of single members of a record from outside the page (a label file,
// a backup, local storage). A member of the wrong type takes the fallback, so
// no screen and no print meets a value of a type it does not expect.
import { MAX_HOST_WHOLE_NUMBER } from './hostWholeNumbers';
import { wellFormedText } from './wellFormedText';

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

export function isFiniteNumber(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

/** Text as it is (lone surrogates replaced); a finite number or a boolean as its text; anything else `fallback`. */
export function textOr<F>(value: unknown, fallback: F): string | F {
  if (typeof value === 'string') return wellFormedText(value);
  return isFiniteNumber(value) || typeof value === 'boolean' ? String(value) : fallback;
}

export function numberOr<F>(value: unknown, fallback: F): number | F {
  return isFiniteNumber(value) ? value : fallback;
}

/** A number above 0, else `fallback`. */
export function positiveNumberOr<F>(value: unknown, fallback: F): number | F {
  return isFiniteNumber(value) && value > 0 ? value : fallback;
}

/**
 * A finite number rounded to a whole one, for members the host reads as
 * unsigned whole numbers; a negative one, or one too large for the host,
 * takes `fallback`.
 */
export function wholeNumberOr<F>(value: unknown, fallback: F, largest = MAX_HOST_WHOLE_NUMBER): number | F {
  if (!isFiniteNumber(value)) return fallback;
  const whole = Math.round(value);
  return whole >= 0 && whole <= largest ? whole + 0 : fallback;
}

export function booleanOr<F>(value: unknown, fallback: F): boolean | F {
  return typeof value === 'boolean' ? value : fallback;
}

/** One of `choices` (compared as text), else `fallback`. */
export function choiceOr<T extends string>(value: unknown, choices: readonly T[], fallback: T): T {
  const text = textOr(value, '');
  return (choices as readonly string[]).includes(text) ? (text as T) : fallback;
}
