import { act, cleanup, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PrinterDevice, ProbeResult, QueueJob } from '../../stores/types';
import { ConnectPrinterModal } from '../../printing/ConnectPrinterModal';
import { connectedAtLoad, device } from '../shell/appUnderTest';
import { deferred } from '../support/deferred';
import { installFakeHost, removeFakeHost, settle, type FakeHost } from '../support/fakeHost';
import { freshStores } from '../support/freshStores';

const current = await vi.hoisted(async () =>
  (await import('../support/forwardingStore')).routedStores<ReturnType<typeof freshStores>>(['printer']),
);

const BAUD_KEY = 'zumeli_printer_baud_rate';

const USB = device('Desk', { isRecommended: true });
const STUCK = device('Stuck', { jobCount: 2 });
const SERIAL = device('serial-COM4', {
  name: 'Bluetooth Printer',
  deviceType: 'serial',
  portName: 'COM4',
  printerName: null,
  jobCount: null,
});
const TCP = device('tcp-10.0.0.5-9100', {
  name: 'Net',
  deviceType: 'tcp',
  printerName: null,
  jobCount: null,
  ip: '10.0.0.5',
  port: 9100,
} as Partial<PrinterDevice>);
const PDF = device('PDF', { category: 'system' });
const UNLIKELY = device('Office', { isLikelyPrinter: false });

const READY: ProbeResult = { reachable: true, jobCount: 0, statusText: 'Queue Desk is idle', error: null };
const JOBS: QueueJob[] = [
  { id: 41, document_name: 'Zumeli Label Print', status: 'held', pages: 1 },
  { id: 42, document_name: 'Shipping', status: 'pending', pages: 1 },
];

let host: FakeHost;

/** A host answer that stays pending until the test lets it go. */
async function renderDialog(open = true) {
  current.stores = freshStores();
  const onClose = vi.fn();
  const view = render(<ConnectPrinterModal open={open} onClose={onClose} />);
  await act(settle);
  return { ...view, onClose, store: current.stores.printer };
}

function count(command: string) {
  return host.commands().filter((c) => c === command).length;
}

const button = (name: string | RegExp) => screen.getByRole('button', { name });

beforeEach(() => {
  localStorage.clear();
  host = installFakeHost({
    list_printer_devices: [],
    probe_printer_connection: READY,
    get_printer_queue: [],
    clear_printer_jobs: null,
  });
});

afterEach(() => {
  cleanup();
  removeFakeHost();
});

