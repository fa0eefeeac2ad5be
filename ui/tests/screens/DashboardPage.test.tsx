import { act, cleanup, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { LABEL_TEMPLATES } from '../../model/labelTemplates';
import { getGreeting } from '../../screens/greeting';
import type { PrinterDevice } from '../../stores/types';
import { deferred } from '../support/deferred';
import { IDLE_HOST_ANSWERS, installFakeHost, removeFakeHost, settle, type FakeHost } from '../support/fakeHost';
import { connectedAtLoad, device, renderAppAt } from '../shell/appUnderTest';
import { freshPageStores, type PageStores } from '../support/freshStores';

const current = await vi.hoisted(async () =>
  (await import('../support/forwardingStore')).routedStores<PageStores>(['printer', 'history', 'labels', 'designer']),
);

let host: FakeHost;

async function openDashboard() {
  current.stores = freshPageStores();
  return renderAppAt('/');
}

const main = () => within(screen.getByRole('main'));
const statusCard = () => within(screen.getByRole('region', { name: 'Printer status' }));
const catalogNames = () =>
  Array.from(document.querySelectorAll('#catalog-section article h3'), (heading) => heading.textContent);
const count = (command: string) => host.commands().filter((c) => c === command).length;

beforeEach(() => {
  localStorage.clear();
  host = installFakeHost(IDLE_HOST_ANSWERS);
});

afterEach(() => {
  cleanup();
  removeFakeHost();
});

describe('getGreeting', () => {
  it.each([
    [0, 0, 'Good morning'],
    [11, 59, 'Good morning'],
    [12, 0, 'Good afternoon'],
    [17, 59, 'Good afternoon'],
    [18, 0, 'Good evening'],
    [23, 59, 'Good evening'],
  ])('at %i:%i local time: %s', (hours, minutes, greeting) => {
    expect(getGreeting(new Date(2026, 11, 15, hours, minutes))).toBe(greeting);
  });

  it('heads the screen with the greeting of the moment it renders', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 11, 15, 18, 0));
    try {
      await openDashboard();
      expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Good evening');
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('DashboardPage: the scan on opening', () => {
  const likely = device('likely', { name: 'Likely Printer' });
  const recommended = device('recommended', { name: 'Recommended Printer', isRecommended: true });
  const plain = device('plain', { name: 'Plain Port', isLikelyPrinter: false, category: 'other' });

  it.each([
    ['the first recommended record, even after a likely one', [plain, likely, recommended], 'Recommended Printer'],
    ['else the first likely printer', [plain, likely], 'Likely Printer'],
    ['else the first record', [plain, { ...plain, id: 'plain-2', name: 'Second Port' }], 'Plain Port'],
  ])('with nothing connected connects %s', async (_, devices, connected) => {
    host.answer('list_printer_devices', devices);
    await openDashboard();
    expect(count('list_printer_devices')).toBe(1);
    expect(statusCard().getByText(connected)).toBeTruthy();
  });

  it('keeps the printer connected from the last launch', async () => {
    connectedAtLoad(device('kept', { name: 'Kept Printer' }));
    host.answer('list_printer_devices', [recommended]);
    await openDashboard();
    expect(statusCard().getByText('Kept Printer')).toBeTruthy();
  });

  it('a scan that finds nothing shows the store\'s error, which "✕" closes', async () => {
    await openDashboard();
    const banner = screen.getByRole('alert');
    expect(banner.textContent).toContain('No printer or COM ports found. Make sure Bluetooth or USB is active.');
    await userEvent.setup().click(within(banner).getByRole('button', { name: 'Close message' }));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(current.stores.printer.getState().lastError).toBeNull();
  });

  it('scans again on every visit', async () => {
    const { router } = await openDashboard();
    await act(() => router.navigate({ to: '/settings' }));
    await act(() => router.navigate({ to: '/' }));
    await act(settle);
    expect(count('list_printer_devices')).toBe(2);
  });
});

describe('DashboardPage: status card', () => {
  const withBaud = (rate: string) => localStorage.setItem('zumeli_printer_baud_rate', rate);

  it.each([
    ['spooler', 'lucide-printer', 'Direct System Driver'],
    ['tcp', 'lucide-wifi', 'TCP Socket'],
    ['serial', 'lucide-bluetooth', 'Bluetooth SPP (9600 baud)'],
  ])('a "%s" device shows the %s icon and the badge "%s"', async (deviceType, icon, badge) => {
    connectedAtLoad(device('d', { name: 'Device', deviceType }));
    await openDashboard();
    expect(statusCard().getByText(badge)).toBeTruthy();
    expect(screen.getByRole('region', { name: 'Printer status' }).querySelector('svg')?.classList).toContain(icon);
  });

  it('a serial device shows the stored baud rate', async () => {
    withBaud('115200');
    connectedAtLoad(device('d', { name: 'Device', deviceType: 'serial' }));
    await openDashboard();
    expect(statusCard().getByText('Bluetooth SPP (115200 baud)')).toBeTruthy();
  });

  it.each([
    [2, true],
    [0, false],
    [null, false],
  ])('jobCount %s: stuck note, subtitle and "Clear Queue" shown: %s', async (jobCount, stuck) => {
    const record = device('d', { name: 'Desk', detail: 'USB001', jobCount });
    connectedAtLoad(record);
    host.answer('list_printer_devices', [record]);
    host.answer('clear_printer_jobs', null);
    await openDashboard();
    const card = statusCard();
    expect(card.queryByText(`⚠️ ${jobCount} Stuck Job(s)`) !== null).toBe(stuck);
    expect(
      card.queryByText(`Print spooler is holding ${jobCount} stuck job(s). Click 'Clear Queue' or configure ports.`) !==
        null,
    ).toBe(stuck);
    expect(card.queryByText('USB001 • Ready to print') !== null).toBe(!stuck);
    const clear = card.queryByRole('button', { name: 'Clear Queue' });
    expect(clear !== null).toBe(stuck);
    if (clear) {
      await userEvent.setup().click(clear);
      expect(host.calls.find((c) => c.command === 'clear_printer_jobs')?.args).toEqual({ printerName: 'd' });
    }
  });

  it('with no device offers 1-Click Connect and Select Port', async () => {
    await openDashboard();
    expect(statusCard().getByText('No Thermal Printer Connected')).toBeTruthy();
    expect(
      statusCard().getByText('Universal support for thermal label & receipt printers via USB or Bluetooth Wireless.'),
    ).toBeTruthy();
    await userEvent.setup().click(statusCard().getByRole('button', { name: 'Select Port' }));
    expect(screen.getByRole('dialog', { name: 'Connect Thermal Printer' })).toBeTruthy();
  });

  it('1-Click Connect reads "Detecting…" and is disabled while detecting', async () => {
    const pending = deferred<never>();
    host.answer('auto_detect_printer', () => pending.promise);
    await openDashboard();
    const user = userEvent.setup();
    await user.click(statusCard().getByRole('button', { name: '⚡ 1-Click Connect' }));
    const detecting = statusCard().getByRole('button', { name: 'Detecting…' }) as HTMLButtonElement;
    expect(detecting.disabled).toBe(true);
  });

  it('1-Click Connect is disabled while a scan runs', async () => {
    const scan = deferred<PrinterDevice[]>();
    host.answer('list_printer_devices', () => scan.promise);
    await openDashboard();
    expect((statusCard().getByRole('button', { name: '⚡ 1-Click Connect' }) as HTMLButtonElement).disabled).toBe(true);
    await act(async () => scan.resolve([]));
    expect((statusCard().getByRole('button', { name: '⚡ 1-Click Connect' }) as HTMLButtonElement).disabled).toBe(
      false,
    );
  });

  // A label queue the host chose with 3 waiting jobs, what it tells of them, and what a new scan counts.
  const shelf = (jobCount: number) =>
    device('spooler-Shelf_Label', {
      name: 'Shelf Label',
      printerName: 'Shelf_Label',
      isLikelyPrinter: true,
      isRecommended: true,
      jobCount,
    });
  const opening = '⚡ Auto-connected to Shelf Label! Ready to print.';
  const jobs = (cancelled: number, stillWaiting: number) => ({
    queue: 'Shelf_Label',
    cancelled: Array.from({ length: cancelled }, (_, i) => `Shelf_Label-${i + 1}`),
    stillWaiting: Array.from({ length: stillWaiting }, (_, i) => `Shelf_Label-${i + 4}`),
    notKnown: [],
  });
  it.each<[string, ReturnType<typeof jobs> | null, number, string, string | null]>([
    ['nothing to cancel', null, 0, opening, null],
    ['all cancelled', jobs(3, 0), 0, `${opening} 3 waiting jobs of the queue "Shelf_Label" were cancelled.`, null],
    [
      'none cancelled',
      jobs(0, 3),
      3,
      `${opening} 3 waiting jobs of the queue "Shelf_Label" could not be cancelled and still wait.`,
      '⚠️ 3 Stuck Job(s)',
    ],
    // the card counts what waits now; the message tells only of the jobs the host set out to cancel
    [
      'all cancelled, two new ones since',
      jobs(3, 0),
      2,
      `${opening} 3 waiting jobs of the queue "Shelf_Label" were cancelled.`,
      '⚠️ 2 Stuck Job(s)',
    ],
  ])('1-Click Connect, %s: connects and tells what became of the jobs', async (_case, told, after, message, stuck) => {
    host.answer('auto_detect_printer', () => {
      host.answer('list_printer_devices', [shelf(after)]);
      return { ...shelf(told ? 3 : 0), jobsOnChoice: told };
    });
    await openDashboard();
    await userEvent.setup().click(statusCard().getByRole('button', { name: '⚡ 1-Click Connect' }));
    await act(settle);
    expect(screen.getByRole('status').textContent).toBe(`${message}✕`);
    expect(statusCard().getByText('Shelf Label')).toBeTruthy();
    expect(statusCard().queryByText(/Stuck Job/)?.textContent ?? null).toBe(stuck);
  });

  it('a failed auto-detection shows the error and the card stays without a device', async () => {
    host.fail('auto_detect_printer', 'No printer devices found');
    await openDashboard();
    await userEvent.setup().click(statusCard().getByRole('button', { name: '⚡ 1-Click Connect' }));
    await act(settle);
    expect(screen.getByRole('alert').textContent).toContain('Auto-detect failed: No printer devices found');
    expect(statusCard().getByText('No Thermal Printer Connected')).toBeTruthy();
  });

  it('while a test label is sent both printer buttons are disabled and the test button reads "Sending Test…"', async () => {
    connectedAtLoad(device('d', { name: 'Desk' }));
    const print = deferred<null>();
    host.answer('test_print', () => print.promise);
    await openDashboard();
    const user = userEvent.setup();
    await user.click(statusCard().getByRole('button', { name: 'Send Test Label' }));
    expect((statusCard().getByRole('button', { name: 'Sending Test…' }) as HTMLButtonElement).disabled).toBe(true);
    const feed = statusCard().getByRole('button', { name: 'Feed 1 Label' }) as HTMLButtonElement;
    expect(feed.disabled).toBe(true);
    expect(feed.title).toBe('Feed one label / calibrate sensor');
    await act(async () => print.resolve(null));
    expect(screen.getByRole('status').textContent).toContain('Test label sent successfully to Desk!');
    expect(feed.disabled).toBe(false);
  });
});

describe('DashboardPage: catalog', () => {
  it('lists the whole catalog in order at first', async () => {
    await openDashboard();
    expect(catalogNames()).toEqual(LABEL_TEMPLATES.map((template) => template.name));
  });

  it('a search in capitals with blanks around it matches names, descriptions and size names in any case', async () => {
    await openDashboard();
    await userEvent.setup().type(screen.getByPlaceholderText('Search for a template...'), '  SHIPPING  ');
    // The second one says "shipment" only; its 4"×6" size name carries the word.
    expect(catalogNames()).toEqual(['Standard 4"×6" Shipping Waybill', 'Amazon FBA Box & Carton Label']);
  });

  it('a category with a search that matches none of it leaves the grid empty, with no message', async () => {
    await openDashboard();
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: 'Food & Deli' }));
    expect(catalogNames()).toEqual(['Food Expiration & Allergen Tag']);
    await user.type(screen.getByPlaceholderText('Search for a template...'), 'waybill');
    expect(catalogNames()).toEqual([]);
    expect(screen.getByTestId('catalog-grid').textContent).toBe('');
  });

  it('shows the pills in order with the active one pressed', async () => {
    await openDashboard();
    const pills = within(screen.getByRole('group', { name: 'Template categories' })).getAllByRole('button');
    expect(pills.map((pill) => [pill.textContent, pill.getAttribute('aria-pressed')])).toEqual([
      ['All Templates', 'true'],
      ['Retail & Pricing', 'false'],
      ['Shipping & Logistics', 'false'],
      ['Warehouse & Asset', 'false'],
      ['Food & Deli', 'false'],
      ['Medical & Lab', 'false'],
      ['Badges & Office', 'false'],
      ['Warning & Handling', 'false'],
    ]);
  });

  it('a card shows its size badge and element count, and "Customize & Print" opens it in the designer', async () => {
    const { router } = await openDashboard();
    const card = within(document.querySelectorAll('#catalog-section article')[3] as HTMLElement);
    const waybill = LABEL_TEMPLATES[3];
    expect(card.getByText('101.6×152.4mm')).toBeTruthy();
    expect(card.getByText(`${waybill.elements.length} elements`)).toBeTruthy();
    current.stores.designer.getState().addElement({ type: 'line', x: 0, y: 0, rotation: 0, width: 5, thickness: 1 });
    await userEvent.setup().click(card.getByRole('button', { name: 'Customize & Print' }));
    await act(settle);
    expect(router.state.location.pathname).toBe('/designer');
    const designer = current.stores.designer.getState();
    expect(designer.labelSize).toEqual(waybill.size);
    expect(designer.elements).toEqual(waybill.elements);
  });
});

