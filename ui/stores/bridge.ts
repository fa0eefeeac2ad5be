// The page's one doorway to the desktop host. The host's start-up script puts
// `window.__ZUMELI__` on every page it loads; a plain browser has none and
// talks to the web preview's stand-in instead.
import { webPreviewHost } from './webPreviewHost';

/**
 * What the disk that holds local storage says of a write: it fits, or why not.
 * A disk with room, but less than the write needs, tells both in bytes.
 */
export type DiskRoom =
  | { fits: true }
  | { fits: false; full: boolean; cause: string; folder: string }
  | { fits: false; full: false; cause: string; folder: string; needed: number; free: number };

export interface HostBridge {
  invoke(command: string, args: object): Promise<unknown>;
  /** Asks synchronously whether the disk takes a write of `characters` characters; throws when it cannot be asked. */
  storageRoom?(characters: number): DiskRoom;
}

declare global {
  interface Window {
    __ZUMELI__?: HostBridge;
  }
}

/** Looked up at each call, so a bridge installed after this module loaded still counts. */
export function isDesktopHost(): boolean {
  return typeof window !== 'undefined' && window.__ZUMELI__ != null;
}

/**
 * What the host's disk says of a write of `characters` characters of local
 * storage, or null where there is no such disk to ask (the web preview).
 * Throws when the host cannot be asked.
 */
export function askDiskRoom(characters: number): DiskRoom | null {
  const bridge = typeof window !== 'undefined' ? window.__ZUMELI__ : undefined;
  return bridge?.storageRoom ? bridge.storageRoom(characters) : null;
}

/** Resolves with the command's JSON answer or rejects with the host's error text. */
export function invoke<T = unknown>(command: string, args: object = {}): Promise<T> {
  const bridge: HostBridge = (typeof window !== 'undefined' ? window.__ZUMELI__ : undefined) ?? webPreviewHost;
  return bridge.invoke(command, args) as Promise<T>;
}

/** The text of a failure: the host rejects with a plain text, the page's own faults are errors. */
export function errorText(failure: unknown): string {
  if (typeof failure === 'string') return failure;
  if (failure instanceof Error) return failure.message;
  return String(failure);
}
