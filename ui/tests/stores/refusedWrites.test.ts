import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useStorageNoticesStore } from '../../stores/storageNotices';
import { installFakeHost, removeFakeHost } from '../support/fakeHost';
import { freshStores, refuseStorageWrites } from '../support/freshStores';
import { printerDevice, printJob, savedLabel } from '../support/storedRecords';

// Every action that keeps something, with storage refusing its write: the
// action answers that nothing was kept, every store still shows what is
// stored, storage holds what it held, and the user is told what was lost.

const FULL = 'storage is full. Export a backup, then delete labels you no longer need or clear the print history.';

const JOB = { ...printJob('j1'), title: 'Shelf tag' };
const device = (id: string) => printerDevice(id, { deviceType: 'tcp' });

const STORED: Record<string, string> = {
  zumeli_desktop_app_settings: JSON.stringify({ density: 7, paperWidth: '80mm' }),
  zumeli_saved_custom_labels: JSON.stringify([savedLabel('a'), savedLabel('b')]),
  zumeli_print_job_history: JSON.stringify([JOB]),
  zumeli_printer_last_device: JSON.stringify(device('Kept Printer')),
  zumeli_printer_baud_rate: '19200',
};

type Stores = ReturnType<typeof freshStores>;

/** What every persisted store shows. */
function shown({ settings, labels, history, printer }: Stores) {
  const { density, paperWidth, networkPrinterIp, baudRate: baudRateSetting } = settings.getState();
  const { connectedDevice, discoveredDevices, baudRate } = printer.getState();
  return {
    density,
    paperWidth,
    networkPrinterIp,
    baudRateSetting,
    labels: labels.getState().savedLabels,
    jobs: history.getState().jobs,
    connectedDevice,
    discoveredDevices,
    baudRate,
  };
}

function storedTexts() {
  return Object.fromEntries(Object.keys(STORED).map((key) => [key, localStorage.getItem(key)]));
}

beforeEach(() => {
  localStorage.clear();
  for (const [key, text] of Object.entries(STORED)) localStorage.setItem(key, text);
  useStorageNoticesStore.setState({ notice: null });
  installFakeHost({});
});

afterEach(() => removeFakeHost());

describe('a write that storage refuses', () => {
  it.each<[string, (stores: Stores) => unknown, string]>([
    [
      'a settings change',
      (s) => s.settings.getState().updateSettings({ paperWidth: '58mm' }),
      'Your settings change was not saved',
    ],
    ['a settings reset', (s) => s.settings.getState().resetDefaults(), 'The settings were not reset'],
    [
      'a settings import',
      (s) => s.settings.getState().importSettingsJson('{"density":3}'),
      'Your settings change was not saved',
    ],
    [
      'a save to the library',
      (s) => s.labels.getState().saveLabel({ ...savedLabel('x'), id: undefined, name: 'Fresh' }),
      'The label "Fresh" was not saved to the library',
    ],
    [
      'a duplicate',
      (s) => s.labels.getState().duplicateLabel('a'),
      'The copy of "Label a" was not saved to the library',
    ],
    ['a delete', (s) => s.labels.getState().deleteLabel('b'), 'The label "Label b" was not deleted'],
    [
      'a library import',
      (s) => s.labels.getState().importLibraryJson(JSON.stringify([savedLabel('c')])),
      'The imported labels were not saved to the library',
    ],
    [
      'a print history entry',
      (s) => s.history.getState().addJob({ ...JOB, id: undefined, title: 'Price tag' }),
      'The print of "Price tag" was not added to the print history',
    ],
    ['a history delete', (s) => s.history.getState().deleteJob('j1'), 'The print history entry was not deleted'],
    ['clearing the history', (s) => s.history.getState().clearHistory(), 'The print history was not cleared'],
    [
      'a printer choice',
      (s) => s.printer.getState().connectToDevice(device('New Printer')),
      'The printer "New Printer" was not connected, as the choice could not be saved',
    ],
    ['a baud rate', (s) => s.printer.getState().setBaudRate(115200), 'The baud rate 115200 was not saved'],
    [
      'a baud rate with its setting',
      (s) => s.printer.getState().setBaudRate(115200, [s.settings.getState().settingsChange({ baudRate: 115200 })]),
      'The baud rate 115200 was not saved',
    ],
    [
      'a network printer with its address',
      (s) =>
        s.printer
          .getState()
          .addTcpPrinter('10.0.0.8', 9100, undefined, [
            s.settings.getState().settingsChange({ networkPrinterIp: '10.0.0.8', networkPrinterPort: 9100 }),
          ]),
      'The network printer 10.0.0.8:9100 was not added, as it could not be saved',
    ],
    ['a disconnection', (s) => s.printer.getState().disconnect(), 'The printer was not disconnected'],
  ])('%s is not kept, nothing changes, and the user is told', async (_case, act, notKept) => {
    const stores = freshStores();
    const before = shown(stores);
    refuseStorageWrites();

    expect(await act(stores)).toBeFalsy();
    expect(shown(stores)).toEqual(before);
    expect(storedTexts()).toEqual(STORED);
    expect(useStorageNoticesStore.getState().notice?.text).toBe(`${notKept}: ${FULL}`);
  });

  it('tells each refusal afresh, also with the same words', () => {
    const stores = freshStores();
    refuseStorageWrites();
    stores.settings.getState().updateSettings({ density: 2 });
    const first = useStorageNoticesStore.getState().notice;
    stores.settings.getState().updateSettings({ density: 2 });
    const second = useStorageNoticesStore.getState().notice;
    expect(second?.text).toBe(first?.text);
    expect(second?.id).not.toBe(first?.id);
  });

  it('a kept change tells nothing', () => {
    const stores = freshStores();
    expect(stores.settings.getState().updateSettings({ density: 2 })).toBe(true);
    expect(stores.labels.getState().duplicateLabel('a')?.name).toBe('Label a (Copy)');
    expect(useStorageNoticesStore.getState().notice).toBeNull();
  });
});
