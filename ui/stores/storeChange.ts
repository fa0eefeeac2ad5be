// A user action that changes more than one store is kept by one write, so it
// is kept whole or not at all: each store offers its part, and the store that
// carries out the action keeps all parts together.
import { keepStored, type StoredEntry, type WhenFull } from './storage';

/** One store's part of a change: what it writes, and how its state changes once that is kept. */
export interface StoreChange {
  entries: readonly StoredEntry[];
  apply: () => void;
}

/**
 * Writes the entries of every part all or none (`keepStored`, which asks
 * `whenFull` when storage or the disk has no room); only once they are kept
 * does each part change its store's state, in order. Answers whether the
 * change was kept.
 */
export function keepTogether(notKept: string, parts: readonly StoreChange[], whenFull?: WhenFull): boolean {
  return keepStored(
    notKept,
    parts.flatMap((part) => part.entries),
    () => {
      for (const part of parts) part.apply();
    },
    whenFull,
  );
}
