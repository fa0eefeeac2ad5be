import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { LabelDocument } from '../../model/labelTypes';
import { useJobHistoryStore } from '../../stores/jobHistoryStore';
import { usePrinterStore } from '../../stores/printerStore';
import { useSettingsStore } from '../../stores/settingsStore';
import type { PrinterDevice } from '../../stores/types';
import { installFakeHost, removeFakeHost, settle, type FakeHost } from '../support/fakeHost';
import { freshStores } from '../support/freshStores';
import { printerDevice as device } from '../support/storedRecords';

const LAST_DEVICE_KEY = 'zumeli_printer_last_device';
const BAUD_KEY = 'zumeli_printer_baud_rate';
const REACHABLE = { reachable: true, jobCount: 0, statusText: 'ok', error: null };

const QUEUE = device('spooler-Desk', { name: 'Desk', printerName: 'Desk', isLikelyPrinter: true });
const SERIAL_WITHOUT_PORT = device('serial-x', { name: 'COM7 Printer', deviceType: 'serial' });

const DOCUMENT: LabelDocument = {
  size: { name: '', width: 58, height: 40 },
  elements: [
    { id: 't', type: 'text', x: 1, y: 1, rotation: 0, content: 'Hi', fontSize: '2', bold: false, width: 20, height: 4 },
  ],
};

let host: FakeHost;

function load() {
  const stores = freshStores();
  return { ...stores, store: stores.printer };
}

/** Loads the stores with `connected` as the device kept from the last launch. */
function loadConnectedTo(connected: PrinterDevice) {
  localStorage.setItem(LAST_DEVICE_KEY, JSON.stringify(connected));
  return load();
}

beforeEach(() => {
  localStorage.clear();
  host = installFakeHost({
    probe_printer_connection: REACHABLE,
    get_printer_queue: [],
  });
});

afterEach(() => {
  removeFakeHost();
});

describe('loading', () => {
  it.each([
    ['19200', 19200],
    ['0', 9600],
    ['fast', 9600],
    ['', 9600],
    [null, 9600],
  ])('reads the stored baud rate %j as %i', async (stored, rate) => {
    if (stored !== null) localStorage.setItem(BAUD_KEY, stored);
    const { store } = load();
    expect(store.getState().baudRate).toBe(rate);
  });

  it.each([
    ['an object', JSON.stringify(QUEUE), QUEUE],
    ['an array', '[1]', null],
    ['broken JSON', '{"id":', null],
  ])('takes the stored last device when it is %s', async (_case, stored, expected) => {
    localStorage.setItem(LAST_DEVICE_KEY, stored);
    const { store } = load();
    expect(store.getState().connectedDevice).toEqual(expected);
    expect(host.calls).toEqual([]);
  });

  it('persists the baud rate as decimal text and forgets the device on disconnect', async () => {
    const { store } = loadConnectedTo(QUEUE);
    store.getState().setBaudRate(19200);
    expect(localStorage.getItem(BAUD_KEY)).toBe('19200');
    store.getState().disconnect();
    expect(store.getState().connectedDevice).toBeNull();
    expect(localStorage.getItem(LAST_DEVICE_KEY)).toBeNull();
  });
});

