import { act, cleanup, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PrinterDevice } from '../../stores/types';
import { deferred } from '../support/deferred';
import { IDLE_HOST_ANSWERS, installFakeHost, removeFakeHost, settle, type FakeHost } from '../support/fakeHost';
import { connectedAtLoad, device, renderAppAt } from '../shell/appUnderTest';
import { freshPageStores, type PageStores } from '../support/freshStores';

const current = await vi.hoisted(async () =>
  (await import('../support/forwardingStore')).routedStores<PageStores>(['printer', 'history', 'labels']),
);

let host: FakeHost;

const DESK = device('spooler-Desk', {
  name: 'Desk Label Printer',
  printerName: 'Desk',
  detail: 'USB001',
  isRecommended: true,
});
const NET = device('tcp-10.0.0.5-9100', {
  name: 'Network Printer',
  deviceType: 'tcp',
  printerName: null,
  jobCount: null,
  detail: 'TCP/IP Network Port 9100 • Raw Socket',
});
const BT = device('serial-bt', {
  name: 'BT Printer',
  deviceType: 'serial',
  portName: '/dev/rfcomm0',
  printerName: null,
  detail: 'Bluetooth SPP Link',
});

async function openPrinters() {
  current.stores = freshPageStores();
  return renderAppAt('/printers');
}

const hero = () => within(screen.getByRole('region', { name: 'Connected printer' }));
const heroButton = (name: string) => hero().getByRole('button', { name }) as HTMLButtonElement;
const rows = () => Array.from(document.querySelectorAll<HTMLElement>('main div[class*="_row_"]'));
const deviceHeading = () => screen.getByText(/^DETECTED PORTS & PRINTERS/).parentElement!.textContent;
const row = (name: string) => rows().find((r) => r.querySelector('span[class*="_name_"]')?.textContent === name)!;
const count = (command: string) => host.commands().filter((c) => c === command).length;
const banner = () => screen.queryByRole('status')?.textContent ?? null;

beforeEach(() => {
  localStorage.clear();
  host = installFakeHost({ ...IDLE_HOST_ANSWERS, list_printer_devices: [DESK, NET, BT] });
});

afterEach(() => {
  cleanup();
  removeFakeHost();
  vi.useRealTimers();
});

