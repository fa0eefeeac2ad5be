import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { SavedLabel } from '../../model/labelTypes';
import { backupFileName, exportBackupJson, importBackupJson, type BackupStores } from '../../stores/backup';
import { freshStores } from '../support/freshStores';

const SETTINGS_KEY = 'zumeli_desktop_app_settings';
const LABELS_KEY = 'zumeli_saved_custom_labels';

function label(id: string, name: string): SavedLabel {
  return {
    id,
    name,
    category: 'office',
    updatedAt: '2026-09-01T08:00:00.000Z',
    size: { name: 'Custom', width: 80, height: 60 },
    elements: [],
  };
}

/** A fresh set of stores, as a new launch loads them, with the two a backup holds. */
function launch() {
  const { settings, labels } = freshStores();
  const backupStores: BackupStores = { settingsStore: settings, savedLabelsStore: labels };
  return { settings, labels, backupStores };
}

beforeEach(() => localStorage.clear());

describe('backup file', () => {
  it('holds settings and library as JSON texts and restores them into a fresh start', async () => {
    const first = launch();
    first.settings.getState().updateSettings({ density: 13, networkPrinterIp: '10.1.1.9' });
    first.labels.getState().saveLabel({ ...label('mine', 'Mine') });
    const text = exportBackupJson(first.backupStores);

    const file = JSON.parse(text);
    expect(Object.keys(file)).toEqual(['version', 'exportedAt', 'settings', 'customLabels']);
    expect(file.version).toBe('1.0.0');
    expect(file.exportedAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(file.settings).toBe(first.settings.getState().exportSettingsJson());
    expect(file.customLabels).toBe(first.labels.getState().exportLibraryJson());
    expect(text).toBe(JSON.stringify(file, null, 2));

    // A new launch on an empty storage, holding one label of its own.
    localStorage.clear();
    localStorage.setItem(LABELS_KEY, JSON.stringify([label('other', 'Other'), label('mine', 'Old mine')]));
    const second = launch();
    const written: string[] = [];
    const setItem = Storage.prototype.setItem;
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key: string, value: string) {
      written.push(key);
      setItem.call(this, key, value);
    });

    expect(importBackupJson(text, second.backupStores)).toBe(true);
    expect(written).toEqual([SETTINGS_KEY, LABELS_KEY]);
    const settings = second.settings.getState();
    expect([settings.density, settings.networkPrinterIp]).toEqual([13, '10.1.1.9']);
    expect(second.labels.getState().savedLabels.map((l) => [l.id, l.name])).toEqual([
      ['mine', 'Mine'],
      ['custom-label-01', 'Zumeli Brand Product Tag'],
      ['custom-label-02', 'Pallet Tracking Shipping Label'],
      ['other', 'Other'],
    ]);
  });

  it('takes nested objects in place of the inner texts', async () => {
    const { settings, labels, backupStores } = launch();
    const handMade = { settings: { speed: 2 }, customLabels: [label('n', 'Nested')] };
    expect(importBackupJson(JSON.stringify(handMade), backupStores)).toBe(true);
    expect(settings.getState().speed).toBe(2);
    expect(labels.getState().savedLabels[0].id).toBe('n');
  });

  it.each([
    ['JSON without either member', '{"version":"1.0.0"}', true],
    ['empty inner values', '{"settings":"","customLabels":0}', true],
    ['unusable inner texts', '{"settings":"not json","customLabels":"{}"}', true],
    ['a JSON number', '7', true],
    ['JSON null', 'null', false],
    ['text that is not JSON', 'backup!', false],
  ])('with %s answers %s and changes nothing', async (_case, text, answer) => {
    const { backupStores } = launch();
    expect(importBackupJson(text, backupStores)).toBe(answer);
    expect(localStorage.length).toBe(0);
  });

  it('names the download after the UTC date of the export', async () => {
    expect(backupFileName(new Date('2026-09-16T23:59:00.000Z'))).toBe('zumeli-print-backup-2026-09-16.json');
  });
});
