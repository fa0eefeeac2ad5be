// Local storage that never throws. Reads that fail give nothing; a write that
// storage or the disk beneath it refuses changes nothing, neither storage nor
// the store's state, and the user is told what was not kept.
import { askDiskRoom, errorText } from './bridge';
import { useStorageNoticesStore } from './storageNotices';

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
 * The records `readList` reads from the array stored under `key`, else a
 * fresh copy of `fallback`.
 */
export function readStoredListOr<T>(key: string, readList: (entries: unknown[]) => T[], fallback: readonly T[]): T[] {
  const stored = readStoredJson(key);
  return Array.isArray(stored) ? readList(stored) : [...fallback];
}

/** One entry to write: `value` as compact JSON, or the entry removed when `value` is undefined. */
export interface StoredEntry {
  key: string;
  value?: unknown;
}

/**
 * The cause to tell, in place of the advice to make room, when storage or the
 * disk beneath it has no room for a change; asked only then.
 */
export type WhenFull = () => string | undefined;

const ROOM_ADVICE = 'Export a backup, then delete labels you no longer need or clear the print history.';

/**
 * Why a write was refused, in the user's words, with what to do about it;
 * what `whenFull` gives, when it gives a text, is told in place of the advice
 * to make room.
 */
function refusalCause(failure: unknown, whenFull?: WhenFull): string {
  if (failure instanceof DOMException && failure.name === 'QuotaExceededError')
    return whenFull?.() ?? `storage is full. ${ROOM_ADVICE}`;
  if (failure instanceof RangeError) return 'it holds data too large or too deeply nested to store.';
  return `storage refused it. ${ROOM_ADVICE}`;
}

/**
 * Why the disk will not take texts of `characters` characters, or null when it
 * will; what `whenFull` gives, when it gives a text, in place of the advice to
 * make room. The web view writes its storage to disk only after `setItem` has
 * answered, and a failure there is never told to the page: the stored value
 * is simply gone at the next start. So the host is asked before anything is
 * written.
 */
function diskRefusal(characters: number, whenFull?: WhenFull): string | null {
  let room;
  try {
    room = askDiskRoom(characters);
  } catch (failure) {
    return `the disk could not be checked: ${errorText(failure)}. Try again.`;
  }
  if (room === null || room.fits) return null;
  if (room.full)
    return whenFull?.() ?? `the disk is full. Free some space on the disk that holds ${room.folder}, then try again.`;
  if ('needed' in room)
    return (
      whenFull?.() ??
      `the change needs about ${sizeText(room.needed, Math.ceil)} and the disk that holds ${room.folder} ` +
        `has ${sizeText(room.free, Math.floor)} free. Free some space on it, then try again.`
    );
  return `the folder ${room.folder} cannot be written: ${room.cause}. Make it writable, then try again.`;
}

/**
 * `bytes` as the user reads a size (MB to one decimal, else whole kB, else
 * bytes), rounded by `round`: up for a need and down for what is free, so the
 * two never read the same.
 */
function sizeText(bytes: number, round: (value: number) => number): string {
  if (bytes >= 1_000_000) return `${(round(bytes / 100_000) / 10).toFixed(1)} MB`;
  if (bytes >= 1_000) return `${round(bytes / 1_000)} kB`;
  return `${bytes} bytes`;
}

function putEntry(key: string, text: string | null) {
  if (text === null) window.localStorage.removeItem(key);
  else window.localStorage.setItem(key, text);
}

/**
 * Writes every entry or none: every value is written as text and the disk is
 * asked for room before storage is touched, and when storage refuses one, the
 * entries already written get their earlier text back. Answers null when all
 * were kept, else the cause.
 */
function writeAllOrNone(entries: readonly StoredEntry[], whenFull?: WhenFull): string | null {
  let texts: { key: string; text: string | null; before: string | null }[];
  try {
    texts = entries.map(({ key, value }) => ({
      key,
      text: value === undefined ? null : JSON.stringify(value),
      before: readStoredText(key),
    }));
  } catch (failure) {
    return refusalCause(failure);
  }
  // The storage engine overwrites the room it frees, so a text that shrinks
  // or goes costs the disk as much as the text it replaces.
  const characters = texts.reduce(
    (sum, { key, text, before }) => sum + key.length + Math.max(text?.length ?? 0, before?.length ?? 0),
    0,
  );
  const refusedByDisk = diskRefusal(characters, whenFull);
  if (refusedByDisk !== null) return refusedByDisk;
  const written: { key: string; before: string | null }[] = [];
  try {
    for (const { key, text, before } of texts) {
      putEntry(key, text);
      written.push({ key, before });
    }
    return null;
  } catch (failure) {
    for (const { key, before } of written.reverse()) {
      try {
        putEntry(key, before);
      } catch {
        // The earlier text fitted before; nothing more can be done here.
      }
    }
    return refusalCause(failure, whenFull);
  }
}

/**
 * Keeps a change: writes `entries` all or none, and only once storage and the
 * disk have taken them runs `apply`, which sets the store's state. When either
 * refuses, the state stays what is stored and the user is told
 * "{notKept}: {cause}", the cause being what `whenFull` gives, when it gives
 * a text, and storage or the disk has no room. Answers whether the change was
 * kept.
 */
export function keepStored(
  notKept: string,
  entries: readonly StoredEntry[],
  apply: () => void,
  whenFull?: WhenFull,
): boolean {
  const refusal = writeAllOrNone(entries, whenFull);
  if (refusal !== null) {
    useStorageNoticesStore.getState().report(`${notKept}: ${refusal}`);
    return false;
  }
  apply();
  return true;
}

/**
 * How much of local storage `entries` take, as the web view counts it: the
 * characters of each key and value, two bytes each in a text that holds one
 * beyond Latin-1 and one byte each otherwise. Undefined when a value cannot
 * be written as JSON.
 */
function storedBytes(entries: readonly StoredEntry[]): number | undefined {
  const bytes = (text: string) => text.length * (/[^\u0000-\u00ff]/.test(text) ? 2 : 1);
  try {
    return entries.reduce((sum, { key, value }) => {
      const text = value === undefined ? '' : JSON.stringify(value);
      return sum + bytes(key) + bytes(text);
    }, 0);
  } catch {
    return undefined;
  }
}

/** What the web view's local storage holds for the page at most, all entries together. */
export const STORAGE_CAPACITY_BYTES = 5 * 1024 * 1024;

/** Whether `entries` alone are more than local storage can hold, even with nothing else in it. */
export function exceedsStorageCapacity(entries: readonly StoredEntry[]): boolean {
  return (storedBytes(entries) ?? 0) > STORAGE_CAPACITY_BYTES;
}

/** Parses JSON text, answering undefined for text that is not JSON. */
export function parseJsonOrUndefined(text: string): unknown {
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}