describe('print targets', () => {
  it('addresses a serial record without port by its first word for probe and feed, by its whole name otherwise', async () => {
    host.answer('feed_label', null);
    host.answer('test_print', null);
    host.answer('print_document', null);
    host.answer('print_raw', null);
    const { store } = loadConnectedTo(SERIAL_WITHOUT_PORT);
    store.getState().setBaudRate(19200);
    await store.getState().probeDevice();
    await store.getState().feedLabel();
    await store.getState().testPrint();
    await store.getState().printDocument(DOCUMENT);
    await store.getState().printRawBase64('AA==');
    expect(host.calls.map((c) => [c.command, c.args.target])).toEqual([
      ['probe_printer_connection', { type: 'serial', portName: 'COM7', baudRate: 19200 }],
      ['feed_label', { type: 'serial', portName: 'COM7', baudRate: 19200 }],
      ['test_print', { type: 'serial', portName: 'COM7 Printer', baudRate: 19200 }],
      ['print_document', { type: 'serial', portName: 'COM7 Printer', baudRate: 19200 }],
      ['print_raw', { type: 'serial', portName: 'COM7 Printer', baudRate: 19200 }],
    ]);
  });

  it.each([
    [
      'a serial record with a port',
      device('s', { deviceType: 'serial', portName: '/dev/ttyUSB0' }),
      { type: 'serial', portName: '/dev/ttyUSB0', baudRate: 9600 },
    ],
    ['a queue without printerName', device('q', { name: 'Office' }), { type: 'spooler', printerName: 'Office' }],
    [
      'a tcp record without ip and port',
      device('t', { deviceType: 'tcp' }),
      { type: 'tcp', ip: '192.168.1.100', port: 9100 },
    ],
    [
      'a tcp record',
      device('t', { deviceType: 'tcp', ip: '10.0.0.7', port: 9101 }),
      { type: 'tcp', ip: '10.0.0.7', port: 9101 },
    ],
  ])('probes %s', async (_case, record, target) => {
    const { store } = load();
    await store.getState().probeDevice(record);
    expect(host.calls).toEqual([{ command: 'probe_printer_connection', args: { target } }]);
  });

  it('leaves out a kept serial record with neither port nor name: nothing is connected and nothing is sent', async () => {
    const { store } = loadConnectedTo({ id: 'old', deviceType: 'serial' } as PrinterDevice);
    expect(store.getState().connectedDevice).toBeNull();
    expect(await store.getState().probeDevice()).toBeNull();
    expect(store.getState().isProbing).toBe(false);
    expect(host.calls).toEqual([]);
  });
});

describe('scanDevices', () => {
  it('reports an empty scan and connects nothing', async () => {
    host.answer('list_printer_devices', []);
    const { store } = load();
    await store.getState().scanDevices();
    expect(store.getState()).toMatchObject({
      discoveredDevices: [],
      connectedDevice: null,
      isScanning: false,
      lastError: 'No printer or COM ports found. Make sure Bluetooth or USB is active.',
    });
  });

  it.each([
    [
      'the first recommended record, even after a likely one',
      [device('a'), device('b', { isLikelyPrinter: true }), device('c', { isRecommended: true })],
      'c',
    ],
    ['the first likely record without a recommended one', [device('a'), device('b', { isLikelyPrinter: true })], 'b'],
    ['the first record otherwise', [device('a'), device('b')], 'a'],
  ])('connects %s', async (_case, devices, connectedId) => {
    host.answer('list_printer_devices', () => {
      expect(store.getState().isScanning).toBe(true);
      return devices;
    });
    const { store } = load();
    await store.getState().scanDevices();
    await settle();
    expect(store.getState().connectedDevice?.id).toBe(connectedId);
    expect(JSON.parse(localStorage.getItem(LAST_DEVICE_KEY)!).id).toBe(connectedId);
    expect(store.getState().isScanning).toBe(false);
    expect(host.commands()).toEqual(['list_printer_devices', 'probe_printer_connection', 'get_printer_queue']);
    expect(host.calls[2].args).toEqual({ printerName: connectedId });
  });

  it('takes the fresh record of the connected device without storing or probing it', async () => {
    const fresh = { ...QUEUE, jobCount: 3, status: 'stuck' };
    host.answer('list_printer_devices', [device('other', { isRecommended: true }), fresh]);
    const { store } = loadConnectedTo(QUEUE);
    await store.getState().scanDevices();
    expect(store.getState().connectedDevice).toEqual(fresh);
    expect(JSON.parse(localStorage.getItem(LAST_DEVICE_KEY)!)).toEqual(QUEUE);
    expect(host.commands()).toEqual(['list_printer_devices']);
  });

  it('keeps a connected device that the scan no longer lists', async () => {
    host.answer('list_printer_devices', [device('other', { isRecommended: true })]);
    const { store } = loadConnectedTo(QUEUE);
    await store.getState().scanDevices();
    expect(store.getState().connectedDevice).toEqual(QUEUE);
  });

  it('leaves a printer disconnected during the scan disconnected', async () => {
    host.answer('list_printer_devices', () => {
      store.getState().disconnect();
      return [device('other', { isRecommended: true }), QUEUE];
    });
    const { store } = loadConnectedTo(QUEUE);
    await store.getState().scanDevices();
    await settle();
    expect(store.getState().connectedDevice).toBeNull();
    expect(localStorage.getItem(LAST_DEVICE_KEY)).toBeNull();
  });

  it('keeps the network printers the user entered in front of a new scan', async () => {
    host.answer('list_printer_devices', [QUEUE]);
    const { store } = load();
    await store.getState().addTcpPrinter('127.0.0.1', 9100);
    await store.getState().scanDevices();
    await settle();
    expect(store.getState().discoveredDevices.map((d) => d.deviceType)).toEqual(['tcp', 'spooler']);
    expect(store.getState().connectedDevice?.deviceType).toBe('tcp');
  });

  it('keeps the earlier list when the scan fails', async () => {
    host.answer('list_printer_devices', [QUEUE]);
    const { store } = loadConnectedTo(QUEUE);
    await store.getState().scanDevices();
    host.fail('list_printer_devices', 'lpstat exploded');
    await store.getState().scanDevices();
    expect(store.getState()).toMatchObject({
      discoveredDevices: [QUEUE],
      isScanning: false,
      lastError: 'Failed to scan devices: lpstat exploded',
    });
  });
});

