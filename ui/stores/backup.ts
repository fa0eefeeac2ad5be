import type { StoreApi } from 'zustand';
import { useSavedLabelsStore, type SavedLabelsStore } from './savedLabelsStore';
import { useSettingsStore, type SettingsStore } from './settingsStore';
import { isPlainObject } from '../model/recordMembers';
import { parseJsonOrUndefined } from './storage';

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

/** Inner values may be JSON texts (as exported) or nested objects (hand-made backups). */
function asJsonText(value: unknown): string {
  return typeof value === 'string' ? value : JSON.stringify(value);
}

/**
 * Applies a backup: settings first, then the library merge. Answers false,
 * changing nothing, for text that is not JSON or is JSON null; unusable inner
 * parts are skipped and the rest still counts as done.
 */
export function importBackupJson(
  text: string,
  { settingsStore, savedLabelsStore }: BackupStores = PAGE_STORES,
): boolean {
  const parsed = parseJsonOrUndefined(text);
  if (parsed === undefined || parsed === null) return false;
  if (!isPlainObject(parsed)) return true;
  if (parsed.settings) settingsStore.getState().importSettingsJson(asJsonText(parsed.settings));
  if (parsed.customLabels) savedLabelsStore.getState().importLibraryJson(asJsonText(parsed.customLabels));
  return true;
}
