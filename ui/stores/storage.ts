// Local storage that never throws: a page without storage, or storage that is
// full, simply keeps its state in memory.

export function readStoredText(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

/** The parsed JSON under `key`, or undefined when missing, empty or not JSON. */
export function readStoredJson(key: string): unknown {
  const text = readStoredText(key);
  return text ? parseJsonOrUndefined(text) : undefined;
}

/**
 * The entries of the array stored under `key` that `readEntry` can use (the
 * others are left out), else a fresh copy of `fallback`.
 */
export function readStoredListOr<T>(key: string, readEntry: (entry: unknown) => T | null, fallback: readonly T[]): T[] {
  const stored = readStoredJson(key);
  return Array.isArray(stored) ? stored.flatMap((entry) => readEntry(entry) ?? []) : [...fallback];
}

export function writeStoredText(key: string, text: string): void {
  try {
    window.localStorage.setItem(key, text);
  } catch {
    // A refused write keeps the earlier stored value; the state still changes.
  }
}

export function writeStoredJson(key: string, value: unknown): void {
  writeStoredText(key, JSON.stringify(value));
}

export function removeStored(key: string): void {
  try {
    window.localStorage.removeItem(key);
  } catch {
    // Nothing to undo: the entry simply stays.
  }
}

/** Parses JSON text, answering undefined for text that is not JSON. */
export function parseJsonOrUndefined(text: string): unknown {
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}