describe('autoDetectPrinter', () => {
  it('connects the chosen record and tells so', async () => {
    host.answer('auto_detect_printer', () => {
      expect(store.getState().isConnecting).toBe(true);
      return QUEUE;
    });
    const { store } = load();
    expect(await store.getState().autoDetectPrinter()).toEqual({ device: QUEUE, jobs: null });
    expect(store.getState()).toMatchObject({
      connectedDevice: QUEUE,
      isConnecting: false,
      lastSuccessMessage: '⚡ Auto-connected to Desk! Ready to print.',
    });
  });

  // The host answers the record discovery made, from before it cancelled, and what became of the
  // jobs it set out to cancel.
  const chosen = (members: Partial<PrinterDevice>) =>
    device('spooler-Shelf_Label', {
      name: 'Shelf Label',
      printerName: 'Shelf_Label',
      isLikelyPrinter: true,
      isRecommended: true,
      jobCount: 3,
      ...members,
    });
  const jobsOf = (cancelled: string[], stillWaiting: string[], notKnown: string[] = []) => ({
    queue: 'Shelf_Label',
    cancelled,
    stillWaiting,
    notKnown,
  });
  const opening = '⚡ Auto-connected to Shelf Label! Ready to print.';
  it.each<[string, ReturnType<typeof jobsOf>, PrinterDevice[] | string, string]>([
    [
      'all cancelled',
      jobsOf(['S-1', 'S-2', 'S-3'], []),
      [chosen({ jobCount: 0 })],
      '3 waiting jobs of the queue "Shelf_Label" were cancelled.',
    ],
    [
      'none cancelled',
      jobsOf([], ['S-1', 'S-2', 'S-3']),
      [chosen({ jobCount: 3 })],
      '3 waiting jobs of the queue "Shelf_Label" could not be cancelled and still wait.',
    ],
    [
      'some cancelled',
      jobsOf(['S-1', 'S-2'], ['S-3']),
      [chosen({ jobCount: 1 })],
      '2 waiting jobs of the queue "Shelf_Label" were cancelled; 1 could not be cancelled and still waits.',
    ],
    // what the new scan counts is never what is told
    [
      'all cancelled while new jobs arrived',
      jobsOf(['S-1', 'S-2', 'S-3'], []),
      [chosen({ jobCount: 5 })],
      '3 waiting jobs of the queue "Shelf_Label" were cancelled.',
    ],
    [
      'a queue that could not be listed afterwards',
      jobsOf([], [], ['S-1', 'S-2', 'S-3']),
      [chosen({ jobCount: 0 })],
      'Whether 3 waiting jobs of the queue "Shelf_Label" were cancelled is not known, as the queue could not be listed.',
    ],
    [
      'a new scan that fails',
      jobsOf([], ['S-1', 'S-2', 'S-3']),
      'lpstat exploded',
      '3 waiting jobs of the queue "Shelf_Label" could not be cancelled and still wait.',
    ],
  ])('tells what the host says of the jobs: %s', async (_case, jobsOnChoice, rescan, sentence) => {
    const record = chosen({});
    host.answer('auto_detect_printer', { ...record, jobsOnChoice });
    host.answer('list_printer_devices', () => {
      // the message waits for the scan, and detection shows as under way until then
      expect(store.getState()).toMatchObject({ lastSuccessMessage: null, isConnecting: true });
      if (typeof rescan === 'string') throw rescan;
      return rescan;
    });
    const { store } = load();
    const detection = await store.getState().autoDetectPrinter();
    expect(detection).toEqual({ device: record, jobs: jobsOnChoice });
    expect(store.getState()).toMatchObject({ isConnecting: false, lastSuccessMessage: `${opening} ${sentence}` });
    if (typeof rescan === 'string') expect(store.getState().lastError).toBe(`Failed to scan devices: ${rescan}`);
    // the kept record is the device alone
    expect(JSON.parse(localStorage.getItem(LAST_DEVICE_KEY)!)).toEqual(record);
  });

  it.each<[string, PrinterDevice]>([
    ['nothing set out to cancel', { ...chosen({}), jobsOnChoice: null } as PrinterDevice],
    ['no member at all', chosen({ jobCount: 0 })],
  ])('tells no jobs and scans no more when the host cancelled none: %s', async (_case, record) => {
    host.answer('auto_detect_printer', record);
    const { store } = load();
    expect(await store.getState().autoDetectPrinter()).toMatchObject({ jobs: null });
    expect(store.getState().lastSuccessMessage).toBe(opening);
    expect(host.commands()).not.toContain('list_printer_devices');
  });

  it('shows what waits now once it has cancelled jobs', async () => {
    const before = chosen({ jobCount: 2 });
    host.answer('auto_detect_printer', { ...before, jobsOnChoice: jobsOf(['S-1'], ['S-2']) });
    host.answer('list_printer_devices', [{ ...before, jobCount: 1 }]);
    const { store } = load();
    await store.getState().autoDetectPrinter();
    expect(store.getState()).toMatchObject({
      connectedDevice: { id: before.id, jobCount: 1 },
      discoveredDevices: [{ id: before.id, jobCount: 1 }],
    });
  });

  it('answers null with the host text on failure', async () => {
    host.fail('auto_detect_printer', 'No printer found. Please connect USB cable or turn on Bluetooth.');
    const { store } = load();
    expect(await store.getState().autoDetectPrinter()).toBeNull();
    expect(store.getState()).toMatchObject({
      isConnecting: false,
      lastError: 'Auto-detect failed: No printer found. Please connect USB cable or turn on Bluetooth.',
    });
  });
});