describe('DashboardPage: new labels', () => {
  const BLANK = { name: '58×40mm (Retail / Barcode)', width: 58, height: 40 };

  async function expectBlankLabelFrom(click: () => HTMLElement, size = BLANK) {
    const { router } = await openDashboard();
    current.stores.designer.getState().addElement({ type: 'line', x: 0, y: 0, rotation: 0, width: 5, thickness: 1 });
    await userEvent.setup().click(click());
    await act(settle);
    expect(router.state.location.pathname).toBe('/designer');
    expect(current.stores.designer.getState().labelSize).toEqual(size);
    expect(current.stores.designer.getState().elements).toEqual([]);
  }

  it.each([
    ['"New Blank Label"', () => screen.getByRole('button', { name: 'New Blank Label' })],
    ['the blank card', () => screen.getByTitle('Create a new label from scratch')],
    ['the first preset', () => screen.getByRole('button', { name: /^58×40mm \(Retail \/ Barcode\)/ })],
  ])('%s opens an empty 58 × 40 mm label', async (_, click) => {
    await expectBlankLabelFrom(click);
  });

  it('offers six presets with their sizes, none for "Custom"', async () => {
    await openDashboard();
    const section = screen.getByRole('heading', { name: 'Blank Canvas Presets' }).parentElement!;
    expect(
      within(section)
        .getAllByRole('button')
        .map((button) => button.textContent),
    ).toEqual([
      '58×40mm (Retail / Barcode)58 × 40 mm (203 DPI)',
      '40×30mm (Jewelry / Price)40 × 30 mm (203 DPI)',
      '80×50mm (Medium / Storage)80 × 50 mm (203 DPI)',
      '80×60mm (Warehouse Box)80 × 60 mm (203 DPI)',
      '100×75mm (Large Product)100 × 75 mm (203 DPI)',
      '101.6×152.4mm (4"×6" Shipping)101.6 × 152.4 mm (203 DPI)',
    ]);
  });

  it('a preset starts a blank label of its own size', async () => {
    await expectBlankLabelFrom(() => screen.getByRole('button', { name: /^100×75mm/ }), {
      name: '100×75mm (Large Product)',
      width: 100,
      height: 75,
    });
  });

  it('features the first four catalog templates after the blank card, each opening its template', async () => {
    const { router } = await openDashboard();
    const featured = LABEL_TEMPLATES.slice(0, 4);
    for (const template of featured) expect(screen.getByTitle(`Open ${template.name}`)).toBeTruthy();
    expect(screen.queryByTitle(`Open ${LABEL_TEMPLATES[4].name}`)).toBeNull();
    expect(within(screen.getByTitle('Open Compact Price Tag')).getByText('40×30mm')).toBeTruthy();
    await userEvent.setup().click(screen.getByTitle('Open Compact Price Tag'));
    await act(settle);
    expect(router.state.location.pathname).toBe('/designer');
    expect(current.stores.designer.getState().elements).toEqual(featured[1].elements);
  });

  it('"More templates" scrolls the catalog into view', async () => {
    await openDashboard();
    const scrolled = vi.fn();
    document.getElementById('catalog-section')!.scrollIntoView = scrolled;
    await userEvent.setup().click(main().getByRole('button', { name: 'More templates' }));
    expect(scrolled).toHaveBeenCalledWith({ behavior: 'smooth' });
  });
});
