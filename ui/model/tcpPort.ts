// The one reader of a network printer's TCP port, for every road that takes
// one: typed text, stored settings, kept printer records and the printer
// store itself. The host reads a port as a 16-bit unsigned number, and port 0
// is no port a printer listens on.

export const DEFAULT_TCP_PORT = 9100;
const LARGEST_PORT = 65_535;

/** `value` when it is a whole number from 1 to 65535, else `fallback`. */
export function tcpPortOr<F>(value: unknown, fallback: F): number | F {
  return Number.isInteger(value) && (value as number) >= 1 && (value as number) <= LARGEST_PORT
    ? (value as number)
    : fallback;
}

/**
 * The port a typed text names: decimal digits only (blanks around them
 * allowed), from 1 to 65535; a blank text means the default port. Any other
 * text (a sign, a fraction, an exponent, letters, a number out of range) is
 * refused with a sentence that says why.
 */
export function portFromText(text: string): { port: number } | { refusal: string } {
  const digits = text.trim();
  if (digits === '') return { port: DEFAULT_TCP_PORT };
  const port = /^\d+$/.test(digits) ? tcpPortOr(Number(digits), null) : null;
  return port === null ? { refusal: portRefusal(digits) } : { port };
}

/** Why `shown` (a port as typed or given) cannot be used, in the user's words. */
export function portRefusal(shown: string): string {
  return `"${shown}" is not a port: a port is a whole number from 1 to 65535.`;
}