describe('connecting and probing', () => {
  it('adds a network printer first, replacing one of the same id, and answers the probe', async () => {
    host.answer('list_printer_devices', [device('tcp-10.0.0.5-9100'), QUEUE]);
    const { store } = load();
    await store.getState().scanDevices();
    await settle();
    const callsBefore = host.calls.length;
    expect(await store.getState().addTcpPrinter('  10.0.0.5 ')).toBe(true);
    const record = {
      id: 'tcp-10.0.0.5-9100',
      name: 'Network Printer (10.0.0.5:9100)',
      detail: 'TCP/IP Network Port 9100 • Raw Socket',
      deviceType: 'tcp',
      isLikelyPrinter: true,
      ip: '10.0.0.5',
      port: 9100,
      status: 'ready',
      category: 'thermal',
      isRecommended: true,
    };
    expect(store.getState().discoveredDevices).toEqual([record, QUEUE]);
    expect(store.getState().connectedDevice).toEqual(record);
    expect(localStorage.getItem(LAST_DEVICE_KEY)).toBe(JSON.stringify(record));
    const probes = host.calls.slice(callsBefore).filter((c) => c.command === 'probe_printer_connection');
    expect(probes.map((c) => c.args.target)).toEqual([
      { type: 'tcp', ip: '10.0.0.5', port: 9100 },
      { type: 'tcp', ip: '10.0.0.5', port: 9100 },
    ]);
  });

  it('names a network printer as asked and answers false when unreachable', async () => {
    host.answer('probe_printer_connection', {
      reachable: false,
      jobCount: 0,
      statusText: 'TCP Connection Failed',
      error: 'refused',
    });
    const { store } = load();
    expect(await store.getState().addTcpPrinter('10.0.0.6', 9200, '  Shelf ')).toBe(false);
    expect(store.getState().connectedDevice).toMatchObject({ id: 'tcp-10.0.0.6-9200', name: 'Shelf' });
  });

  it.each([70000, 0, -2, 9100.5, 1e30, Number.NaN])(
    'refuses the port %s: nothing is listed, kept or probed',
    async (port) => {
      const { store } = load();
      expect(await store.getState().addTcpPrinter('10.0.0.6', port)).toBeNull();
      expect([store.getState().discoveredDevices, store.getState().connectedDevice]).toEqual([[], null]);
      expect(store.getState().lastError).toBe(
        `"${port}" is not a port: a port is a whole number from 1 to 65535. The network printer was not added.`,
      );
      expect(localStorage.getItem(LAST_DEVICE_KEY)).toBeNull();
      expect(host.commands()).toEqual([]);
    },
  );

  it.each(['localhost', 'printer.local', '10.0.0', '[::1]:9100'])(
    'refuses the address %j, which is no IP address: nothing is listed, kept or probed',
    async (ip) => {
      const { store } = load();
      expect(await store.getState().addTcpPrinter(ip, 9100)).toBeNull();
      expect([store.getState().discoveredDevices, store.getState().connectedDevice]).toEqual([[], null]);
      expect(store.getState().lastError).toBe(
        `"${ip}" is not an IP address: a network printer is reached by its numbers, such as 192.168.1.100 or fe80::1. ` +
          'The network printer was not added.',
      );
      expect(localStorage.getItem(LAST_DEVICE_KEY)).toBeNull();
      expect(host.commands()).toEqual([]);
    },
  );

  it('adds an IPv6 address as typed, probes it as typed and names it in brackets', async () => {
    const { store } = load();
    expect(await store.getState().addTcpPrinter(' ::1 ', 43277)).toBe(true);
    expect(store.getState().connectedDevice).toMatchObject({
      id: 'tcp-::1-43277',
      name: 'Network Printer ([::1]:43277)',
      ip: '::1',
      port: 43277,
    });
    const probe = host.calls.find((c) => c.command === 'probe_printer_connection')!;
    expect(probe.args.target).toEqual({ type: 'tcp', ip: '::1', port: 43277 });
  });

  it('keeps a network printer and the parts of other stores in one write', async () => {
    const { store, settings } = load();
    const part = settings.getState().settingsChange({ networkPrinterIp: '10.0.0.6', networkPrinterPort: 9200 });
    expect(await store.getState().addTcpPrinter('10.0.0.6', 9200, undefined, [part])).toBe(true);
    expect(settings.getState()).toMatchObject({ networkPrinterIp: '10.0.0.6', networkPrinterPort: 9200 });
    expect(JSON.parse(localStorage.getItem('zumeli_desktop_app_settings')!)).toMatchObject({
      networkPrinterIp: '10.0.0.6',
      networkPrinterPort: 9200,
    });
    expect(store.getState().connectedDevice?.id).toBe('tcp-10.0.0.6-9200');
  });

  it('keeps the probe answer, or a failure record, and clears the busy flag', async () => {
    const { store } = loadConnectedTo(QUEUE);
    host.answer('probe_printer_connection', () => {
      expect(store.getState().isProbing).toBe(true);
      return REACHABLE;
    });
    expect(await store.getState().probeDevice()).toEqual(REACHABLE);
    expect(store.getState().diagnostic).toEqual(REACHABLE);
    host.fail('probe_printer_connection', 'Invalid address: invalid socket address syntax');
    const failed = {
      reachable: false,
      jobCount: 0,
      statusText: 'Health check failed',
      error: 'Invalid address: invalid socket address syntax',
    };
    expect(await store.getState().probeDevice()).toEqual(failed);
    expect(store.getState()).toMatchObject({ diagnostic: failed, isProbing: false });
  });

  it('answers null without a device and calls nothing', async () => {
    const { store } = load();
    expect(await store.getState().probeDevice()).toBeNull();
    expect(host.calls).toEqual([]);
  });

  it('connecting clears the diagnostic and lists the queue of a CUPS printer', async () => {
    const jobs = [{ id: 1, document_name: 'Job Desk-4', status: 'Queued in CUPS', pages: 1 }];
    host.answer('get_printer_queue', jobs);
    const { store } = load();
    store.setState({ diagnostic: REACHABLE, lastError: 'old' });
    store.getState().connectToDevice(QUEUE);
    expect(store.getState()).toMatchObject({ diagnostic: null, lastError: null });
    await settle();
    expect(store.getState().activeQueueJobs).toEqual(jobs);
    expect(host.calls.find((c) => c.command === 'get_printer_queue')!.args).toEqual({ printerName: 'Desk' });
  });

  it('keeps the listed queue when a later listing fails', async () => {
    const jobs = [{ id: 1, document_name: 'Job Desk-4', status: 'Queued in CUPS', pages: 1 }];
    host.answer('get_printer_queue', jobs);
    const { store } = loadConnectedTo(QUEUE);
    expect(await store.getState().fetchQueue()).toEqual(jobs);
    host.fail('get_printer_queue', 'gone');
    expect(await store.getState().fetchQueue('Other')).toEqual([]);
    expect(store.getState().activeQueueJobs).toEqual(jobs);
  });
});

