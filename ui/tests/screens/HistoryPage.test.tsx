import 'vitest-canvas-mock';
import { act, cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { LabelDocument } from '../../model/labelTypes';
import { HISTORY_MESSAGE_MS, HistoryPage } from '../../screens/HistoryPage';
import { formatRelativeTime } from '../../screens/relativeTime';
import type { PrintJobRecord } from '../../stores/printJobRecord';
import type { PrinterDevice } from '../../stores/types';
import { device } from '../shell/appUnderTest';
import { freshPageStores, type PageStores } from '../support/freshStores';
import { deferred } from '../support/deferred';
import { EMPTY_QR, ean13 } from '../support/refusedSymbols';
import { IDLE_HOST_ANSWERS, installFakeHost, removeFakeHost, settle, type FakeHost } from '../support/fakeHost';
import { renderScreen } from './screenUnderTest';

const current = await vi.hoisted(async () =>
  (await import('../support/forwardingStore')).routedStores<PageStores>(['printer', 'history', 'settings', 'designer']),
);

const HISTORY_KEY = 'zumeli_print_job_history';
const LAST_DEVICE_KEY = 'zumeli_printer_last_device';

const DESK = device('Desk', { name: 'Desk Thermal 4x6', isRecommended: true });

const DOCUMENT: LabelDocument = {
  size: { name: 'Shelf', width: 50, height: 30 },
  elements: [
    {
      id: 'a',
      type: 'text',
      x: 3.1,
      y: 4.9,
      rotation: 0,
      content: 'Shelf 12',
      fontSize: '3',
      bold: true,
      width: 40,
      height: 6,
    },
    { id: 'b', type: 'box', x: 1, y: 1, rotation: 0, width: 48, height: 28, thickness: 2 },
  ],
};

function job(id: string, overrides: Partial<PrintJobRecord> = {}): PrintJobRecord {
  return {
    id,
    title: `Label ${id}`,
    timestamp: new Date(Date.now() - 5 * 60_000).toISOString(),
    printerName: 'Desk Thermal 4x6',
    printerType: 'spooler',
    copies: 2,
    size: { width: 50, height: 30, name: 'Shelf' },
    elementsCount: 2,
    status: 'success',
    document: DOCUMENT,
    ...overrides,
  };
}

let host: FakeHost;

/** Starts the screen with `jobs` stored (the demo jobs when undefined) and `connected` kept from the last launch. */
async function start({ jobs, connected = null }: { jobs?: PrintJobRecord[]; connected?: PrinterDevice | null } = {}) {
  if (jobs) localStorage.setItem(HISTORY_KEY, JSON.stringify(jobs));
  if (connected) localStorage.setItem(LAST_DEVICE_KEY, JSON.stringify(connected));
  current.stores = freshPageStores();
  return renderScreen('/history', HistoryPage);
}

const titles = () =>
  screen.queryAllByTestId('history-entry').map((row) => row.querySelector('span[class*="title"]')?.textContent);
const rowOf = (title: string) => screen.getByText(title).closest('li')!;
const status = () => screen.queryByRole('status')?.textContent ?? null;

beforeEach(() => {
  localStorage.clear();
  host = installFakeHost(IDLE_HOST_ANSWERS);
});

afterEach(() => {
  cleanup();
  removeFakeHost();
  vi.useRealTimers();
});

describe('formatRelativeTime', () => {
  const NOW = Date.parse('2026-09-16T12:00:00.000Z');
  const ago = (seconds: number) => new Date(NOW - seconds * 1000).toISOString();

  it.each([
    [59, 'Just now'],
    [59.9, 'Just now'],
    [60, '1m ago'],
    [3599, '59m ago'],
    [3600, '1h ago'],
    [86_399, '23h ago'],
    [-3600, 'Just now'],
  ])('%f seconds ago reads %j', (seconds, text) => {
    expect(formatRelativeTime(ago(seconds), NOW)).toBe(text);
  });

  it('shows a day or more as the local date and time, and an unreadable time as the locale shows an invalid date', () => {
    const dayAgo = ago(86_400);
    const local = new Date(dayAgo).toLocaleString(undefined, {
      month: 'short',
      day: 'numeric',
      hour: '2-digit',
      minute: '2-digit',
    });
    expect(formatRelativeTime(dayAgo, NOW)).toBe(local);
    expect(formatRelativeTime('yesterday-ish', NOW)).toBe(new Date(Number.NaN).toLocaleString());
  });
});

describe('HistoryPage: listing', () => {
  const JOBS = [
    job('1', { title: 'Shipping 4x6', printerName: 'Desk Thermal' }),
    job('2', {
      title: 'Jewelry Tag',
      printerName: 'Bluetooth Printer',
      status: 'failed',
      errorMessage: 'Failed to connect to printer at 10.0.0.9:9100: refused',
    }),
    job('3', { title: 'Pallet Tag', printerName: 'Warehouse ZT' }),
  ];

  it.each([
    ['all', '', ['Shipping 4x6', 'Jewelry Tag', 'Pallet Tag']],
    ['success', '', ['Shipping 4x6', 'Pallet Tag']],
    ['failed', '', ['Jewelry Tag']],
    ['all', 'TAG', ['Jewelry Tag', 'Pallet Tag']],
    ['all', 'bluetooth', ['Jewelry Tag']],
    ['success', 'tag', ['Pallet Tag']],
    ['all', '   ', ['Shipping 4x6', 'Jewelry Tag', 'Pallet Tag']],
    ['all', ' tag', ['Jewelry Tag', 'Pallet Tag']],
    ['all', ' ship', []],
    ['failed', 'pallet', []],
  ] as const)('filter %s with search %j lists %j', async (filter, search, expected) => {
    await start({ jobs: JOBS });
    const user = userEvent.setup();
    const tab = { all: 'All (3)', success: 'Success (2)', failed: 'Failed (1)' }[filter];
    await user.click(screen.getByRole('button', { name: tab }));
    if (search) await user.type(screen.getByPlaceholderText('Search history by name...'), search);
    expect(titles()).toEqual(expected);
    // The counts never follow the filter or the search.
    expect(screen.getByRole('group', { name: 'Filter by status' }).textContent).toBe('All (3)Success (2)Failed (1)');
    if (expected.length === 0) expect(screen.getByText('No print jobs found')).toBeTruthy();
  });

  it('shows copies, outcome, printer, size and the failure text of each entry', async () => {
    await start({ jobs: [JOBS[1], job('4', { copies: 7, size: { width: 40, height: 30, name: '' } })] });
    const failed = rowOf('Jewelry Tag');
    expect(failed.textContent).toContain('2xQTY');
    expect(within(failed).getByText('Error')).toBeTruthy();
    expect(within(failed).getByText('Failed to connect to printer at 10.0.0.9:9100: refused')).toBeTruthy();
    const unnamed = rowOf('Label 4');
    expect(unnamed.textContent).toContain('7xQTY');
    expect(within(unnamed).getByText('Printed')).toBeTruthy();
    expect(within(unnamed).getByText('40×30mm')).toBeTruthy();
    expect(within(unnamed).getByText('5m ago')).toBeTruthy();
  });

  it('offers the demo entries of a first launch for editing only', async () => {
    await start();
    expect(titles()).toEqual(['Amazon FBA Carton Barcode', 'Retail Jewelry Price Tag']);
    expect(screen.queryByRole('button', { name: /Reprint/ })).toBeNull();
    expect(screen.getAllByRole('button', { name: /Edit/ })).toHaveLength(2);
  });

  it('removes an entry at once and clears the history only when confirmed', async () => {
    const { router } = await start({ jobs: JOBS });
    const user = userEvent.setup();
    await user.click(within(rowOf('Jewelry Tag')).getByTitle('Remove from history log'));
    expect(titles()).toEqual(['Shipping 4x6', 'Pallet Tag']);

    const confirm = vi.spyOn(window, 'confirm').mockReturnValueOnce(false).mockReturnValueOnce(true);
    await user.click(screen.getByRole('button', { name: 'Clear History' }));
    expect(confirm).toHaveBeenLastCalledWith('Clear all print history records?');
    expect(titles()).toEqual(['Shipping 4x6', 'Pallet Tag']);
    expect(status()).toBeNull();

    await user.click(screen.getByRole('button', { name: 'Clear History' }));
    expect(titles()).toEqual([]);
    expect(localStorage.getItem(HISTORY_KEY)).toBe('[]');
    expect(status()).toBe('Print history cleared.');
    expect(screen.queryByRole('button', { name: 'Clear History' })).toBeNull();

    await user.click(screen.getByRole('button', { name: 'Create New Label' }));
    expect(router.state.location.pathname).toBe('/designer');
  });
});

describe('HistoryPage: printer cards and queue', () => {
  it('shows no printer as None, Offline and No Printer Connected', async () => {
    await start({ jobs: [] });
    const none = screen.getByText('None');
    expect(none.getAttribute('title')).toBe('Offline');
    expect(screen.getByText('No Printer Connected')).toBeTruthy();
    expect(screen.getByText('Windows Spooler Queue')).toBeTruthy();
  });

  it('shows the connected printer by its first word and its stuck jobs with a Clear that empties the queue', async () => {
    const stuckJobs = [
      { id: 7, document_name: 'Zumeli Label Print', status: 'held', pages: 1 },
      { id: 8, document_name: 'Zumeli Label Print', status: 'held', pages: 1 },
    ];
    host.answer('get_printer_queue', stuckJobs);
    host.answer('clear_printer_jobs', () => {
      host.answer('get_printer_queue', []);
      return null;
    });
    await start({ jobs: [], connected: DESK });
    const name = screen.getByText('Desk');
    expect(name.getAttribute('title')).toBe('Desk Thermal 4x6');
    expect(screen.getByText('Active Printer')).toBeTruthy();
    expect(screen.getByText('⚠️ Stuck Queue Jobs')).toBeTruthy();

    host.calls.length = 0;
    await userEvent.setup().click(screen.getByRole('button', { name: 'Clear' }));
    await act(settle);
    expect(host.calls.filter((c) => c.command !== 'list_printer_devices').map((c) => [c.command, c.args])).toEqual([
      ['clear_printer_jobs', { printerName: 'Desk' }],
      ['get_printer_queue', { printerName: 'Desk' }],
    ]);
    expect(screen.getByText('Windows Spooler Queue')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Clear' })).toBeNull();
  });

  it('reads the queue once on opening and again on Refresh Queue', async () => {
    await start({ jobs: [], connected: DESK });
    const queueReads = () => host.commands().filter((c) => c === 'get_printer_queue').length;
    // Connecting at load reads nothing; the screen's own read is the one.
    expect(queueReads()).toBe(1);
    await userEvent.setup().click(screen.getByRole('button', { name: 'Refresh Queue' }));
    await act(settle);
    expect(queueReads()).toBe(2);
  });
});

describe('HistoryPage: reprint and edit', () => {
  it.each([
    [3, 3],
    [0, 1],
    [undefined, 1],
  ])(
    'reprints an entry of %s copies as %i with the current print settings and lists the new attempt first',
    async (copies, sent) => {
      host.answer('print_document', null);
      await start({ jobs: [job('1', { copies: copies as number, title: 'Shelf 12' })], connected: DESK });
      current.stores.settings.getState().updateSettings({ density: 13, speed: 2, autoCut: true, soundFeedback: false });
      await userEvent.setup().click(screen.getByRole('button', { name: 'Reprint' }));
      await act(settle);
      const call = host.calls.find((c) => c.command === 'print_document')!;
      expect(call.args).toEqual({
        target: { type: 'spooler', printerName: 'Desk' },
        document: DOCUMENT,
        options: { copies: sent, density: 13, speed: 2, autoCut: true },
      });
      expect(status()).toBe('Reprinted "Shelf 12" successfully!');
      expect(titles()).toEqual(['Shelf', 'Shelf 12']);
    },
  );

  it('shows a failed reprint and lists it first with the host error', async () => {
    host.fail('print_document', 'Failed to connect to printer at 127.0.0.1:9: refused');
    await start({ jobs: [job('1')], connected: DESK });
    await userEvent.setup().click(screen.getByRole('button', { name: 'Reprint' }));
    await act(settle);
    expect(status()).toBe('Reprint failed: Failed to connect to printer at 127.0.0.1:9: refused');
    const top = screen.getAllByTestId('history-entry')[0];
    expect(within(top).getByText('Error')).toBeTruthy();
    expect(within(top).getByText('Failed to connect to printer at 127.0.0.1:9: refused')).toBeTruthy();
  });

  it.each([
    [ean13('ABC123'), 'the EAN-13 barcode "ABC123" cannot be encoded'],
    [EMPTY_QR, 'the QR code "" cannot be encoded'],
  ])(
    'refuses to reprint an entry holding %o, sends nothing and lists the attempt first as failed',
    async (element, reason) => {
      host.answer('print_document', null);
      const document = { ...DOCUMENT, elements: [...DOCUMENT.elements, element] };
      await start({ jobs: [job('1', { document, title: 'Shelf 12' })], connected: DESK });
      await userEvent.setup().click(screen.getByRole('button', { name: 'Reprint' }));
      await waitFor(() => expect(status()).toBe(`Reprint failed: ${reason}`));
      expect(host.commands()).not.toContain('print_document');
      expect(current.stores.history.getState().jobs[0]).toMatchObject({ status: 'failed', errorMessage: reason });
    },
  );

  it('reprints an entry whose barcode encodes', async () => {
    host.answer('print_document', null);
    const document = { ...DOCUMENT, elements: [...DOCUMENT.elements, ean13('590123412345')] };
    await start({ jobs: [job('1', { document, title: 'Shelf 12' })], connected: DESK });
    await userEvent.setup().click(screen.getByRole('button', { name: 'Reprint' }));
    await waitFor(() => expect(status()).toBe('Reprinted "Shelf 12" successfully!'));
    expect(host.calls.filter((c) => c.command === 'print_document').map((c) => c.args.document)).toEqual([document]);
  });

  it('asks for a printer first when none is connected and prints nothing', async () => {
    await start({ jobs: [job('1')] });
    await userEvent.setup().click(screen.getByRole('button', { name: 'Reprint' }));
    expect(status()).toBe('Please connect a thermal printer first.');
    expect(host.commands()).not.toContain('print_document');
  });

  it('marks the entry being reprinted until the host answers', async () => {
    const answer = deferred();
    host.answer('print_document', () => answer.promise);
    await start({ jobs: [job('1'), job('2')], connected: DESK });
    await userEvent.setup().click(within(rowOf('Label 1')).getByRole('button', { name: 'Reprint' }));
    const sending = within(rowOf('Label 1')).getByRole('button', { name: 'Sending…' }) as HTMLButtonElement;
    expect(sending.disabled).toBe(true);
    expect((within(rowOf('Label 2')).getByRole('button', { name: 'Reprint' }) as HTMLButtonElement).disabled).toBe(
      false,
    );
    await act(async () => {
      answer.resolve(null);
      await settle();
    });
    expect(within(rowOf('Label 1')).getByRole('button', { name: 'Reprint' })).toBeTruthy();
  });

  it('opens an entry with its document in the designer with new ids and snapped positions', async () => {
    const { router } = await start({ jobs: [job('1')] });
    await userEvent.setup().click(screen.getByRole('button', { name: 'Edit' }));
    expect(router.state.location.pathname).toBe('/designer');
    const designer = current.stores.designer.getState();
    expect(designer.labelSize).toEqual(DOCUMENT.size);
    expect(designer.elements.map((e) => [e.type, e.x, e.y])).toEqual([
      ['text', 4, 4],
      ['box', 2, 2],
    ]);
    expect(designer.elements.map((e) => e.id)).not.toContain('a');
  });

  it('opens the designer unchanged for an entry without a document', async () => {
    const { router } = await start({ jobs: [job('1', { document: undefined })] });
    current.stores.designer.getState().addElement({ type: 'line', x: 0, y: 0, rotation: 0, width: 10, thickness: 1 });
    const before = current.stores.designer.getState().elements;
    await userEvent.setup().click(screen.getByRole('button', { name: 'Edit' }));
    expect(router.state.location.pathname).toBe('/designer');
    expect(current.stores.designer.getState().elements).toBe(before);
  });
});

describe('HistoryPage: messages', () => {
  it('keeps each message 4 s from when it was set', async () => {
    await start({ jobs: [job('1'), job('2')] });
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    fireEvent.click(within(rowOf('Label 1')).getByRole('button', { name: 'Reprint' }));
    expect(status()).toBe('Please connect a thermal printer first.');
    act(() => vi.advanceTimersByTime(HISTORY_MESSAGE_MS - 1000));
    fireEvent.click(within(rowOf('Label 2')).getByRole('button', { name: 'Reprint' }));
    // The first timer clears whatever is shown when it runs out.
    act(() => vi.advanceTimersByTime(999));
    expect(status()).toBe('Please connect a thermal printer first.');
    act(() => vi.advanceTimersByTime(1));
    expect(status()).toBeNull();
  });
});
