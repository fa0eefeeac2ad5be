import { DEFAULT_BAUD_RATE } from '../stores/printerStore';

const DEFAULT_DENSITY = 10;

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