describe('printer actions', () => {
  it.each([
    ['testPrint', 'No printer selected. Please select a port or printer first.'],
    ['feedLabel', 'No printer selected.'],
    ['printDocument', 'No printer connected. Select a printer from the dashboard.'],
    ['printRawBase64', 'No printer connected.'],
  ] as const)('%s without a device sets "%s" and calls nothing', async (action, message) => {
    const { store, history } = load();
    await (store.getState()[action] as (arg?: unknown) => Promise<void>)(DOCUMENT);
    expect(store.getState().lastError).toBe(message);
    expect(host.calls).toEqual([]);
    expect(history.getState().jobs).toHaveLength(2);
  });

  it.each([
    ['testPrint', 'test_print', 'Test label sent successfully to Desk!', 'Test print failed: lp: Error'],
    ['feedLabel', 'feed_label', 'Fed 1 label / calibrated gap sensor on Desk', 'Feed failed: lp: Error'],
  ] as const)('%s reports success and failure while holding isPrinting', async (action, command, success, failure) => {
    const { store } = loadConnectedTo(QUEUE);
    const seen: boolean[] = [];
    host.answer(command, () => {
      seen.push(store.getState().isPrinting);
      return null;
    });
    store.setState({ lastError: 'old', lastSuccessMessage: 'old' });
    await store.getState()[action]();
    expect(store.getState()).toMatchObject({ isPrinting: false, lastError: null, lastSuccessMessage: success });
    host.fail(command, 'lp: Error');
    await store.getState()[action]();
    expect(store.getState()).toMatchObject({ isPrinting: false, lastError: failure, lastSuccessMessage: null });
    expect(seen).toEqual([true]);
    expect(host.calls.at(-1)!.args).toEqual({ target: { type: 'spooler', printerName: 'Desk' } });
  });

  it('clears a queue, tells so and scans again', async () => {
    host.answer('clear_printer_jobs', null);
    host.answer('list_printer_devices', [QUEUE]);
    const { store } = loadConnectedTo(QUEUE);
    await store.getState().clearPrinterQueue();
    expect(host.commands()).toEqual(['clear_printer_jobs', 'list_printer_devices']);
    expect(host.calls[0].args).toEqual({ printerName: 'Desk' });
    expect(store.getState().lastSuccessMessage).toBe('Cleared all stuck print jobs for Desk');
  });

  it('scans again after a failed clear too, since the cancel may have taken the jobs, and keeps the error', async () => {
    const stuck = { ...QUEUE, jobCount: 2, status: 'stuck' };
    host.fail('clear_printer_jobs', 'CUPS cancel returned error: lost the scheduler\n');
    host.answer('list_printer_devices', [{ ...QUEUE, jobCount: 0, status: 'ready' }]);
    const { store } = loadConnectedTo(stuck);
    store.setState({ discoveredDevices: [stuck], lastSuccessMessage: 'earlier' });
    await store.getState().clearPrinterQueue();
    expect(host.commands()).toEqual(['clear_printer_jobs', 'list_printer_devices']);
    expect(store.getState()).toMatchObject({
      lastError: 'Failed to clear print queue: CUPS cancel returned error: lost the scheduler\n',
      lastSuccessMessage: 'earlier',
      connectedDevice: { jobCount: 0, status: 'ready' },
      discoveredDevices: [{ jobCount: 0, status: 'ready' }],
    });
  });

  it('sends raw Base64 data as byte numbers', async () => {
    host.answer('print_raw', null);
    const { store } = loadConnectedTo(QUEUE);
    store.setState({ lastSuccessMessage: 'kept' });
    await store.getState().printRawBase64('AAEC/w==');
    expect(host.calls[0].args).toEqual({ target: { type: 'spooler', printerName: 'Desk' }, data: [0, 1, 2, 255] });
    expect(store.getState()).toMatchObject({ isPrinting: false, lastSuccessMessage: 'Print job delivered to Desk!' });
  });

  it('refuses text that is not Base64 without calling the host', async () => {
    const { store } = loadConnectedTo(QUEUE);
    await store.getState().printRawBase64('not base64!');
    expect(store.getState().lastError).toBe('Print failed: The data is not valid Base64 text');
    expect(host.calls).toEqual([]);
  });

  it.each([
    ['openBluetoothSettings', 'open_bluetooth_settings', null, 'Failed to open Bluetooth settings: no pane'],
    [
      'installPrinterDriver',
      'install_printer_driver',
      'Driver installer launched! Please follow the prompts to complete installation, then reconnect your printer.',
      'Failed to launch installer: no pane',
    ],
  ] as const)('%s calls the host and reports its failure', async (action, command, success, failure) => {
    host.answer(command, null);
    const { store } = load();
    await store.getState()[action]();
    expect(host.commands()).toEqual([command]);
    expect(store.getState().lastSuccessMessage).toBe(success);
    host.fail(command, 'no pane');
    await store.getState()[action]();
    expect(store.getState().lastError).toBe(failure);
  });

  it('clears its messages', async () => {
    const { store } = load();
    store.setState({ lastError: 'e', lastSuccessMessage: 's' });
    store.getState().clearError();
    store.getState().clearSuccessMessage();
    expect(store.getState()).toMatchObject({ lastError: null, lastSuccessMessage: null });
  });
});

