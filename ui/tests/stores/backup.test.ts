import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { labelExportJson } from '../../designer/labelExport';
import { noneLeftOut, type LeftOutCounts } from '../../model/leftOutNote';
import {
  backupFileName,
  exportBackupJson,
  importBackupJson,
  noBackupNotice,
  restoredNotice,
  unreadableFileNotice,
  type BackupStores,
} from '../../stores/backup';
import type { DiskRoom } from '../../stores/bridge';
import { useStorageNoticesStore } from '../../stores/storageNotices';
import { installFakeHost, removeFakeHost } from '../support/fakeHost';
import { freshStores, refuseStorageWrites } from '../support/freshStores';
import { printerDevice, savedLabel as label } from '../support/storedRecords';

const SETTINGS_KEY = 'zumeli_desktop_app_settings';
const LABELS_KEY = 'zumeli_saved_custom_labels';
const BAUD_KEY = 'zumeli_printer_baud_rate';
const NONE_LEFT_OUT = noneLeftOut();
const UNCHANGED = 'Your settings and labels are unchanged.';
const RESTORED = { kind: 'restored', leftOut: NONE_LEFT_OUT };
const leftOut = (counts: Partial<LeftOutCounts>): LeftOutCounts => ({ ...NONE_LEFT_OUT, ...counts });

/** A fresh set of stores, as a new launch loads them: the two a backup holds, and the printer store. */
function launch() {
  const { settings, labels, printer } = freshStores();
  const backupStores: BackupStores = { settingsStore: settings, savedLabelsStore: labels, printerStore: printer };
  return { settings, labels, printer, backupStores };
}

beforeEach(() => {
  localStorage.clear();
  useStorageNoticesStore.setState({ notice: null });
});

