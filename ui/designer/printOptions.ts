// The print dialog's choices and how its copies field reads what is typed.
import { withinHostRange } from '../model/hostWholeNumbers';

export const PAPER_TYPES = [
  { value: 'gap', label: 'Die-Cut Gap Labels (Standard)' },
  { value: 'continuous', label: 'Continuous Thermal Paper Roll' },
  { value: 'black', label: 'Black Mark (Bline) Labels' },
] as const;

export type PaperType = (typeof PAPER_TYPES)[number]['value'];

/** inches per second */
export const PRINT_SPEEDS = [
  { value: 2, label: '2.0 in/sec (Highest quality)' },
  { value: 3, label: '3.0 in/sec (Balanced - recommended)' },
  { value: 4, label: '4.0 in/sec (Fast)' },
  { value: 5, label: '5.0 in/sec (Maximum speed)' },
] as const;

export const MIN_DENSITY = 1;
export const MAX_DENSITY = 15;
export const MIN_COPIES = 1;
/** the bound of the spinner and the − / + buttons; typed counts may go above it */
export const MAX_STEPPED_COPIES = 999;

/**
 * A copies count from typed text or a caller's number: a whole number (the
 * fraction cut off), at least 1, at most the host reads; 1 for text that is
 * not a number. Text is read as a number field reads it, so "1e3" is 1000.
 */
export function readCopies(value: string | number | undefined): number {
  const n = Math.trunc(typeof value === 'number' ? value : Number.parseFloat(value ?? ''));
  return Number.isFinite(n) ? withinHostRange(n, MIN_COPIES) : MIN_COPIES;
}

/** One step of the − / + buttons: − stops at 1, + stops at 999 (a larger typed count is kept). */
export function stepCopies(copies: number, step: 1 | -1): number {
  const next = copies + step;
  if (step < 0) return next < MIN_COPIES ? copies : next;
  return next > MAX_STEPPED_COPIES ? copies : next;
}