describe('printDocument', () => {
  const chimes: number[] = [];

  beforeEach(() => {
    chimes.length = 0;
    // Counts the chimes: each one is a new audio context.
    class CountingAudioContext {
      currentTime = 0;
      destination = {};
      constructor() {
        chimes.push(1);
      }
      createOscillator() {
        return { type: '', frequency: { setValueAtTime() {} }, connect() {}, start() {}, stop() {} };
      }
      createGain() {
        return { gain: { setValueAtTime() {}, exponentialRampToValueAtTime() {} }, connect() {} };
      }
    }
    vi.stubGlobal('AudioContext', CountingAudioContext);
  });

  it('sends the document, chimes and records a success', async () => {
    const { store, history } = loadConnectedTo(QUEUE);
    host.answer('print_document', () => {
      expect(store.getState().isPrinting).toBe(true);
      return null;
    });
    await store.getState().printDocument(DOCUMENT, { density: 8 });
    expect(host.calls[0].args).toEqual({
      target: { type: 'spooler', printerName: 'Desk' },
      document: DOCUMENT,
      options: { density: 8 },
    });
    expect(store.getState()).toMatchObject({ isPrinting: false, lastSuccessMessage: 'Printed successfully to Desk!' });
    expect(chimes).toHaveLength(1);
    const [entry] = history.getState().jobs;
    expect(entry).toEqual({
      id: expect.any(String),
      timestamp: expect.any(String),
      title: '58×40mm Label',
      printerName: 'Desk',
      printerType: 'spooler',
      copies: 1,
      size: { width: 58, height: 40, name: '' },
      elementsCount: 1,
      status: 'success',
      document: DOCUMENT,
    });
    expect(JSON.parse(localStorage.getItem('zumeli_print_job_history')!)[0].status).toBe('success');
  });

  it('sends null options when none are given and stays silent with sound off', async () => {
    host.answer('print_document', null);
    const { store, settings, history } = loadConnectedTo(QUEUE);
    settings.getState().updateSettings({ soundFeedback: false });
    const named = { ...DOCUMENT, size: { name: 'Shelf tag', width: 40, height: 30 } };
    await store.getState().printDocument(named, { copies: 4 });
    await store.getState().printDocument(named);
    expect(host.calls.map((c) => c.args.options)).toEqual([{ copies: 4 }, null]);
    expect(chimes).toHaveLength(0);
    expect(
      history
        .getState()
        .jobs.slice(0, 2)
        .map((j) => [j.title, j.copies]),
    ).toEqual([
      ['Shelf tag', 1],
      ['Shelf tag', 4],
    ]);
  });

  it('records a failure with its text and rejects with it', async () => {
    host.fail('print_document', 'Failed to connect to TCP printer: refused');
    const { store, history } = loadConnectedTo(QUEUE);
    await expect(store.getState().printDocument(DOCUMENT, { copies: 0 })).rejects.toBe(
      'Failed to connect to TCP printer: refused',
    );
    expect(store.getState()).toMatchObject({
      isPrinting: false,
      lastError: 'Print error: Failed to connect to TCP printer: refused',
      lastSuccessMessage: null,
    });
    expect(chimes).toHaveLength(0);
    expect(history.getState().jobs[0]).toMatchObject({
      status: 'failed',
      errorMessage: 'Failed to connect to TCP printer: refused',
      copies: 1,
      document: DOCUMENT,
    });
  });
});