afterEach(() => {
  removeFakeHost();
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
    // the exported settings hold the baud rate, which the printer store keeps as well
    expect(written).toEqual([SETTINGS_KEY, LABELS_KEY, BAUD_KEY]);
    const settings = second.settings.getState();
    expect([settings.density, settings.networkPrinterIp]).toEqual([13, '10.1.1.9']);
    expect(second.labels.getState().savedLabels.map((l) => [l.id, l.name])).toEqual([
      ['mine', 'Mine'],
      ['custom-label-01', 'Zumeli Brand Product Tag'],
      ['custom-label-02', 'Pallet Tracking Shipping Label'],
      ['other', 'Other'],
    ]);
  });

  it("writes the printer's own baud rate, so a restore on the same machine keeps the one the connect dialog chose", () => {
    const { settings, printer, backupStores } = launch();
    settings.getState().updateSettings({ baudRate: 19200 });
    printer.getState().setBaudRate(57600);
    const backup = JSON.parse(exportBackupJson(backupStores));
    const exported = JSON.parse(backup.settings);
    expect(exported).toEqual({ ...JSON.parse(settings.getState().exportSettingsJson()), baudRate: 57600 });
    expect(Object.keys(exported)).toEqual(Object.keys(JSON.parse(settings.getState().exportSettingsJson())));
    expect(backup.settings).toBe(JSON.stringify(exported, null, 2));

    expect(importBackupJson(JSON.stringify(backup), backupStores)).toEqual(RESTORED);
    expect([printer.getState().baudRate, settings.getState().baudRate]).toEqual([57600, 57600]);
  });

  it('takes nested objects in place of the inner texts', async () => {
    const { settings, labels, backupStores } = launch();
    const handMade = { settings: { speed: 2 }, customLabels: [label('n', 'Nested')] };
    expect(importBackupJson(JSON.stringify(handMade), backupStores)).toEqual(RESTORED);
    expect(settings.getState().speed).toBe(2);
    expect(labels.getState().savedLabels[0].id).toBe('n');
  });

  describe('restores what it can read and counts what it left out', () => {
    const BOX = { id: 'b', type: 'box', x: 1, y: 1, rotation: 0, width: 20, height: 10, thickness: 2 };
    // two of its three elements no reader can use
    const THREE = { ...label('three', 'Three'), elements: [{ type: 'circle', x: 1, y: 1 }, BOX, { type: 'box' }] };
    const WRONG_SETTINGS = { density: 'dark', speed: 'fast', autoCut: 'yes', paperWidth: '80mm' };

    it.each([
      ['settings of the wrong type', { settings: WRONG_SETTINGS }, { setting: 3 }],
      ['elements no reader can use', { customLabels: [THREE] }, { element: 2 }],
      [
        'entries that are no label at all',
        { customLabels: [7, label('k', 'Kept'), { name: 'no size' }] },
        { label: 2 },
      ],
      [
        'two labels with one id',
        { customLabels: [label('dup', 'Dup First'), 7, label('dup', 'Dup Second')] },
        { label: 1, repeatedLabel: 1 },
      ],
      [
        'all three, as an export writes them',
        { settings: JSON.stringify(WRONG_SETTINGS), customLabels: JSON.stringify(['x', THREE]) },
        { setting: 3, label: 1, element: 2 },
      ],
    ])('%s', (_case, backup, counts) => {
      const { backupStores } = launch();
      expect(importBackupJson(JSON.stringify(backup), backupStores)).toEqual({
        kind: 'restored',
        leftOut: leftOut(counts),
      });
    });

    it("keeps the first of two labels with one id, in place of the library's own, shown as stored", () => {
      localStorage.setItem(LABELS_KEY, JSON.stringify([label('dup', 'Mine'), label('a')]));
      const { labels, backupStores } = launch();
      const backup = { customLabels: JSON.stringify([label('dup', 'Dup First'), label('dup', 'Dup Second')]) };
      importBackupJson(JSON.stringify(backup), backupStores);
      expect(labels.getState().savedLabels.map((l) => l.name)).toEqual(['Dup First', 'Label a']);
      expect(JSON.parse(localStorage.getItem(LABELS_KEY)!)).toEqual(labels.getState().savedLabels);
    });

    it('applies the settings and elements it can read and keeps the other settings as they were', () => {
      localStorage.setItem(SETTINGS_KEY, JSON.stringify({ density: 12, speed: 2 }));
      const { settings, labels, backupStores } = launch();
      importBackupJson(JSON.stringify({ settings: WRONG_SETTINGS, customLabels: [THREE] }), backupStores);
      const { density, speed, autoCut, paperWidth } = settings.getState();
      expect({ density, speed, autoCut, paperWidth }).toEqual({
        density: 12,
        speed: 2,
        autoCut: false,
        paperWidth: '80mm',
      });
      expect(labels.getState().savedLabels[0]).toMatchObject({ id: 'three', elements: [BOX] });
      expect(JSON.parse(localStorage.getItem(LABELS_KEY)!)[0].elements).toEqual([BOX]);
    });
  });

  it.each([
    [{}, 'Backup restored successfully!'],
    [{ label: 1 }, 'Backup restored successfully! (1 label could not be read and was left out)'],
    [{ label: 3 }, 'Backup restored successfully! (3 labels could not be read and were left out)'],
    [
      { setting: 1, element: 1 },
      'Backup restored successfully! (1 setting and 1 element could not be read and were left out)',
    ],
    [
      { setting: 3, label: 1, element: 2 },
      'Backup restored successfully! (3 settings, 1 label and 2 elements could not be read and were left out)',
    ],
    [
      { repeatedLabel: 1 },
      'Backup restored successfully! (1 label had the same id as an earlier label and was left out)',
    ],
    [
      { repeatedLabel: 2 },
      'Backup restored successfully! (2 labels had the same id as an earlier label and were left out)',
    ],
    [
      { label: 1, repeatedLabel: 1 },
      'Backup restored successfully! (1 label could not be read and 1 label had the same id as an earlier label; they were left out)',
    ],
  ])('tells a restore that left out %o as %j', (counts, message) => {
    expect(restoredNotice(leftOut(counts))).toBe(message);
  });

  it('tells a file with nothing to restore, and one that could not be read, by its name', () => {
    expect(noBackupNotice('label-58x40mm.json', NONE_LEFT_OUT)).toBe(
      'Nothing was restored: "label-58x40mm.json" holds no settings or labels to restore. Your settings and labels are unchanged.',
    );
    expect(noBackupNotice('old.json', leftOut({ setting: 2 }))).toBe(
      'Nothing was restored: "old.json" holds no settings or labels to restore (2 settings could not be read and were left out). Your settings and labels are unchanged.',
    );
    expect(unreadableFileNotice('gone.json', new DOMException('The file was moved.', 'NotReadableError'))).toBe(
      'Nothing was restored: "gone.json" could not be read (The file was moved). Your settings and labels are unchanged.',
    );
  });

  const LABEL_FILE = labelExportJson('Tag', { name: 'Custom', width: 58, height: 40 }, [], new Date());
  it.each([
    ['JSON null', 'null', 'not-json', null],
    ['text that is not JSON', 'backup!', 'not-json', null],
    ['JSON without either member', '{"version":"1.0.0"}', 'no-backup', null],
    ['an empty object', '{}', 'no-backup', null],
    ['an empty list', '[]', 'no-backup', null],
    ['a JSON number', '42', 'no-backup', null],
    ['a JSON text', '"hello"', 'no-backup', null],
    ['a label file', LABEL_FILE, 'no-backup', null],
    ['empty inner values', '{"settings":"","customLabels":0}', 'no-backup', null],
    ['parts that hold nothing', '{"settings":"{}","customLabels":"[]"}', 'no-backup', null],
    ['settings that are none of ours', '{"settings":{"colour":"red"}}', 'no-backup', null],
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
    expect(importBackupJson(text, backupStores)).toEqual(
      outcome === 'no-backup' ? { kind: outcome, leftOut: NONE_LEFT_OUT } : { kind: outcome },
    );
    expect(localStorage.length).toBe(0);
    expect(useStorageNoticesStore.getState().notice?.text ?? null).toBe(
      why && `Nothing from the backup was restored: ${why} Your settings and labels are unchanged.`,
    );
  });

  it('with nothing it can read answers that it holds nothing, counting what it left out, and changes nothing', () => {
    const { backupStores } = launch();
    const text = JSON.stringify({ settings: { density: 'dark' }, customLabels: [7, { ...label('n'), size: '58x40' }] });
    expect(importBackupJson(text, backupStores)).toEqual({
      kind: 'no-backup',
      leftOut: leftOut({ setting: 1, label: 2 }),
    });
    expect(localStorage.length).toBe(0);
  });

  describe('hands a restored baud rate to the printer store', () => {
    it('which keeps it and sends it to serial printers, also after a restart', async () => {
      const { printer, backupStores } = launch();
      expect(printer.getState().baudRate).toBe(9600);
      expect(importBackupJson(JSON.stringify({ settings: { baudRate: 38400 } }), backupStores)).toEqual(RESTORED);
      expect(printer.getState().baudRate).toBe(38400);
      expect(localStorage.getItem(BAUD_KEY)).toBe('38400');

      const host = installFakeHost({ test_print: null });
      const restarted = launch().printer;
      restarted.setState({ connectedDevice: printerDevice('bt', { deviceType: 'serial', portName: '/dev/rfcomm0' }) });
      await restarted.getState().testPrint();
      expect(host.calls.map((call) => call.args.target)).toEqual([
        { type: 'serial', portName: '/dev/rfcomm0', baudRate: 38400 },
      ]);
    });

    it("and leaves the printer store's rate alone when the backup holds none", () => {
      localStorage.setItem(BAUD_KEY, '19200');
      const { printer, backupStores } = launch();
      importBackupJson(JSON.stringify({ settings: { density: 4 }, customLabels: [label('k')] }), backupStores);
      expect(printer.getState().baudRate).toBe(19200);
      expect(localStorage.getItem(BAUD_KEY)).toBe('19200');
    });
  });

  describe('is restored whole or not at all', () => {
    const STORED_SETTINGS = JSON.stringify({ density: 10, baudRate: 9600 });
    const STORED_LABELS = JSON.stringify([label('kept', 'Kept')]);
    const STORED_BAUD_RATE = '9600';
    const BACKUP = JSON.stringify({
      settings: JSON.stringify({ density: 3, baudRate: 38400 }),
      customLabels: JSON.stringify([label('new', 'New')]),
    });

    /** A launch on stored settings, labels and baud rate, with what it shows and stores. */
    function launchOnStoredData() {
      localStorage.setItem(SETTINGS_KEY, STORED_SETTINGS);
      localStorage.setItem(LABELS_KEY, STORED_LABELS);
      localStorage.setItem(BAUD_KEY, STORED_BAUD_RATE);
      const stores = launch();
      const shown = () => [
        stores.settings.getState().density,
        stores.labels.getState().savedLabels.map((l) => l.id),
        stores.printer.getState().baudRate,
      ];
      const stored = () => [SETTINGS_KEY, LABELS_KEY, BAUD_KEY].map((key) => localStorage.getItem(key));
      return { ...stores, shown, stored };
    }

    it.each([
      ['every write', undefined],
      // The settings are written first and kept, then taken back when a later entry is refused.
      ['the labels only', [LABELS_KEY]],
      ['the settings only', [SETTINGS_KEY]],
      ['the baud rate only', [BAUD_KEY]],
    ])('when storage refuses %s, settings, labels and baud rate stay as stored', async (_case, keys) => {
      const launched = launchOnStoredData();
      refuseStorageWrites(keys);
      expect(importBackupJson(BACKUP, launched.backupStores)).toEqual({ kind: 'not-kept' });
      expect(launched.shown()).toEqual([10, ['kept'], 9600]);
      expect(launched.stored()).toEqual([STORED_SETTINGS, STORED_LABELS, STORED_BAUD_RATE]);
      expect(useStorageNoticesStore.getState().notice?.text).toMatch(
        /^Nothing from the backup was restored: storage is full\./,
      );
    });

    // Storage that refuses as the web view's does once full; it holds about 5 MB, whatever else it holds.
    const withDescription = (id: string, description: string) => ({ ...label(id, id), description });
    const TOO_LARGE = (megabytes: string) =>
      `Nothing from the backup was restored: this backup file (${megabytes} MB) is too large to restore here: its settings and labels alone are more than storage can ever hold. ${UNCHANGED}`;
    const ROOM_ADVICE =
      'Nothing from the backup was restored: storage is full. Export a backup, then delete labels you no longer need or clear the print history.';
    it.each([
      ['labels alone larger than storage', [], 'x'.repeat(5_500_000), TOO_LARGE('5.5')],
      // two bytes a character in storage, three in the file
      ['labels beyond Latin-1, counted as storage counts them', [], '•'.repeat(2_700_000), TOO_LARGE('8.1')],
      [
        'a small backup the labels already kept leave no room for',
        [withDescription('kept', 'x'.repeat(4_900_000))],
        'x'.repeat(400_000),
        ROOM_ADVICE,
      ],
    ])('%s is refused, saying why', (_case, kept, description, notice) => {
      localStorage.setItem(LABELS_KEY, JSON.stringify(kept));
      const { labels, backupStores } = launch();
      refuseStorageWrites();
      const text = JSON.stringify({ customLabels: JSON.stringify([withDescription('big', description)]) });
      expect(importBackupJson(text, backupStores)).toEqual({ kind: 'not-kept' });
      expect(useStorageNoticesStore.getState().notice?.text).toBe(notice);
      expect(labels.getState().savedLabels.map((l) => l.id)).toEqual(kept.map((l) => l.id));
      expect(localStorage.getItem(LABELS_KEY)).toBe(JSON.stringify(kept));
    });

    // The host's disk is asked before storage: a backup that storage can never hold is told so whatever the
    // disk has free, and a small one keeps the disk's own words.
    const FOLDER = '/home/u/.local/share/com.zumeli.print.desktop/localstorage';
    const NO_ROOM = 'No space left on device (os error 28)';
    const LITTLE_ROOM: DiskRoom = {
      fits: false,
      full: false,
      cause: NO_ROOM,
      folder: FOLDER,
      needed: 44_800_000,
      free: 6_200_000,
    };
    const FULL_DISK: DiskRoom = { fits: false, full: true, cause: NO_ROOM, folder: FOLDER };
    const ROOMY_DISK: DiskRoom = { fits: true };
    it.each<[string, DiskRoom, string, string]>([
      ['a too-large backup on a disk with little room', LITTLE_ROOM, 'x'.repeat(5_500_000), TOO_LARGE('5.5')],
      ['a too-large backup on a full disk', FULL_DISK, 'x'.repeat(5_500_000), TOO_LARGE('5.5')],
      ['a too-large backup on a roomy disk', ROOMY_DISK, 'x'.repeat(5_500_000), TOO_LARGE('5.5')],
      [
        'a small backup on a disk with little room',
        LITTLE_ROOM,
        'x'.repeat(400_000),
        `Nothing from the backup was restored: the change needs about 44.8 MB and the disk that holds ${FOLDER} has 6.2 MB free. Free some space on it, then try again.`,
      ],
    ])('%s is refused, saying why', (_case, room, description, notice) => {
      window.__ZUMELI__ = { invoke: () => Promise.reject('no command here'), storageRoom: () => room };
      const { labels, backupStores } = launch();
      // Storage as the web view's: it holds about 5 MB, whatever the disk has free.
      refuseStorageWrites();
      const text = JSON.stringify({ customLabels: JSON.stringify([withDescription('big', description)]) });
      expect(importBackupJson(text, backupStores)).toEqual({ kind: 'not-kept' });
      expect(useStorageNoticesStore.getState().notice?.text).toBe(notice);
      expect(labels.getState().savedLabels.map((l) => l.id)).toEqual(['custom-label-01', 'custom-label-02']);
      expect(localStorage.getItem(LABELS_KEY)).toBeNull();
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
      expect(launched.shown()).toEqual([3, ['deep', 'kept'], 9600]);
      expect(launched.labels.getState().savedLabels[0]).not.toHaveProperty('description');
      expect(JSON.parse(localStorage.getItem(LABELS_KEY)!)[0].id).toBe('deep');
    });
  });

  it('names the download after the UTC date of the export', async () => {
    expect(backupFileName(new Date('2026-09-16T23:59:00.000Z'))).toBe('zumeli-print-backup-2026-09-16.json');
  });
});
