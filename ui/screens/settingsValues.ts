import { DEFAULT_BAUD_RATE, DEFAULT_TCP_PORT } from '../stores/printerStore';

const DEFAULT_DENSITY = 10;

/**
 * The port a typed text names: its leading decimal number (blanks and a sign
 * before it allowed, anything after the digits ignored); 9100 when there is
 * none or it is 0. A number outside the port range is kept as typed.
 */
export function portFromText(text: string): number {
  const port = Number.parseInt(text, 10);
  return Number.isNaN(port) || port === 0 ? DEFAULT_TCP_PORT : port;
}

/** The density the slider shows; a stored value that does not read as a whole number shows 10. */
export function densityOf(value: unknown): number {
  const density = Number.parseInt(String(value), 10);
  return Number.isNaN(density) ? DEFAULT_DENSITY : density;
}

/** The baud rate a select value names, 9600 when it names none. */
export function baudRateFromText(text: string): number {
  const rate = Number.parseInt(text, 10);
  return Number.isNaN(rate) ? DEFAULT_BAUD_RATE : rate;
}