describe('ConnectPrinterModal: opening and the footer', () => {
  it('scans each time it is opened, not while closed', async () => {
    const { rerender, onClose } = await renderDialog(false);
    expect(count('list_printer_devices')).toBe(0);
    rerender(<ConnectPrinterModal open onClose={onClose} />);
    await act(settle);
    expect(count('list_printer_devices')).toBe(1);
    rerender(<ConnectPrinterModal open={false} onClose={onClose} />);
    rerender(<ConnectPrinterModal open onClose={onClose} />);
    await act(settle);
    expect(count('list_printer_devices')).toBe(2);
  });

  it('with nothing connected disables both footer buttons and shows no health card', async () => {
    await renderDialog();
    expect(button(/Print Test Label/)).toHaveProperty('disabled', true);
    expect(button(/Feed 1 Label/)).toHaveProperty('disabled', true);
    expect(screen.queryByLabelText('Live connection health')).toBeNull();
  });

  it('sends a test label and a feed to the connected device, and Done and Escape close', async () => {
    connectedAtLoad(USB);
    host.answer('test_print', null);
    host.answer('feed_label', null);
    const { onClose } = await renderDialog();
    const user = userEvent.setup();
    await user.click(button(/Print Test Label/));
    await user.click(button(/Feed 1 Label/));
    expect(host.calls.filter((c) => c.command === 'test_print' || c.command === 'feed_label')).toEqual([
      { command: 'test_print', args: { target: { type: 'spooler', printerName: 'Desk' } } },
      { command: 'feed_label', args: { target: { type: 'spooler', printerName: 'Desk' } } },
    ]);
    expect(button(/Feed 1 Label/).getAttribute('title')).toBe('Feed one label to calibrate gap sensor');
    await user.click(button('Done'));
    await user.keyboard('{Escape}');
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it('shows "Printing…" and disables both while a print runs', async () => {
    connectedAtLoad(USB);
    const pending = deferred<null>();
    host.answer('test_print', () => pending.promise);
    await renderDialog();
    await userEvent.setup().click(button(/Print Test Label/));
    expect(button(/Printing…/)).toHaveProperty('disabled', true);
    expect(button(/Feed 1 Label/)).toHaveProperty('disabled', true);
    await act(async () => pending.resolve(null));
    expect(button(/Print Test Label/)).toHaveProperty('disabled', false);
  });

  it('auto-detect reads "Detecting…" and is disabled until the host answers', async () => {
    const pending = deferred<PrinterDevice>();
    host.answer('auto_detect_printer', () => pending.promise);
    const { store } = await renderDialog();
    await userEvent.setup().click(button(/Auto-Detect & Connect/));
    expect(button(/Detecting…/)).toHaveProperty('disabled', true);
    await act(async () => pending.resolve(USB));
    expect(button(/Auto-Detect & Connect/)).toHaveProperty('disabled', false);
    expect(store.getState().connectedDevice?.id).toBe('Desk');
  });

  const autoDetected = () => screen.queryByRole('status')?.textContent ?? null;
  // A label queue the host chose with two waiting jobs, and what it tells of them.
  const shelf = (jobCount: number) => device('Shelf', { printerName: 'Shelf_Q', isRecommended: true, jobCount });
  const shelfTold = (cancelled: string[], stillWaiting: string[], notKnown: string[] = []) =>
    ({ ...shelf(2), jobsOnChoice: { queue: 'Shelf_Q', cancelled, stillWaiting, notKnown } }) as PrinterDevice;
  it.each<[string, PrinterDevice, PrinterDevice[], string]>([
    ['a printer with nothing waiting', USB, [], 'Auto-connected to Desk'],
    [
      'a label queue whose jobs it cancelled',
      shelfTold(['Shelf_Q-1', 'Shelf_Q-2'], []),
      [shelf(0)],
      'Auto-connected to Shelf. 2 waiting jobs of the queue "Shelf_Q" were cancelled.',
    ],
    [
      'a label queue whose jobs it could not cancel',
      shelfTold([], ['Shelf_Q-1', 'Shelf_Q-2']),
      [shelf(2)],
      'Auto-connected to Shelf. 2 waiting jobs of the queue "Shelf_Q" could not be cancelled and still wait.',
    ],
    [
      'a label queue that could not be listed afterwards',
      shelfTold([], [], ['Shelf_Q-1', 'Shelf_Q-2']),
      [shelf(0)],
      'Auto-connected to Shelf. Whether 2 waiting jobs of the queue "Shelf_Q" were cancelled is not known, as the queue could not be listed.',
    ],
  ])('auto-detect tells in the dialog what it chose: %s', async (_case, chosen, rescanned, told) => {
    host.answer('auto_detect_printer', () => {
      host.answer('list_printer_devices', rescanned);
      return chosen;
    });
    const { rerender } = await renderDialog();
    expect(autoDetected()).toBeNull();
    await userEvent.setup().click(button(/Auto-Detect & Connect/));
    await act(settle);
    expect(autoDetected()).toBe(told);
    // a new opening starts without it
    rerender(<ConnectPrinterModal open={false} onClose={() => {}} />);
    rerender(<ConnectPrinterModal open onClose={() => {}} />);
    await act(settle);
    expect(autoDetected()).toBeNull();
  });

  it('auto-detect that finds nothing tells nothing in the dialog', async () => {
    host.fail('auto_detect_printer', 'No printer found. Please connect USB cable or turn on Bluetooth.');
    await renderDialog();
    await userEvent.setup().click(button(/Auto-Detect & Connect/));
    await act(settle);
    expect(autoDetected()).toBeNull();
  });
});

describe('ConnectPrinterModal: device lists', () => {
  it.each([
    [[], '0 connections detected'],
    [[USB], '1 connection detected'],
    [[USB, PDF, UNLIKELY], '3 connections detected'],
  ])('counts both lists together: %#', async (devices, text) => {
    host.answer('list_printer_devices', devices);
    await renderDialog();
    expect(screen.getByText(text)).toBeTruthy();
  });

  it('puts system and unlikely printers behind the fold and shows the driver hint for an empty thermal list', async () => {
    host.answer('list_printer_devices', [PDF, UNLIKELY]);
    host.answer('install_printer_driver', null);
    const { store } = await renderDialog();
    const user = userEvent.setup();
    expect(screen.getByText('No thermal label printers detected.')).toBeTruthy();
    await user.click(button(/Install Printer Driver/));
    expect(host.commands()).toContain('install_printer_driver');

    const fold = button('Show 2 other system printer(s) (PDF, OneNote, etc.)');
    expect(document.querySelector('[data-list="other"]')).toBeNull();
    await user.click(fold);
    const others = document.querySelector<HTMLElement>('[data-list="other"]')!;
    expect(within(others).getAllByRole('button', { name: 'Select' })).toHaveLength(1); // the scan connected PDF
    expect(within(others).queryByText('USB Driver')).toBeNull();
    await user.click(within(others).getByText('Office'));
    expect(store.getState().connectedDevice?.id).toBe('Office');
    await user.click(button('Hide other system printers'));
    expect(document.querySelector('[data-list="other"]')).toBeNull();
  });

  it('shows nothing in an empty thermal list while a scan runs', async () => {
    host.answer('list_printer_devices', () => new Promise(() => {}));
    await renderDialog();
    expect(screen.queryByText('No thermal label printers detected.')).toBeNull();
    expect(button(/Scanning…/)).toHaveProperty('disabled', true);
    expect(button(/Auto-Detect/)).toHaveProperty('disabled', true);
  });

  it.each([
    ['spooler', USB, 'lucide-cable', 'USB Driver'],
    ['tcp', TCP, 'lucide-wifi', 'TCP Socket'],
    ['serial', SERIAL, 'lucide-bluetooth', 'Bluetooth SPP'],
  ])('marks a %s record with its icon and badge', async (_kind, record, iconClass, badge) => {
    host.answer('list_printer_devices', [record]);
    await renderDialog();
    const card = document.querySelector<HTMLElement>(`[data-device-id="${record.id}"]`)!;
    expect(card.querySelector('span svg')?.getAttribute('class')).toContain(iconClass);
    expect(within(card).getByText(badge)).toBeTruthy();
  });

  it('lists a network record first with the TCP badge, and shows it no serial row and no queue box', async () => {
    host.answer('list_printer_devices', [USB]);
    host.answer('probe_printer_connection', { reachable: true, jobCount: 3, statusText: 'x', error: null });
    const { store } = await renderDialog();
    await act(async () => {
      await store.getState().addTcpPrinter(' 10.0.0.5 ');
    });
    const cards = document.querySelectorAll('[data-list="thermal"] [data-device-id]');
    expect(Array.from(cards, (c) => c.getAttribute('data-device-id'))).toEqual(['tcp-10.0.0.5-9100', 'Desk']);
    expect(within(cards[0] as HTMLElement).getByText('Selected')).toBeTruthy();
    expect(within(cards[0] as HTMLElement).getByText('Recommended')).toBeTruthy();
    expect(screen.queryByText(/Baud Rate:/)).toBeNull();
    expect(screen.queryByText(/Stuck Print Queue/)).toBeNull();
  });

  it('badges stuck jobs; Clear Queue clears that queue without connecting it; Select only connects', async () => {
    host.answer('list_printer_devices', [USB, STUCK]);
    const { store } = await renderDialog();
    const user = userEvent.setup();
    const stuck = document.querySelector<HTMLElement>('[data-device-id="Stuck"]')!;
    expect(within(stuck).getByText('2 stuck job(s)')).toBeTruthy();
    expect(
      within(document.querySelector<HTMLElement>('[data-device-id="Desk"]')!).queryByText(/Clear Queue/),
    ).toBeNull();

    host.calls.length = 0;
    await user.click(within(stuck).getByRole('button', { name: /Clear Queue/ }));
    await act(settle);
    expect(store.getState().connectedDevice?.id).toBe('Desk');
    // clear that queue, rescan, then check the connected device again
    expect(host.calls).toEqual([
      { command: 'clear_printer_jobs', args: { printerName: 'Stuck' } },
      { command: 'list_printer_devices', args: {} },
      { command: 'probe_printer_connection', args: { target: { type: 'spooler', printerName: 'Desk' } } },
      { command: 'get_printer_queue', args: { printerName: 'Desk' } },
    ]);

    host.calls.length = 0;
    await user.click(within(stuck).getByRole('button', { name: 'Select' }));
    expect(store.getState().connectedDevice?.id).toBe('Stuck');
    expect(host.commands()).not.toContain('clear_printer_jobs');
  });

  it('connects a card pressed anywhere, and marks only the connected one as selected', async () => {
    host.answer('list_printer_devices', [USB, STUCK]);
    const { store } = await renderDialog();
    await userEvent.setup().click(screen.getByText('Stuck detail'));
    expect(store.getState().connectedDevice?.id).toBe('Stuck');
    expect(screen.getAllByText('Selected')).toHaveLength(1);
    expect(document.querySelector('[aria-current="true"]')?.getAttribute('data-device-id')).toBe('Stuck');
  });
});

describe('ConnectPrinterModal: health card', () => {
  const pill = () => document.querySelector<HTMLElement>('[data-tone]')!;

  it.each([
    ['ready', READY, 'ready', 'Ready to Print', 'Queue Desk is idle'],
    [
      'reachable, no job count',
      { reachable: true, statusText: '', error: null },
      'ready',
      'Ready to Print',
      'Connection verified. Device is ready for print commands.',
    ],
    [
      'stuck',
      { reachable: true, jobCount: 3, statusText: '3 jobs', error: null },
      'stuck',
      '3 Stuck in Spooler',
      '3 jobs',
    ],
    [
      'unreachable with jobs',
      { reachable: false, jobCount: 2, statusText: 'down', error: null },
      'stuck',
      'Device Offline / Unreachable',
      'down',
    ],
    [
      'failed',
      {
        reachable: false,
        jobCount: 0,
        statusText: 'Health check failed',
        error: 'lpstat: Invalid destination name in list "Desk".',
      },
      'offline',
      'Device Offline / Unreachable',
      'Notice: lpstat: Invalid destination name in list "Desk".',
    ],
  ])('%s: pill and message', async (_name, probe, tone, pillText, message) => {
    connectedAtLoad(USB);
    host.answer('probe_printer_connection', probe);
    await renderDialog();
    expect(pill().dataset.tone).toBe(tone);
    expect(pill().textContent).toBe(pillText);
    const health = screen.getByLabelText('Live connection health');
    expect(within(health).getByText('Live Connection Health: Desk')).toBeTruthy();
    expect(health.textContent).toContain(message);
  });

  it('reads "Testing…" in the offline colours right after connecting, before the probe answers', async () => {
    host.answer('list_printer_devices', [USB]);
    host.answer('probe_printer_connection', () => new Promise(() => {}));
    await renderDialog();
    expect(pill().dataset.tone).toBe('offline');
    expect(pill().textContent).toBe('Testing…');
    expect(screen.getByText('Connection verified. Device is ready for print commands.')).toBeTruthy();
  });

  it('lists a stuck spooler queue and flushes it: clear, rescan, probe, list again', async () => {
    connectedAtLoad(USB);
    host.answer('probe_printer_connection', { reachable: true, jobCount: 3, statusText: '', error: null });
    host.answer('get_printer_queue', JOBS);
    const clearing = deferred<null>();
    host.answer('clear_printer_jobs', () => clearing.promise);
    await renderDialog();
    expect(screen.getByText('⚠️ Stuck Print Queue (3 jobs blocking printer)')).toBeTruthy();
    const rows = screen.getAllByRole('listitem').map((row) => Array.from(row.children, (c) => c.textContent));
    expect(rows).toEqual([
      ['Job #41: Zumeli Label Print', 'held'],
      ['Job #42: Shipping', 'pending'],
    ]);

    host.calls.length = 0;
    host.answer('list_printer_devices', [USB]);
    await userEvent.setup().click(button(/Flush All Stuck Jobs/));
    expect(button(/Flush All Stuck Jobs/)).toHaveProperty('disabled', true);
    await act(async () => clearing.resolve(null));
    await act(settle);
    expect(host.commands()).toEqual([
      'clear_printer_jobs',
      'list_printer_devices',
      'probe_printer_connection',
      'get_printer_queue',
    ]);
    expect(host.calls[0].args).toEqual({ printerName: 'Desk' });
    expect(button(/Flush All Stuck Jobs/)).toHaveProperty('disabled', false);
  });

  it('ends the clearing state even when the clear fails', async () => {
    host.answer('list_printer_devices', [USB, STUCK]);
    host.fail('clear_printer_jobs', 'cancel: Error - unknown destination "Stuck".');
    const { store } = await renderDialog();
    const stuck = document.querySelector<HTMLElement>('[data-device-id="Stuck"]')!;
    await userEvent.setup().click(within(stuck).getByRole('button', { name: /Clear Queue/ }));
    await act(settle);
    expect(within(stuck).getByRole('button', { name: /Clear Queue/ })).toHaveProperty('disabled', false);
    expect(store.getState().lastError).toBe(
      'Failed to clear print queue: cancel: Error - unknown destination "Stuck".',
    );
  });

  it('after a flush whose cancel took the jobs and then failed, shows the queue as it is, never stuck beside ready', async () => {
    // the host's view of the queue before and after the cancel took its jobs
    let cleared = false;
    const desk = (jobCount: number) => ({ ...USB, jobCount, status: jobCount > 0 ? 'stuck' : 'ready' });
    connectedAtLoad(desk(2));
    host.answer('list_printer_devices', () => [desk(cleared ? 0 : 2)]);
    host.answer('probe_printer_connection', () => ({ ...READY, jobCount: cleared ? 0 : 2 }));
    host.answer('get_printer_queue', () => (cleared ? [] : JOBS));
    host.answer('clear_printer_jobs', () => {
      cleared = true;
      throw 'CUPS cancel returned error: lost the scheduler\n';
    });
    const { store } = await renderDialog();
    const card = () => document.querySelector<HTMLElement>('[data-list="thermal"] [data-device-id="Desk"]')!;
    expect(card().textContent).toContain('2 stuck job(s)');
    expect(pill().textContent).toBe('2 Stuck in Spooler');

    await userEvent.setup().click(button(/Flush All Stuck Jobs/));
    await act(settle);
    expect(store.getState().lastError).toBe(
      'Failed to clear print queue: CUPS cancel returned error: lost the scheduler\n',
    );
    expect(pill().textContent).toBe('Ready to Print');
    expect(card().textContent).not.toContain('stuck job(s)');
    expect(screen.queryByText(/Stuck Print Queue/)).toBeNull();
  });

  it('offers five baud rates for a serial device; choosing one stores it and probes at that rate', async () => {
    connectedAtLoad(SERIAL);
    await renderDialog();
    const select = screen.getByRole('combobox', { name: /Baud Rate:/ }) as HTMLSelectElement;
    expect(Array.from(select.options, (o) => o.textContent)).toEqual([
      '9600 baud (Default)',
      '19200 baud ',
      '38400 baud ',
      '57600 baud ',
      '115200 baud ',
    ]);
    expect(select.value).toBe('9600');
    host.calls.length = 0;
    await userEvent.setup().selectOptions(select, '115200');
    await act(settle);
    expect(localStorage.getItem(BAUD_KEY)).toBe('115200');
    expect(select.value).toBe('115200');
    expect(host.calls).toEqual([
      { command: 'probe_printer_connection', args: { target: { type: 'serial', portName: 'COM4', baudRate: 115200 } } },
    ]);
  });

  it('re-tests a serial connection on request, and not while a probe runs', async () => {
    connectedAtLoad(SERIAL);
    const probe = deferred<ProbeResult>();
    await renderDialog();
    host.answer('probe_printer_connection', () => probe.promise);
    const retest = button(/Re-Test Connection/);
    await userEvent.setup().click(retest);
    expect(retest).toHaveProperty('disabled', true);
    await act(async () => probe.resolve(READY));
    expect(retest).toHaveProperty('disabled', false);
  });
});

describe('ConnectPrinterModal: probing the connected device', () => {
  it('probes at mount and after each change of device, open or closed, but not for a fresh copy of the same one', async () => {
    connectedAtLoad(USB);
    const { store } = await renderDialog(false);
    expect(host.calls).toEqual([
      { command: 'probe_printer_connection', args: { target: { type: 'spooler', printerName: 'Desk' } } },
      { command: 'get_printer_queue', args: { printerName: 'Desk' } },
    ]);

    host.calls.length = 0;
    act(() => store.getState().connectToDevice(SERIAL));
    await act(settle);
    // the store's own probe, then this dialog's
    expect(count('probe_printer_connection')).toBe(2);
    expect(count('get_printer_queue')).toBe(0);

    host.calls.length = 0;
    act(() => store.setState({ connectedDevice: { ...SERIAL, status: 'busy' } }));
    await act(settle);
    expect(host.calls).toEqual([]);
  });

  it('keeps its fold and clearing state across openings', async () => {
    host.answer('list_printer_devices', [USB, PDF]);
    const { rerender, onClose } = await renderDialog();
    await userEvent.setup().click(button(/Show 1 other/));
    rerender(<ConnectPrinterModal open={false} onClose={onClose} />);
    rerender(<ConnectPrinterModal open onClose={onClose} />);
    await waitFor(() => expect(button('Hide other system printers')).toBeTruthy());
  });
});
