import { act, cleanup, fireEvent, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { SavedLabel } from '../../model/labelTypes';
import { PRODUCT_WEB_ADDRESS } from '../../model/product';
import { SETTINGS_TOAST_MS, SettingsPage } from '../../screens/SettingsPage';
import { DEFAULT_SETTINGS } from '../../stores/appSettings';
import { settingsOf } from '../../stores/settingsStore';
import { useStorageNoticesStore } from '../../stores/storageNotices';
import type { PrinterDevice } from '../../stores/types';
import { device } from '../shell/appUnderTest';
import { freshPageStores, refuseStorageWrites, type PageStores } from '../support/freshStores';
import { catchDownloads } from '../support/downloads';
import { installFakeHost, removeFakeHost, settle, type FakeHost } from '../support/fakeHost';
import { renderScreen } from './screenUnderTest';

const current = await vi.hoisted(async () =>
  (await import('../support/forwardingStore')).routedStores<PageStores>(['printer', 'settings', 'labels']),
);

const SETTINGS_KEY = 'zumeli_desktop_app_settings';
const LABELS_KEY = 'zumeli_saved_custom_labels';
const LAST_DEVICE_KEY = 'zumeli_printer_last_device';
const BAUD_KEY = 'zumeli_printer_baud_rate';

const USB = device('Desk', { name: 'Desk Thermal', isRecommended: true });

function saved(id: string, name: string): SavedLabel {
  return {
    id,
    name,
    category: 'office',
    description: 'mine',
    updatedAt: '2026-09-01T08:00:00.000Z',
    size: { name: 'Custom', width: 80, height: 60 },
    elements: [{ id: 'e1', type: 'box', x: 2, y: 2, rotation: 0, width: 20, height: 10, thickness: 2 }],
  };
}

let host: FakeHost;

/** Starts the screen after storing what a previous launch left behind. */
async function start(stored: { settings?: object; labels?: SavedLabel[]; device?: PrinterDevice; baud?: string } = {}) {
  if (stored.settings) localStorage.setItem(SETTINGS_KEY, JSON.stringify(stored.settings));
  if (stored.labels) localStorage.setItem(LABELS_KEY, JSON.stringify(stored.labels));
  if (stored.device) localStorage.setItem(LAST_DEVICE_KEY, JSON.stringify(stored.device));
  if (stored.baud) localStorage.setItem(BAUD_KEY, stored.baud);
  current.stores = freshPageStores();
  const view = await renderScreen('/settings', SettingsPage);
  return { ...view, user: userEvent.setup() };
}

const settings = () => current.stores.settings.getState();
const toast = () => screen.queryAllByRole('status').find((el) => el.tagName === 'DIV')?.textContent ?? null;
const networkResult = () => screen.queryAllByRole('status').find((el) => el.tagName === 'P')?.textContent ?? null;
const button = (name: string | RegExp) => screen.getByRole('button', { name }) as HTMLButtonElement;
const addressField = () => screen.getByLabelText('Printer IP address') as HTMLInputElement;
const portField = () => screen.getByLabelText('Port') as HTMLInputElement;
const baudSelect = () => screen.getByLabelText('Bluetooth SPP Baud Rate', { selector: 'select' }) as HTMLSelectElement;
const restoreField = () => document.querySelector('input[type="file"]') as HTMLInputElement;
const jsonFile = (text: string, name = 'backup.json') => new File([text], name, { type: 'application/json' });

/** Picks `file` in the restore field and lets the read finish. */
async function restore(user: ReturnType<typeof userEvent.setup>, file: File) {
  await user.upload(restoreField(), file);
  await act(settle);
}

beforeEach(() => {
  localStorage.clear();
  host = installFakeHost({
    probe_printer_connection: { reachable: true, jobCount: 0, statusText: 'ok', error: null },
    get_printer_queue: [],
  });
});

afterEach(() => {
  cleanup();
  removeFakeHost();
  vi.useRealTimers();
});

describe('SettingsPage: network printer', () => {
  it.each([
    ['9100', 9100],
    ['', 9100],
    ['  631 ', 631],
    ['09100', 9100],
    ['1', 1],
    ['65535', 65535],
  ])('connects with the port text %j on port %i and stores it', async (portText, port) => {
    const { user } = await start();
    await user.clear(addressField());
    await user.type(addressField(), '  10.0.0.7 ');
    await user.clear(portField());
    if (portText) await user.type(portField(), portText);
    await user.click(button('Connect'));
    await act(settle);
    expect(settings().networkPrinterIp).toBe('10.0.0.7');
    expect(settings().networkPrinterPort).toBe(port);
    const probe = host.calls.find((c) => c.command === 'probe_printer_connection')!;
    expect(probe.args.target).toEqual({ type: 'tcp', ip: '10.0.0.7', port });
    expect(current.stores.printer.getState().connectedDevice?.name).toBe(`Network Printer (10.0.0.7:${port})`);
    expect(networkResult()).toBe(`Successfully reached printer at 10.0.0.7:${port}!`);
    expect(toast()).toBe(`Connected to Network Printer at 10.0.0.7:${port}`);
    expect(portField().value).toBe(String(port));
  });

  it.each(['70000', '65536', '0', '-2', '+515', '1e9', '9100.0', '631abc', 'raw', '1'.repeat(30)])(
    'refuses the port text %j: nothing is stored, listed or probed',
    async (portText) => {
      const { user } = await start({ settings: { networkPrinterIp: '10.0.0.5', networkPrinterPort: 6101 } });
      const storedBefore = localStorage.getItem(SETTINGS_KEY);
      await user.clear(addressField());
      await user.type(addressField(), '127.0.0.1');
      await user.clear(portField());
      await user.type(portField(), portText);
      await user.click(button('Connect'));
      await act(settle);
      expect(networkResult()).toBe(`"${portText}" is not a port: a port is a whole number from 1 to 65535.`);
      expect(portField().value).toBe(portText);
      expect(portField().getAttribute('aria-invalid')).toBe('true');
      expect(toast()).toBeNull();
      expect(host.commands()).not.toContain('probe_printer_connection');
      const printer = current.stores.printer.getState();
      expect([printer.connectedDevice, printer.discoveredDevices]).toEqual([null, []]);
      expect([settings().networkPrinterIp, settings().networkPrinterPort]).toEqual(['10.0.0.5', 6101]);
      expect(localStorage.getItem(SETTINGS_KEY)).toBe(storedBefore);
      expect(localStorage.getItem(LAST_DEVICE_KEY)).toBeNull();

      // a corrected port connects, and the refusal goes as the port is typed again
      await user.clear(portField());
      expect(networkResult()).toBeNull();
      await user.type(portField(), '9100');
      await user.click(button('Connect'));
      await act(settle);
      expect(current.stores.printer.getState().connectedDevice?.id).toBe('tcp-127.0.0.1-9100');
    },
  );

  it.each(['localhost', 'printer.local', '192.168.1', '10.0.0.5:9100'])(
    'refuses the address %j, which is no IP address: nothing is stored, listed or probed',
    async (ip) => {
      const { user } = await start({ settings: { networkPrinterIp: '10.0.0.5', networkPrinterPort: 6101 } });
      const storedBefore = localStorage.getItem(SETTINGS_KEY);
      await user.clear(addressField());
      await user.type(addressField(), ` ${ip} `);
      await user.click(button('Connect'));
      await act(settle);
      expect(networkResult()).toBe(
        `"${ip}" is not an IP address: a network printer is reached by its numbers, such as 192.168.1.100 or fe80::1.`,
      );
      expect(addressField().getAttribute('aria-invalid')).toBe('true');
      expect(portField().getAttribute('aria-invalid')).toBeNull();
      expect(toast()).toBeNull();
      expect(host.commands()).not.toContain('probe_printer_connection');
      const printer = current.stores.printer.getState();
      expect([printer.connectedDevice, printer.discoveredDevices]).toEqual([null, []]);
      expect(localStorage.getItem(SETTINGS_KEY)).toBe(storedBefore);
      expect(localStorage.getItem(LAST_DEVICE_KEY)).toBeNull();

      // the refusal goes as the address is typed again
      await user.type(addressField(), 'x');
      expect(networkResult()).toBeNull();
    },
  );

  it('connects an IPv6 address as typed and tells it in brackets with its port', async () => {
    host.answer('probe_printer_connection', {
      reachable: false,
      jobCount: 0,
      statusText: 'TCP Connection Failed',
      error: 'refused',
    });
    const { user } = await start();
    await user.clear(addressField());
    await user.type(addressField(), '::1');
    await user.clear(portField());
    await user.type(portField(), '43277');
    await user.click(button('Connect'));
    await act(settle);
    expect(settings().networkPrinterIp).toBe('::1');
    const probe = host.calls.find((c) => c.command === 'probe_printer_connection')!;
    expect(probe.args.target).toEqual({ type: 'tcp', ip: '::1', port: 43277 });
    expect(current.stores.printer.getState().connectedDevice?.name).toBe('Network Printer ([::1]:43277)');
    expect(networkResult()).toBe('Printer responded or registered at [::1]:43277');
    expect(toast()).toBe('Network printer added: [::1]:43277');
  });

  it.each([
    [
      'the printer is not reachable',
      () =>
        host.answer('probe_printer_connection', {
          reachable: false,
          jobCount: 0,
          statusText: 'No answer',
          error: 'timed out',
        }),
    ],
    [
      'the probe fails at the host',
      () =>
        host.fail(
          'probe_printer_connection',
          'invalid args `target` for command `probe_printer_connection`: port out of range',
        ),
    ],
  ])('still adds and connects the printer when %s', async (_case, arrange) => {
    arrange();
    const { user } = await start();
    await user.click(button('Connect'));
    await act(settle);
    expect(networkResult()).toBe('Printer responded or registered at 192.168.1.100:9100');
    expect(toast()).toBe('Network printer added: 192.168.1.100:9100');
    expect(current.stores.printer.getState().connectedDevice?.deviceType).toBe('tcp');
  });

  it.each([
    ['every write', undefined],
    ['the connected printer', [LAST_DEVICE_KEY]],
    ['the settings', [SETTINGS_KEY]],
  ])('keeps neither the address nor the printer when storage refuses %s', async (_case, keys) => {
    const { user } = await start({ settings: { networkPrinterIp: '10.0.0.5' } });
    const storedBefore = localStorage.getItem(SETTINGS_KEY);
    refuseStorageWrites(keys);
    await user.clear(addressField());
    await user.type(addressField(), '10.0.0.8');
    await user.click(button('Connect'));
    await act(settle);
    const printer = current.stores.printer.getState();
    expect([printer.connectedDevice, printer.discoveredDevices]).toEqual([null, []]);
    expect(settings().networkPrinterIp).toBe('10.0.0.5');
    expect([localStorage.getItem(SETTINGS_KEY), localStorage.getItem(LAST_DEVICE_KEY)]).toEqual([storedBefore, null]);
    expect(host.commands()).not.toContain('probe_printer_connection');
    expect(networkResult()).toBeNull();
    expect(toast()).toBeNull();
    expect(button('Connect').hasAttribute('disabled')).toBe(false);
  });

  it('shows Connecting… while the probe runs and keeps Connect disabled for a blank address', async () => {
    let answer!: (value: unknown) => void;
    host.answer('probe_printer_connection', () => new Promise((resolve) => (answer = resolve)));
    const { user } = await start();
    await user.click(button('Connect'));
    expect(button('Connecting…').disabled).toBe(true);
    await act(async () => {
      answer({ reachable: true, jobCount: 0, statusText: '', error: null });
      await settle();
    });
    expect(button('Connect').disabled).toBe(false);
    await user.clear(addressField());
    await user.type(addressField(), '   ');
    expect(button('Connect').disabled).toBe(true);
  });

  it.each([
    [{ networkPrinterIp: '10.9.9.9', networkPrinterPort: 6101 }, '10.9.9.9', '6101'],
    [{ networkPrinterIp: '', networkPrinterPort: 0 }, '192.168.1.100', '9100'],
  ])('starts the fields from the stored settings %j', async (stored, address, port) => {
    await start({ settings: stored });
    expect(addressField().value).toBe(address);
    expect(portField().value).toBe(port);
  });
});

describe('SettingsPage: hardware and preference controls', () => {
  it('sets the baud rate in the printer store and the settings', async () => {
    const { user } = await start();
    expect(baudSelect().value).toBe('9600');
    await user.selectOptions(baudSelect(), '115200');
    expect(current.stores.printer.getState().baudRate).toBe(115200);
    expect(localStorage.getItem(BAUD_KEY)).toBe('115200');
    expect(settings().baudRate).toBe(115200);
    expect(toast()).toBe('Baud rate set to 115200');
    expect(Array.from(baudSelect().options, (o) => o.text)).toEqual([
      '9600 baud (Standard)',
      '19200 baud',
      '38400 baud',
      '115200 baud (High Speed)',
    ]);
  });

  it.each([
    ['every write', undefined],
    ['the settings', [SETTINGS_KEY]],
    ["the printer's rate", [BAUD_KEY]],
  ])('keeps neither rate when storage refuses %s', async (_case, keys) => {
    const { user } = await start({ baud: '9600' });
    refuseStorageWrites(keys);
    await user.selectOptions(baudSelect(), '115200');
    expect(current.stores.printer.getState().baudRate).toBe(9600);
    expect(settings().baudRate).toBe(9600);
    expect([localStorage.getItem(BAUD_KEY), localStorage.getItem(SETTINGS_KEY)]).toEqual(['9600', null]);
    expect(baudSelect().value).toBe('9600');
    expect(toast()).toBeNull();
  });

  it('shows a rate it does not offer as its first option and leaves the printer store alone', async () => {
    await start({ baud: '57600' });
    expect(baudSelect().value).toBe('9600');
    expect(baudSelect().selectedOptions[0].text).toBe('9600 baud (Standard)');
    expect(current.stores.printer.getState().baudRate).toBe(57600);
  });

  it('hands Pairing Settings and Run Installer to the host', async () => {
    host.answer('open_bluetooth_settings', null);
    host.answer('install_printer_driver', null);
    const { user } = await start();
    await user.click(button('Pairing Settings'));
    await user.click(button('Run Installer'));
    await act(settle);
    expect(host.commands()).toEqual(['open_bluetooth_settings', 'install_printer_driver']);
  });

  it('writes paper width, auto-cut, sound feedback and density at each change, and stores them', async () => {
    const { user } = await start();
    const pills = screen.getByRole('group', { name: 'Default Paper Width' });
    expect(
      within(pills)
        .getAllByRole('button')
        .map((b) => b.textContent),
    ).toEqual(['58mm', '80mm', '100mm (4")']);
    await user.click(within(pills).getByRole('button', { name: '100mm (4")' }));
    expect(within(pills).getByRole('button', { name: '100mm (4")' }).getAttribute('aria-pressed')).toBe('true');

    const autoCut = screen.getByRole('switch', { name: 'Auto-Cut Paper' });
    const sound = screen.getByRole('switch', { name: 'Sound Feedback' });
    expect([autoCut.getAttribute('aria-checked'), sound.getAttribute('aria-checked')]).toEqual(['false', 'true']);
    await user.click(autoCut);
    await user.click(sound);

    const slider = screen.getByLabelText('Thermal Print Darkness (Density)') as HTMLInputElement;
    fireEvent.change(slider, { target: { value: '14' } });
    expect(slider.nextElementSibling?.textContent).toBe('14');

    expect(JSON.parse(localStorage.getItem(SETTINGS_KEY)!)).toEqual({
      ...DEFAULT_SETTINGS,
      paperWidth: '100mm',
      autoCut: true,
      soundFeedback: false,
      density: 14,
    });
  });

  it.each([
    ['dark', '10'],
    [null, '10'],
    [3, '3'],
  ])('shows a stored density of %j as %s', async (density, shown) => {
    await start({ settings: { density } });
    expect((screen.getByLabelText('Thermal Print Darkness (Density)') as HTMLInputElement).value).toBe(shown);
  });
});

describe('SettingsPage: diagnostics', () => {
  it('without a printer disables Test Print and a row click shows nothing', async () => {
    const { user } = await start();
    expect(button('Test Print').disabled).toBe(true);
    const row = button('Diagnostics & Calibration');
    expect(row.textContent).toContain('Feed 1 label & calibrate optical sensor (Connect a printer first)');
    await user.click(row);
    await act(settle);
    expect(toast()).toBeNull();
    expect(host.commands()).not.toContain('feed_label');
  });

  it.each([
    ['Test Print', 'test_print', true, 'Test print sent successfully!'],
    ['Test Print', 'test_print', false, null],
    ['the row', 'feed_label', true, 'Sensor calibrated & 1 label fed!'],
    ['the row', 'feed_label', false, null],
  ])('a click on %s runs %s and shows a toast only on success (%s)', async (target, command, succeeds, expected) => {
    if (succeeds) host.answer(command, null);
    else host.fail(command, 'Failed to open serial port');
    const { user } = await start({ device: USB });
    expect(button('Diagnostics & Calibration').textContent).toContain(
      'Calibrate gap sensor on Desk Thermal (FORMFEED)',
    );
    await user.click(target === 'Test Print' ? button('Test Print') : button('Diagnostics & Calibration'));
    await act(settle);
    expect(host.commands().filter((c) => c === 'test_print' || c === 'feed_label')).toEqual([command]);
    expect(toast()).toBe(expected);
  });

  it("feeds from the keyboard too, through the row's heading", async () => {
    host.answer('feed_label', null);
    const { user } = await start({ device: USB });
    button('Diagnostics & Calibration').focus();
    await user.keyboard('{Enter}');
    await act(settle);
    expect(host.commands().filter((c) => c === 'feed_label')).toHaveLength(1);
    expect(toast()).toBe('Sensor calibrated & 1 label fed!');
  });

  it('disables Test Print while the printer is busy', async () => {
    await start({ device: USB });
    act(() => current.stores.printer.setState({ isPrinting: true }));
    expect(button('Test Print').disabled).toBe(true);
  });
});

describe('SettingsPage: backup, restore and reset', () => {
  it('names the backup by the UTC date, also late in the evening west of UTC', async () => {
    const { user } = await start();
    const { downloads } = catchDownloads();
    vi.useFakeTimers({ toFake: ['Date'] });
    // 23:30 on 31 October at UTC−7 is already 1 November in UTC.
    vi.setSystemTime(new Date('2026-10-31T23:30:00-07:00'));
    await user.click(button('Export Backup'));
    expect(downloads.map((d) => [d.name, d.blob.type])).toEqual([
      ['zumeli-print-backup-2026-11-01.json', 'application/json'],
    ]);
    expect(JSON.parse(await downloads[0].blob.text()).exportedAt).toBe('2026-11-01T06:30:00.000Z');
    await act(settle);
    expect(toast()).toBe('Backup file downloaded successfully!');
  });

  it('restores exactly what it exported after the settings were reset and the rate and labels changed', async () => {
    const { user } = await start({ labels: [saved('a', 'Alpha'), saved('b', 'Beta')] });
    await user.selectOptions(baudSelect(), '19200');
    settings().updateSettings({
      defaultPrinterId: 'Desk',
      networkPrinterIp: '10.1.2.3',
      networkPrinterPort: 6101,
      autoConnect: false,
      paperWidth: '80mm',
      autoCut: true,
      density: 3,
      speed: 6,
      soundFeedback: false,
      calibrateAfterPrint: true,
      gridSize: 1,
      snapToGrid: false,
      measurementUnit: 'in',
    });
    const exportedSettings = settingsOf(settings());
    const exportedLabels = current.stores.labels.getState().savedLabels;
    const { downloads } = catchDownloads();
    await user.click(button('Export Backup'));
    const backup = await downloads[0].blob.text();

    vi.spyOn(window, 'confirm').mockReturnValue(true);
    await user.click(button('Reset Defaults'));
    expect(settingsOf(settings())).toEqual(DEFAULT_SETTINGS);
    await user.selectOptions(baudSelect(), '9600');
    act(() => {
      current.stores.labels.getState().deleteLabel('a');
      current.stores.labels.getState().saveLabel(saved('c', 'Gamma'));
    });

    await restore(user, jsonFile(backup));
    expect(toast()).toBe('Backup restored successfully!');
    expect(settingsOf(settings())).toEqual(exportedSettings);
    expect(JSON.parse(localStorage.getItem(SETTINGS_KEY)!)).toEqual(exportedSettings);
    // the restored baud rate is the printer's too, so the select shows it
    expect(baudSelect().value).toBe('19200');
    expect(localStorage.getItem(BAUD_KEY)).toBe('19200');
    // The library merge keeps labels made since the backup after the restored ones.
    expect(current.stores.labels.getState().savedLabels).toEqual([
      ...exportedLabels,
      expect.objectContaining({ id: 'c' }),
    ]);
    expect(restoreField().value).toBe('');
  });

  const NOTHING_TO_RESTORE = (name: string) =>
    `Nothing was restored: "${name}" holds no settings or labels to restore. Your settings and labels are unchanged.`;
  const LABEL_FILE = JSON.stringify({ name: 'Tag', size: saved('t', 'Tag').size, elements: [], exportedAt: '' });
  const LABEL_OF_THREE = { ...saved('x', 'Three'), elements: [7, saved('x', 'Three').elements[0], { type: 'box' }] };
  it.each([
    ['text that is not JSON', '{"settings":', { alert: 'Invalid backup JSON file.' }],
    ['JSON null', 'null', { alert: 'Invalid backup JSON file.' }],
    ['JSON with neither part', '{"version":"1.0.0"}', { notice: NOTHING_TO_RESTORE('backup.json') }],
    ['an empty object', '{}', { notice: NOTHING_TO_RESTORE('backup.json') }],
    ['an empty list', '[]', { notice: NOTHING_TO_RESTORE('backup.json') }],
    ['a number', '42', { notice: NOTHING_TO_RESTORE('backup.json') }],
    ['a text', '"hello"', { notice: NOTHING_TO_RESTORE('backup.json') }],
    ['a label file', LABEL_FILE, { notice: NOTHING_TO_RESTORE('backup.json') }],
    [
      'settings of which none can be read',
      '{"settings":{"density":"dark"}}',
      {
        notice:
          'Nothing was restored: "backup.json" holds no settings or labels to restore (1 setting could not be read and was left out). Your settings and labels are unchanged.',
      },
    ],
    [
      'a hand-made backup with nested parts',
      '{"settings":{"density":2},"customLabels":[]}',
      { toast: 'Backup restored successfully!' },
    ],
    [
      'labels of which two are no label at all',
      `{"customLabels":[7,${JSON.stringify(saved('x', 'Kept'))},"not a label"]}`,
      { toast: 'Backup restored successfully! (2 labels could not be read and were left out)' },
    ],
    [
      'settings of the wrong type beside one that can be read',
      '{"settings":{"density":"dark","speed":"fast","autoCut":"yes","paperWidth":"80mm"}}',
      { toast: 'Backup restored successfully! (3 settings could not be read and were left out)' },
    ],
    [
      'a label two of whose three elements cannot be read',
      JSON.stringify({ customLabels: [LABEL_OF_THREE] }),
      { toast: 'Backup restored successfully! (2 elements could not be read and were left out)' },
    ],
  ])('answers %s', async (_case, text, shown: { alert?: string; notice?: string; toast?: string }) => {
    useStorageNoticesStore.setState({ notice: null });
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    const { user } = await start({ settings: { density: 12 } });
    await restore(user, jsonFile(text));
    expect(alert.mock.calls).toEqual(shown.alert ? [[shown.alert]] : []);
    expect(useStorageNoticesStore.getState().notice?.text ?? null).toBe(shown.notice ?? null);
    expect(toast()).toBe(shown.toast ?? null);
    expect(settings().density).toBe(text.includes('"density":2') ? 2 : 12);
  });

  it('tells a file that cannot be read, and changes nothing', async () => {
    useStorageNoticesStore.setState({ notice: null });
    const { user } = await start({ settings: { density: 12 } });
    const file = jsonFile('{"settings":{"density":2}}', 'gone.json');
    file.text = () => Promise.reject(new DOMException('The I/O read operation failed.', 'NotReadableError'));
    await restore(user, file);
    expect(useStorageNoticesStore.getState().notice?.text).toBe(
      'Nothing was restored: "gone.json" could not be read (The I/O read operation failed). Your settings and labels are unchanged.',
    );
    expect(toast()).toBeNull();
    expect(settings().density).toBe(12);
    expect(restoreField().value).toBe('');
  });

  it('restores the same file again when it is picked twice', async () => {
    const { user } = await start({ labels: [] });
    const file = jsonFile(JSON.stringify({ customLabels: JSON.stringify([saved('x', 'Restored')]) }));
    await restore(user, file);
    act(() => current.stores.labels.getState().deleteLabel('x'));
    await restore(user, file);
    expect(current.stores.labels.getState().savedLabels.map((l) => l.name)).toEqual(['Restored']);
    expect(screen.getByText('Export all your settings and 1 saved custom label design(s) as JSON')).toBeTruthy();
  });

  it('resets to the defaults only when confirmed, the network fields with them, leaving the baud rate', async () => {
    const { user } = await start({
      settings: { density: 2, networkPrinterIp: '10.0.0.9', networkPrinterPort: 6101 },
      baud: '19200',
    });
    const confirm = vi.spyOn(window, 'confirm').mockReturnValueOnce(false).mockReturnValueOnce(true);
    await user.click(button('Reset Defaults'));
    expect(confirm).toHaveBeenLastCalledWith('Reset all settings to default values?');
    expect(settings().density).toBe(2);
    expect(toast()).toBeNull();

    await user.click(button('Reset Defaults'));
    expect(settingsOf(settings())).toEqual(DEFAULT_SETTINGS);
    expect(localStorage.getItem(SETTINGS_KEY)).toBeNull();
    expect(toast()).toBe('Settings reset to factory defaults.');
    expect([addressField().value, portField().value]).toEqual(['192.168.1.100', '9100']);
    expect(baudSelect().value).toBe('19200');
  });

  it('shows the default address and port after a reset also over typed ones, and Connect keeps the defaults', async () => {
    vi.spyOn(window, 'confirm').mockReturnValue(true);
    const { user } = await start();
    await user.clear(addressField());
    await user.type(addressField(), '10.0.0.9');
    await user.clear(portField());
    await user.type(portField(), '6101');
    await user.click(button('Reset Defaults'));
    expect([addressField().value, portField().value]).toEqual(['192.168.1.100', '9100']);
    await user.click(button('Connect'));
    await act(settle);
    expect([settings().networkPrinterIp, settings().networkPrinterPort]).toEqual(['192.168.1.100', 9100]);
    expect(current.stores.printer.getState().connectedDevice?.id).toBe('tcp-192.168.1.100-9100');
  });

  it('counts the saved labels in the backup row, also none', async () => {
    await start({ labels: [] });
    expect(screen.getByText('Export all your settings and 0 saved custom label design(s) as JSON')).toBeTruthy();
  });
});

describe('SettingsPage: about and messages', () => {
  it('opens the web site in a new window from both rows', async () => {
    const open = vi.spyOn(window, 'open').mockImplementation(() => null);
    const { user } = await start();
    expect(screen.getByText('1.0.0')).toBeTruthy();
    await user.click(button('Help & Support'));
    await user.click(button(`Visit ${new URL(PRODUCT_WEB_ADDRESS).hostname}`));
    expect(open.mock.calls).toEqual([
      [PRODUCT_WEB_ADDRESS, '_blank'],
      [PRODUCT_WEB_ADDRESS, '_blank'],
    ]);
  });

  it('keeps each toast 4 s from when it was set', async () => {
    await start();
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    fireEvent.change(baudSelect(), { target: { value: '19200' } });
    act(() => vi.advanceTimersByTime(SETTINGS_TOAST_MS - 1));
    expect(toast()).toBe('Baud rate set to 19200');
    act(() => vi.advanceTimersByTime(1));
    expect(toast()).toBeNull();
  });
});
