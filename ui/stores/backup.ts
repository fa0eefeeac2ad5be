import type { StoreApi } from 'zustand';
import type { SavedLabel } from '../model/labelTypes';
import { readSavedLabels } from '../model/readLabel';
import { anyLeftOut, leftOutNote, noneLeftOut, type LeftOutCounts } from '../model/leftOutNote';
import { isPlainObject } from '../model/recordMembers';
import { usePrinterStore, type PrinterStore } from './printerStore';
import { readSettingsPatch } from './readSettings';
import { mergeLibrary, SAVED_LABELS_KEY, useSavedLabelsStore, type SavedLabelsStore } from './savedLabelsStore';
import type { AppSettings } from './appSettings';
import { useSettingsStore, type SettingsStore } from './settingsStore';
import { exceedsStorageCapacity, parseJsonOrUndefined, type StoredEntry } from './storage';
import { keepTogether, type StoreChange } from './storeChange';
import { useStorageNoticesStore } from './storageNotices';

export const BACKUP_VERSION = '1.0.0';

/** The backup file: settings and library as JSON texts inside one JSON object. */
export interface BackupFile {
  version: string;
  exportedAt: string;
  settings: string;
  customLabels: string;
}

/** The two stores a backup holds, and the printer store, which takes a restored baud rate. */
export interface BackupStores {
  settingsStore: StoreApi<SettingsStore>;
  savedLabelsStore: StoreApi<SavedLabelsStore>;
  printerStore: StoreApi<PrinterStore>;
}

const PAGE_STORES: BackupStores = {
  settingsStore: useSettingsStore,
  savedLabelsStore: useSavedLabelsStore,
  printerStore: usePrinterStore,
};

/**
 * The exported settings with the baud rate serial printers use: the connect
 * dialog sets the printer store's rate alone, and a restore hands the backup's
 * rate to the printer store, so a stale setting would undo that choice.
 */
function exportedSettingsJson({ settingsStore, printerStore }: BackupStores): string {
  const exported: unknown = JSON.parse(settingsStore.getState().exportSettingsJson());
  return JSON.stringify({ ...(exported as object), baudRate: printerStore.getState().baudRate }, null, 2);
}

export function exportBackupJson(stores: BackupStores = PAGE_STORES): string {
  const backup: BackupFile = {
    version: BACKUP_VERSION,
    exportedAt: new Date().toISOString(),
    settings: exportedSettingsJson(stores),
    customLabels: stores.savedLabelsStore.getState().exportLibraryJson(),
  };
  return JSON.stringify(backup, null, 2);
}

/** The download name of a backup made at `exportedAt`: zumeli-print-backup-YYYY-MM-DD.json (UTC). */
export function backupFileName(exportedAt: Date): string {
  return `zumeli-print-backup-${exportedAt.toISOString().slice(0, 10)}.json`;
}

/** What became of a restore. */
export type RestoreOutcome =
  /** every part was read and kept, without what could not be read */
  | { kind: 'restored'; leftOut: LeftOutCounts }
  /** the text is not JSON, or is JSON null; nothing was changed */
  | { kind: 'not-json' }
  /** JSON that holds no setting and no label that can be restored; nothing was changed */
  | { kind: 'no-backup'; leftOut: LeftOutCounts }
  /** a part could not be read or kept; nothing was changed and the user has been told why */
  | { kind: 'not-kept' };

/** The message after a restore; it tells what could not be read. */
export function restoredNotice(leftOut: LeftOutCounts): string {
  if (!anyLeftOut(leftOut)) return 'Backup restored successfully!';
  return `Backup restored successfully! (${leftOutNote(leftOut)})`;
}

const NOTHING_RESTORED = 'Nothing from the backup was restored';
const UNCHANGED = 'Your settings and labels are unchanged.';

/** The refusal of a chosen file that holds nothing to restore, such as a label file picked by mistake. */
export function noBackupNotice(fileName: string, leftOut: LeftOutCounts): string {
  const note = anyLeftOut(leftOut) ? ` (${leftOutNote(leftOut)})` : '';
  return `Nothing was restored: "${fileName}" holds no settings or labels to restore${note}. ${UNCHANGED}`;
}

/** The refusal of a chosen file whose text could not be read, with the cause the web view gave. */
export function unreadableFileNotice(fileName: string, failure: unknown): string {
  const cause = failure instanceof DOMException || failure instanceof Error ? failure.message : String(failure);
  return `Nothing was restored: "${fileName}" could not be read (${cause.replace(/\.$/, '')}). ${UNCHANGED}`;
}

/**
 * Why a backup that storage has no room for is not restored, when its own
 * settings and labels are more than storage holds even with nothing else in
 * it, so that making room would not help; `fileText` is the file's text.
 */
