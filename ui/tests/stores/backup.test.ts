import { beforeEach, describe, expect, it, vi } from 'vitest';
import {
  backupFileName,
  exportBackupJson,
  importBackupJson,
  restoredNotice,
  type BackupStores,
} from '../../stores/backup';
import { useStorageNoticesStore } from '../../stores/storageNotices';
import { freshStores, refuseStorageWrites } from '../support/freshStores';
import { savedLabel as label } from '../support/storedRecords';

const SETTINGS_KEY = 'zumeli_desktop_app_settings';
const LABELS_KEY = 'zumeli_saved_custom_labels';
const RESTORED = { kind: 'restored', labelsLeftOut: 0 };

/** A fresh set of stores, as a new launch loads them, with the two a backup holds. */
function launch() {
  const { settings, labels } = freshStores();
  const backupStores: BackupStores = { settingsStore: settings, savedLabelsStore: labels };
  return { settings, labels, backupStores };
}

beforeEach(() => {
  localStorage.clear();
  useStorageNoticesStore.setState({ notice: null });
});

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

    expect(importBackupJson(text, second.backupStores)).toEqual(RESTORED);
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
    expect(importBackupJson(JSON.stringify(handMade), backupStores)).toEqual(RESTORED);
    expect(settings.getState().speed).toBe(2);
    expect(labels.getState().savedLabels[0].id).toBe('n');
  });

  it('leaves out the label entries that are no label at all, and counts them', async () => {
    const { labels, backupStores } = launch();
    const before = labels.getState().savedLabels.map((l) => l.id);
    const text = JSON.stringify({ customLabels: [7, label('k', 'Kept'), { name: 'no size' }] });
    expect(importBackupJson(text, backupStores)).toEqual({ kind: 'restored', labelsLeftOut: 2 });
    expect(labels.getState().savedLabels.map((l) => l.id)).toEqual(['k', ...before]);
  });

  it.each([
    [0, 'Backup restored successfully!'],
    [1, 'Backup restored successfully! (1 label could not be read and was left out)'],
    [3, 'Backup restored successfully! (3 labels could not be read and were left out)'],
  ])('tells a restore that left out %i labels as %j', (leftOut, message) => {
    expect(restoredNotice(leftOut)).toBe(message);
  });

  it.each([
    ['JSON without either member', '{"version":"1.0.0"}', 'restored', null],
    ['empty inner values', '{"settings":"","customLabels":0}', 'restored', null],
    ['a JSON number', '7', 'restored', null],
    ['JSON null', 'null', 'not-json', null],
    ['text that is not JSON', 'backup!', 'not-json', null],
    [
      'settings that are not JSON',
      '{"settings":"not json","customLabels":"[]"}',
      'not-kept',
      'its settings cannot be read.',
    ],
    ['settings of the wrong kind', '{"settings":7,"customLabels":[]}', 'not-kept', 'its settings cannot be read.'],
    [
      'labels that are no list',
      '{"settings":{"density":3},"customLabels":"{}"}',
      'not-kept',
      'its labels cannot be read.',
    ],
  ])('with %s answers %s and changes nothing', async (_case, text, outcome, why) => {
    const { backupStores } = launch();
    expect(importBackupJson(text, backupStores)).toEqual(outcome === 'restored' ? RESTORED : { kind: outcome });
    expect(localStorage.length).toBe(0);
    expect(useStorageNoticesStore.getState().notice?.text ?? null).toBe(
      why && `Nothing from the backup was restored: ${why} Your settings and labels are unchanged.`,
    );
  });

  describe('is restored whole or not at all', () => {
    const STORED_SETTINGS = JSON.stringify({ density: 10 });
    const STORED_LABELS = JSON.stringify([label('kept', 'Kept')]);
    const BACKUP = JSON.stringify({
      settings: JSON.stringify({ density: 3 }),
      customLabels: JSON.stringify([label('new', 'New')]),
    });

    /** A launch on stored settings and labels, with what it shows and stores. */
    function launchOnStoredData() {
      localStorage.setItem(SETTINGS_KEY, STORED_SETTINGS);
      localStorage.setItem(LABELS_KEY, STORED_LABELS);
      const stores = launch();
      const shown = () => [stores.settings.getState().density, stores.labels.getState().savedLabels.map((l) => l.id)];
      const stored = () => [localStorage.getItem(SETTINGS_KEY), localStorage.getItem(LABELS_KEY)];
      return { ...stores, shown, stored };
    }

    it.each([
      ['every write', undefined],
      // The settings are written first and kept, then taken back when the labels are refused.
      ['the labels only', [LABELS_KEY]],
      ['the settings only', [SETTINGS_KEY]],
    ])('when storage refuses %s, settings and labels stay as stored', async (_case, keys) => {
      const launched = launchOnStoredData();
      refuseStorageWrites(keys);
      expect(importBackupJson(BACKUP, launched.backupStores)).toEqual({ kind: 'not-kept' });
      expect(launched.shown()).toEqual([10, ['kept']]);
      expect(launched.stored()).toEqual([STORED_SETTINGS, STORED_LABELS]);
      expect(useStorageNoticesStore.getState().notice?.text).toMatch(
        /^Nothing from the backup was restored: storage is full\./,
      );
    });

    // Built as text: the deep value is more than JSON.stringify takes.
    const DEEP_LABEL = JSON.stringify({ ...label('deep', 'Deep'), description: 'DEEP' }).replace(
      '"DEEP"',
      `${'['.repeat(50_000)}${']'.repeat(50_000)}`,
    );
    it.each([
      ['an exported backup', `{"settings":"{\\"density\\":3}","customLabels":${JSON.stringify(`[${DEEP_LABEL}]`)}}`],
      ['a hand-made backup', `{"settings":{"density":3},"customLabels":[${DEEP_LABEL}]}`],
    ])('%s whose label holds a 50,000-deep array in one member is restored whole, without it', async (_case, text) => {
      const launched = launchOnStoredData();
      expect(importBackupJson(text, launched.backupStores)).toEqual(RESTORED);
      expect(launched.shown()).toEqual([3, ['deep', 'kept']]);
      expect(launched.labels.getState().savedLabels[0]).not.toHaveProperty('description');
      expect(JSON.parse(localStorage.getItem(LABELS_KEY)!)[0].id).toBe('deep');
    });
  });

  it('names the download after the UTC date of the export', async () => {
    expect(backupFileName(new Date('2026-09-16T23:59:00.000Z'))).toBe('zumeli-print-backup-2026-09-16.json');
  });
});