describe('printDocument with a refusal check', () => {
  it('sends nothing while the check runs, then records its reason as a failed print and rejects with it', async () => {
    host.answer('print_document', null);
    const { store, history } = loadConnectedTo(QUEUE);
    let answer!: (reason: string | null) => void;
    const check = vi.fn(() => new Promise<string | null>((resolve) => (answer = resolve)));
    const printing = store.getState().printDocument(DOCUMENT, { copies: 2 }, check);
    expect(check).toHaveBeenCalledWith(DOCUMENT);
    expect(store.getState().isPrinting).toBe(true);
    answer('the EAN-13 barcode "ABC123" cannot be encoded');
    await expect(printing).rejects.toThrow('the EAN-13 barcode "ABC123" cannot be encoded');
    expect(host.calls.filter((c) => c.command === 'print_document')).toEqual([]);
    expect(store.getState()).toMatchObject({
      isPrinting: false,
      lastError: 'Print error: the EAN-13 barcode "ABC123" cannot be encoded',
    });
    expect(history.getState().jobs[0]).toMatchObject({
      status: 'failed',
      errorMessage: 'the EAN-13 barcode "ABC123" cannot be encoded',
      copies: 2,
    });
  });

  it('prints when the check finds nothing', async () => {
    host.answer('print_document', null);
    const { store, history } = loadConnectedTo(QUEUE);
    await store.getState().printDocument(DOCUMENT, undefined, async () => null);
    expect(host.calls.filter((c) => c.command === 'print_document')).toHaveLength(1);
    expect(history.getState().jobs[0]).toMatchObject({ status: 'success' });
  });
});

describe("the page's own stores", () => {
  it('print through the page printer store into the page history, as the page settings allow', async () => {
    host.answer('print_document', null);
    const audio = vi.fn();
    vi.stubGlobal('AudioContext', audio);
    useSettingsStore.getState().updateSettings({ soundFeedback: false });
    const before = useJobHistoryStore.getState().jobs.length;
    usePrinterStore.getState().connectToDevice(QUEUE);
    await usePrinterStore.getState().printDocument(DOCUMENT);
    expect(useJobHistoryStore.getState().jobs).toHaveLength(before + 1);
    expect(useJobHistoryStore.getState().jobs[0]).toMatchObject({ printerName: 'Desk', status: 'success' });
    expect(audio).not.toHaveBeenCalled();
  });
});