describe('PrintersPage: scanning and the device list', () => {
  it('scans once on opening and lists every device in store order, the connected one active', async () => {
    await openPrinters();
    expect(count('list_printer_devices')).toBe(1);
    expect(deviceHeading()).toBe('DETECTED PORTS & PRINTERS (3)Click any device to connect');
    expect(rows().map((r) => r.querySelector('span[class*="_name_"]')?.textContent)).toEqual([
      'Desk Label Printer',
      'Network Printer',
      'BT Printer',
    ]);
    // The scan connected the recommended printer by itself.
    expect(within(row('Desk Label Printer')).getByText('Active')).toBeTruthy();
    expect(within(row('Desk Label Printer')).getByText('Recommended')).toBeTruthy();
    expect(within(row('Desk Label Printer')).getByRole('button').textContent).toBe('Connected');
    expect(within(row('Network Printer')).queryByText('Active')).toBeNull();
    expect(within(row('Network Printer')).getByRole('button').textContent).toBe('Select');
  });

  it('while scanning "Rescan Devices" reads "Scanning Ports…" and is disabled; a second click starts no scan', async () => {
    const scan = deferred<PrinterDevice[]>();
    host.answer('list_printer_devices', () => scan.promise);
    await openPrinters();
    const rescan = screen.getByRole('button', { name: 'Scanning Ports…' }) as HTMLButtonElement;
    expect(rescan.disabled).toBe(true);
    await userEvent.setup().click(rescan);
    expect(count('list_printer_devices')).toBe(1);
    await act(async () => scan.resolve([DESK]));
    await userEvent.setup().click(screen.getByRole('button', { name: 'Rescan Devices' }));
    await act(settle);
    expect(count('list_printer_devices')).toBe(2);
  });

  it('a scan that finds nothing shows 0, no rows, and the store\'s error, which "✕" closes', async () => {
    host.answer('list_printer_devices', []);
    await openPrinters();
    expect(deviceHeading()).toBe('DETECTED PORTS & PRINTERS (0)Click any device to connect');
    expect(rows()).toEqual([]);
    const error = screen.getByRole('alert');
    expect(error.textContent).toContain('No printer or COM ports found. Make sure Bluetooth or USB is active.');
    await userEvent.setup().click(within(error).getByRole('button'));
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it.each([
    ['the row', (name: string) => row(name)],
    ['its Select button', (name: string) => within(row(name)).getByRole('button', { name: 'Select' })],
  ])('clicking %s connects once and says so', async (_, target) => {
    connectedAtLoad(DESK);
    await openPrinters();
    const connect = vi.spyOn(current.stores.printer.getState(), 'connectToDevice');
    await userEvent.setup().click(target('Network Printer'));
    await act(settle);
    expect(connect).toHaveBeenCalledTimes(1);
    expect(connect).toHaveBeenCalledWith(NET);
    expect(within(row('Network Printer')).getByText('Active')).toBeTruthy();
    expect(banner()).toContain('Connected to Network Printer');
  });

  it.each([
    ['spooler', DESK, 'lucide-printer', 'Direct Driver', true],
    ['tcp', NET, 'lucide-wifi', 'TCP Socket', false],
    ['serial', BT, 'lucide-bluetooth', 'Bluetooth (9600 baud)', false],
  ])('a "%s" device: icon, pill, and "Clear Queue" only for a spooler', async (_, record, icon, pill, clearQueue) => {
    connectedAtLoad(record);
    await openPrinters();
    const card = screen.getByRole('region', { name: 'Connected printer' });
    expect(card.querySelector('svg')?.classList).toContain(icon);
    expect(hero().getByText(pill)).toBeTruthy();
    expect(hero().getByText(`${record.detail} • Ready for thermal printing`)).toBeTruthy();
    expect(hero().queryByRole('button', { name: 'Clear Queue' }) !== null).toBe(clearQueue);
    expect(row(record.name).querySelector('svg')?.classList).toContain(icon);
  });
});

describe('PrintersPage: hardware actions', () => {
  it('while printing "Test Label" reads "Sending…" and both printer buttons are disabled', async () => {
    connectedAtLoad(DESK);
    const print = deferred<null>();
    host.answer('test_print', () => print.promise);
    await openPrinters();
    await userEvent.setup().click(heroButton('Test Label'));
    expect(heroButton('Sending…').disabled).toBe(true);
    expect(heroButton('Calibrate Sensor').disabled).toBe(true);
    await act(async () => print.resolve(null));
    expect(heroButton('Test Label').disabled).toBe(false);
    expect(banner()).toContain('Test label sent successfully to Desk Label Printer!');
  });

  it('"Clear Queue" clears the connected queue and rescans', async () => {
    connectedAtLoad(DESK);
    host.answer('clear_printer_jobs', null);
    await openPrinters();
    await userEvent.setup().click(heroButton('Clear Queue'));
    await act(settle);
    expect(host.calls.find((c) => c.command === 'clear_printer_jobs')?.args).toEqual({ printerName: 'Desk' });
    expect(count('list_printer_devices')).toBe(2);
  });

  it('"Disconnect" empties the hero, drops the Active badge and says "Disconnected printer."', async () => {
    connectedAtLoad(DESK);
    await openPrinters();
    await userEvent.setup().click(heroButton('Disconnect'));
    expect(hero().getByText('No Printer Connected')).toBeTruthy();
    expect(hero().getByText('Connect a thermal label printer via USB, Bluetooth, or Network IP.')).toBeTruthy();
    expect(screen.queryByText('Active')).toBeNull();
    expect(banner()).toContain('Disconnected printer.');
  });

  it('a store success message shows in place of the local one; "✕" closes only the store\'s', async () => {
    connectedAtLoad(DESK);
    await openPrinters();
    act(() => current.stores.printer.setState({ lastSuccessMessage: 'Cleared all stuck print jobs for Desk' }));
    const user = userEvent.setup();
    await user.click(heroButton('Disconnect'));
    expect(banner()).toContain('Cleared all stuck print jobs for Desk');
    await user.click(within(screen.getByRole('status')).getByRole('button'));
    expect(current.stores.printer.getState().lastSuccessMessage).toBeNull();
    expect(banner()).toContain('Disconnected printer.');
    await user.click(within(screen.getByRole('status')).getByRole('button'));
    expect(banner()).toContain('Disconnected printer.');
  });

  // The host set out to cancel the jobs of a stuck label queue it chose, answers the record from
  // before and which of the jobs went; a new scan shows what waits now.
  const stuckDesk = (jobCount: number) => ({ ...DESK, isLikelyPrinter: true, jobCount });
  const told = (cancelled: string[], stillWaiting: string[]) => ({
    ...stuckDesk(2),
    jobsOnChoice: { queue: 'Desk', cancelled, stillWaiting, notKnown: [] },
  });
  const CANCELLED = ' 2 waiting jobs of the queue "Desk" were cancelled.';
  const SOME_CANCELLED = ' 1 waiting job of the queue "Desk" was cancelled; 1 could not be cancelled and still waits.';
  const hero1Click = () => heroButton('⚡ 1-Click Auto-Detect');
  const utility = () => screen.getByRole('button', { name: 'Run Auto-Detect' });
  it.each([
    ['the hero', DESK, DESK, hero1Click, 'Auto-connected to Desk Label Printer', ''],
    ['the utility card', DESK, DESK, utility, 'Auto-detected Desk Label Printer', ''],
    [
      'the hero, cancelling jobs',
      told(['Desk-1', 'Desk-2'], []),
      stuckDesk(0),
      hero1Click,
      'Auto-connected to Desk Label Printer.',
      CANCELLED,
    ],
    [
      'the utility card, cancelling jobs',
      told(['Desk-1', 'Desk-2'], []),
      stuckDesk(0),
      utility,
      'Auto-detected Desk Label Printer.',
      CANCELLED,
    ],
    [
      'the utility card, cancelling some jobs',
      told(['Desk-1'], ['Desk-2']),
      stuckDesk(1),
      utility,
      'Auto-detected Desk Label Printer.',
      SOME_CANCELLED,
    ],
  ])(
    'auto-detection from %s connects and words its own message',
    async (_, chosen, rescanned, button, local, cancelled) => {
      host.answer('list_printer_devices', []);
      host.answer('auto_detect_printer', () => {
        host.answer('list_printer_devices', [rescanned]);
        return chosen;
      });
      await openPrinters();
      const user = userEvent.setup();
      await user.click(button());
      await act(settle);
      expect(hero().getByText('Desk Label Printer')).toBeTruthy();
      // The store's own message shows while it is set; the screen's comes out once it is closed.
      expect(banner()).toBe(`⚡ Auto-connected to Desk Label Printer! Ready to print.${cancelled}✕`);
      await user.click(within(screen.getByRole('status')).getByRole('button'));
      expect(banner()).toBe(`${local}${cancelled}✕`);
    },
  );

  it("a failed auto-detection sets no local message; the store's error shows", async () => {
    host.answer('list_printer_devices', []);
    host.fail('auto_detect_printer', 'No printer devices found');
    await openPrinters();
    await userEvent.setup().click(heroButton('⚡ 1-Click Auto-Detect'));
    await act(settle);
    expect(screen.getByRole('alert').textContent).toContain('Auto-detect failed: No printer devices found');
    expect(banner()).toBeNull();
  });

  it('"Detecting…" disables both detection buttons while it runs', async () => {
    host.answer('list_printer_devices', []);
    const detect = deferred<PrinterDevice>();
    host.answer('auto_detect_printer', () => detect.promise);
    await openPrinters();
    await userEvent.setup().click(heroButton('⚡ 1-Click Auto-Detect'));
    expect(heroButton('Detecting…').disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Run Auto-Detect' }) as HTMLButtonElement).disabled).toBe(true);
    await act(async () => detect.resolve(DESK));
  });

  it.each([
    ['Open Bluetooth Settings', 'open_bluetooth_settings'],
    ['Run Driver Installer', 'install_printer_driver'],
  ])('"%s" calls %s', async (label, command) => {
    host.answer(command, null);
    await openPrinters();
    await userEvent.setup().click(screen.getByRole('button', { name: label }));
    await act(settle);
    expect(count(command)).toBe(1);
  });

  it('"Select / Add Printer" opens the connect dialog', async () => {
    await openPrinters();
    await userEvent.setup().click(screen.getByRole('button', { name: 'Select / Add Printer' }));
    expect(screen.getByRole('dialog', { name: 'Connect Thermal Printer' })).toBeTruthy();
  });
});

describe('PrintersPage: local messages', () => {
  it('each clears 3.5 s after it was set, whatever shows then', async () => {
    connectedAtLoad(DESK);
    await openPrinters();
    vi.useFakeTimers();
    const click = (element: HTMLElement) => act(async () => element.click());

    await click(row('Network Printer'));
    expect(banner()).toContain('Connected to Network Printer');
    await act(async () => vi.advanceTimersByTime(2000));
    await click(row('BT Printer'));
    expect(banner()).toContain('Connected to BT Printer');
    // The first message's timer runs out 1.5 s after the second was set, and takes it.
    await act(async () => vi.advanceTimersByTime(1499));
    expect(banner()).toContain('Connected to BT Printer');
    await act(async () => vi.advanceTimersByTime(1));
    expect(banner()).toBeNull();
  });
});