export function tooLargeCause(fileText: string): string {
  const megabytes = (new Blob([fileText]).size / 1_000_000).toFixed(1);
  return `this backup file (${megabytes} MB) is too large to restore here: its settings and labels alone are more than storage can ever hold. ${UNCHANGED}`;
}

/** An inner value as exported (a JSON text) or as a hand-made backup nests it; undefined when the text is not JSON. */
function innerValue(value: unknown): unknown {
  return typeof value === 'string' ? parseJsonOrUndefined(value) : value;
}

/** What a backup holds to restore, each part read whole; a part with nothing to restore is none. */
interface BackupParts {
  settings?: Partial<AppSettings>;
  labels?: SavedLabel[];
  leftOut: LeftOutCounts;
}

/** The backup's parts, or what made one of them unreadable. A missing or empty member is no part. */
function readBackupParts(backup: Record<string, unknown>): BackupParts | string {
  const parts: BackupParts = { leftOut: noneLeftOut() };
  if (backup.settings) {
    const settings = innerValue(backup.settings);
    if (typeof settings !== 'object' || settings === null) return 'its settings cannot be read.';
    const patch = readSettingsPatch(settings, parts.leftOut);
    if (Object.keys(patch).length > 0) parts.settings = patch;
  }
  if (backup.customLabels) {
    const entries = innerValue(backup.customLabels);
    if (!Array.isArray(entries)) return 'its labels cannot be read.';
    const labels = readSavedLabels(entries, parts.leftOut);
    if (labels.length > 0) parts.labels = labels;
  }
  return parts;
}

/** The library's part of a restore: the merged library, written and shown. */
function libraryChange(savedLabelsStore: StoreApi<SavedLabelsStore>, savedLabels: SavedLabel[]): StoreChange {
  return {
    entries: [{ key: SAVED_LABELS_KEY, value: savedLabels }],
    apply: () => savedLabelsStore.setState({ savedLabels }),
  };
}

/**
 * The changes a restore keeps together, in the order they are written, and
 * the entries the backup alone writes: its labels without the library they
 * are merged into, whose labels the user could delete to make room.
 */
function restoreChanges(
  { settings, labels }: BackupParts,
  { settingsStore, savedLabelsStore, printerStore }: BackupStores,
): { changes: StoreChange[]; ownEntries: StoredEntry[] } {
  const baudRate = settings?.baudRate;
  const settingsPart = settings ? [settingsStore.getState().settingsChange(settings)] : [];
  // Serial printers take the printer store's own rate, so a restored one is kept there too.
  const baudRatePart = baudRate === undefined ? [] : [printerStore.getState().baudRateChange(baudRate)];
  const merged = labels && mergeLibrary(labels, savedLabelsStore.getState().savedLabels);
  return {
    changes: [...settingsPart, ...(merged ? [libraryChange(savedLabelsStore, merged)] : []), ...baudRatePart],
    ownEntries: [
      ...[...settingsPart, ...baudRatePart].flatMap((change) => change.entries),
      ...(labels ? [{ key: SAVED_LABELS_KEY, value: labels }] : []),
    ],
  };
}

/**
 * Applies a backup whole or not at all: the file is read through before
 * anything is written; the settings, the merged library and a restored baud
 * rate, which the printer store keeps for serial printers, are kept together;
 * and only then do the stores change. `version` and `exportedAt` are not read.
 */
export function importBackupJson(
  text: string,
  { settingsStore, savedLabelsStore, printerStore }: BackupStores = PAGE_STORES,
): RestoreOutcome {
  const parsed = parseJsonOrUndefined(text);
  if (parsed === undefined || parsed === null) return { kind: 'not-json' };
  if (!isPlainObject(parsed)) return { kind: 'no-backup', leftOut: noneLeftOut() };
  const report = useStorageNoticesStore.getState().report;
  let parts: ReturnType<typeof readBackupParts>;
  try {
    parts = readBackupParts(parsed);
  } catch {
    // A value nested past what the page can walk.
    parts = 'its contents cannot be read.';
  }
  if (typeof parts === 'string') {
    report(`${NOTHING_RESTORED}: ${parts} ${UNCHANGED}`);
    return { kind: 'not-kept' };
  }
  if (!parts.settings && !parts.labels) return { kind: 'no-backup', leftOut: parts.leftOut };
  const { changes, ownEntries } = restoreChanges(parts, { settingsStore, savedLabelsStore, printerStore });
  // Measured only when storage or the disk has no room: the backup's entries are written as JSON once
  // more for it.
  const whenFull = () => (exceedsStorageCapacity(ownEntries) ? tooLargeCause(text) : undefined);
  const kept = keepTogether(NOTHING_RESTORED, changes, whenFull);
  return kept ? { kind: 'restored', leftOut: parts.leftOut } : { kind: 'not-kept' };
}
