import type { StoreApi } from 'zustand';
import type { SavedLabel } from '../model/labelTypes';
import { readSavedLabel } from '../model/readLabel';
import { leftOutNote } from '../model/leftOutNote';
import { isPlainObject } from '../model/recordMembers';
import { readSettingsPatch } from './readSettings';
import { mergeLibrary, SAVED_LABELS_KEY, useSavedLabelsStore, type SavedLabelsStore } from './savedLabelsStore';
import type { AppSettings } from './appSettings';
import { overlaySettings, settingsOf, SETTINGS_KEY, useSettingsStore, type SettingsStore } from './settingsStore';
import { keepStored, parseJsonOrUndefined } from './storage';
import { useStorageNoticesStore } from './storageNotices';

export const BACKUP_VERSION = '1.0.0';

/** The backup file: settings and library as JSON texts inside one JSON object. */
export interface BackupFile {
  version: string;
  exportedAt: string;
  settings: string;
  customLabels: string;
}

/** The two stores a backup holds. */
export interface BackupStores {
  settingsStore: StoreApi<SettingsStore>;
  savedLabelsStore: StoreApi<SavedLabelsStore>;
}

const PAGE_STORES: BackupStores = { settingsStore: useSettingsStore, savedLabelsStore: useSavedLabelsStore };

export function exportBackupJson({ settingsStore, savedLabelsStore }: BackupStores = PAGE_STORES): string {
  const backup: BackupFile = {
    version: BACKUP_VERSION,
    exportedAt: new Date().toISOString(),
    settings: settingsStore.getState().exportSettingsJson(),
    customLabels: savedLabelsStore.getState().exportLibraryJson(),
  };
  return JSON.stringify(backup, null, 2);
}

/** The download name of a backup made at `exportedAt`: zumeli-print-backup-YYYY-MM-DD.json (UTC). */
export function backupFileName(exportedAt: Date): string {
  return `zumeli-print-backup-${exportedAt.toISOString().slice(0, 10)}.json`;
}

/** What became of a restore. */
export type RestoreOutcome =
  /** every part was read and kept, without the label entries that are no label at all */
  | { kind: 'restored'; labelsLeftOut: number }
  /** the text is not JSON, or is JSON null; nothing was changed */
  | { kind: 'not-json' }
  /** a part could not be read or kept; nothing was changed and the user has been told why */
  | { kind: 'not-kept' };

/** The message after a restore; it tells how many label entries could not be read. */
export function restoredNotice(labelsLeftOut: number): string {
  if (labelsLeftOut === 0) return 'Backup restored successfully!';
  return `Backup restored successfully! (${leftOutNote(labelsLeftOut, 'label')})`;
}

const NOTHING_RESTORED = 'Nothing from the backup was restored';

/** An inner value as exported (a JSON text) or as a hand-made backup nests it; undefined when the text is not JSON. */
function innerValue(value: unknown): unknown {
  return typeof value === 'string' ? parseJsonOrUndefined(value) : value;
}

/** The parts a backup holds, each read whole; a missing or empty member is no part. */
interface BackupParts {
  settings?: Partial<AppSettings>;
  labels?: SavedLabel[];
  labelsLeftOut: number;
}

/** The backup's parts, or what made one of them unreadable. */
function readBackupParts(backup: Record<string, unknown>): BackupParts | string {
  const parts: BackupParts = { labelsLeftOut: 0 };
  if (backup.settings) {
    const settings = innerValue(backup.settings);
    if (typeof settings !== 'object' || settings === null) return 'its settings cannot be read.';
    parts.settings = readSettingsPatch(settings);
  }
  if (backup.customLabels) {
    const labels = innerValue(backup.customLabels);
    if (!Array.isArray(labels)) return 'its labels cannot be read.';
    // Entries that are no label at all are left out, as the library's reader does at every load.
    parts.labels = labels.flatMap((entry) => readSavedLabel(entry) ?? []);
    parts.labelsLeftOut = labels.length - parts.labels.length;
  }
  return parts;
}

/**
 * Applies a backup whole or not at all: the file is read through before
 * anything is written, the merged library and the settings are kept together,
 * and only then do the stores change. `version` and `exportedAt` are not read.
 */
export function importBackupJson(
  text: string,
  { settingsStore, savedLabelsStore }: BackupStores = PAGE_STORES,
): RestoreOutcome {
  const parsed = parseJsonOrUndefined(text);
  if (parsed === undefined || parsed === null) return { kind: 'not-json' };
  if (!isPlainObject(parsed)) return { kind: 'restored', labelsLeftOut: 0 };
  const report = useStorageNoticesStore.getState().report;
  let parts: ReturnType<typeof readBackupParts>;
  try {
    parts = readBackupParts(parsed);
  } catch {
    // A value nested past what the page can walk.
    parts = 'its contents cannot be read.';
  }
  if (typeof parts === 'string') {
    report(`${NOTHING_RESTORED}: ${parts} Your settings and labels are unchanged.`);
    return { kind: 'not-kept' };
  }
  const settings = parts.settings && overlaySettings(settingsOf(settingsStore.getState()), parts.settings);
  const savedLabels = parts.labels && mergeLibrary(parts.labels, savedLabelsStore.getState().savedLabels);
  const entries = [
    ...(settings ? [{ key: SETTINGS_KEY, value: settings }] : []),
    ...(savedLabels ? [{ key: SAVED_LABELS_KEY, value: savedLabels }] : []),
  ];
  const kept = keepStored(NOTHING_RESTORED, entries, () => {
    if (settings) settingsStore.setState(settings);
    if (savedLabels) savedLabelsStore.setState({ savedLabels });
  });
  return kept ? { kind: 'restored', labelsLeftOut: parts.labelsLeftOut } : { kind: 'not-kept' };
}
