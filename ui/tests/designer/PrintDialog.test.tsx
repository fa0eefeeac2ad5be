import 'vitest-canvas-mock';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CLOSE_AFTER_SUCCESS_MS, PrintDialog, type PrintDialogProps } from '../../designer/PrintDialog';
import type { LabelDocument, LabelElement } from '../../model/labelTypes';
import { readLabelDocument } from '../../model/readLabel';
import type { PrinterDevice } from '../../stores/types';
import { installFakeHost, removeFakeHost, type FakeHost } from '../support/fakeHost';
import { freshStores } from '../support/freshStores';
import { EMPTY_QR, ean13 } from '../support/refusedSymbols';

const current = await vi.hoisted(async () =>
  (await import('../support/forwardingStore')).routedStores<ReturnType<typeof freshStores>>(['printer', 'settings']),
);

const DEVICE: PrinterDevice = {
  id: 'tcp-127.0.0.1-9',
  name: 'Packing Bench',
  detail: 'TCP/IP Network Port 9 • Raw Socket',
  deviceType: 'tcp',
  isLikelyPrinter: true,
  ip: '127.0.0.1',
  port: 9,
  status: 'ready',
  category: 'thermal',
  isRecommended: true,
};

const DOCUMENT: LabelDocument = {
  size: { name: '58×40mm (Retail / Barcode)', width: 58, height: 40 },
  elements: [
    {
      id: 't',
      type: 'text',
      x: 2,
      y: 2,
      rotation: 90,
      content: 'Hello\nWorld',
      fontSize: '3',
      bold: true,
      width: 0,
      height: 0,
    },
    {
      id: 'b',
      type: 'barcode',
      x: 2,
      y: 10,
      rotation: 0,
      content: 'ZP-1',
      barcodeType: 'CODE128',
      width: 40,
      height: 12,
      showText: true,
    },
    { id: 'q', type: 'qrcode', x: 40, y: 2, rotation: 0, content: 'x', size: 12, errorCorrection: 'M' },
    { id: 'l', type: 'line', x: 2, y: 30, rotation: 0, width: 50, thickness: 2 },
    { id: 'x', type: 'box', x: 1, y: 1, rotation: 0, width: 56, height: 38, thickness: 4 },
  ],
};

const REFUSED = 'Failed to connect to printer at 127.0.0.1:9: Connection refused (os error 111)';

let host: FakeHost;

function renderDialog(props: Partial<PrintDialogProps> = {}) {
  current.stores = freshStores();
  const handlers = { onClose: vi.fn(), onOpenConnectModal: vi.fn() };
  const all = { open: true, document: DOCUMENT, ...handlers, ...props };
  const view = render(<PrintDialog {...all} />);
  const rerender = (next: Partial<PrintDialogProps>) => view.rerender(<PrintDialog {...all} {...next} />);
  return { ...handlers, rerender, store: current.stores.printer };
}

function connected() {
  localStorage.setItem('zumeli_printer_last_device', JSON.stringify(DEVICE));
}

const copiesField = () => screen.getByLabelText('Copies') as HTMLInputElement;
const densityField = () => screen.getByLabelText('Darkness (Density)') as HTMLInputElement;
const printButton = () => screen.getByRole('button', { name: /Print Now|Printing…/ }) as HTMLButtonElement;
const printCalls = () => host.calls.filter((c) => c.command === 'print_document');

/** The timer the page's fake clock does not stand in for: waits in real time. */
const realSetTimeout = globalThis.setTimeout;

/**
 * Waits for the print's success message while the page's clock stands still:
 * the time until the dialog closes is then counted from the message, however
 * long a busy machine takes to show it. The symbol encoders load in real time.
 */
async function untilSuccessShown() {
  for (let attempt = 0; attempt < 1500; attempt += 1) {
    await act(() => vi.advanceTimersByTimeAsync(0));
    if (screen.queryByRole('status')) break;
    await new Promise((resolve) => realSetTimeout(resolve, 20));
  }
  expect(screen.getByRole('status').textContent).toBe('Label printed successfully! (1 copies)');
}

beforeEach(() => {
  localStorage.clear();
  host = installFakeHost({ probe_printer_connection: { reachable: true, jobCount: 0, statusText: '', error: null } });
});

afterEach(() => {
  cleanup();
  removeFakeHost();
  vi.useRealTimers();
});

describe('PrintDialog: options', () => {
  it.each([
    ['the defaults', undefined, undefined, { copies: 1, density: 10, speed: 4, paperType: 'gap', autoCut: false }],
    [
      'stored settings',
      { density: 7, speed: 2, autoCut: true },
      3,
      { copies: 3, density: 7, speed: 2, paperType: 'gap', autoCut: true },
    ],
    [
      'settings missing their members',
      { density: null, speed: null, autoCut: null },
      2,
      { copies: 2, density: 10, speed: 4, paperType: 'gap', autoCut: false },
    ],
  ])('starts from %s and sends all five options', async (_case, settings, defaultCopies, options) => {
    connected();
    if (settings) localStorage.setItem('zumeli_desktop_app_settings', JSON.stringify(settings));
    host.answer('print_document', null);
    renderDialog({ defaultCopies });
    expect(densityField().value).toBe(String(options.density));
    expect(screen.getByText(`${options.density} / 15`)).toBeTruthy();
    await userEvent.setup().click(printButton());
    await screen.findByRole('status');
    expect(printCalls()).toEqual([
      {
        command: 'print_document',
        args: { target: { type: 'tcp', ip: '127.0.0.1', port: 9 }, document: DOCUMENT, options },
      },
    ]);
  });

  it('sends the values the user set', async () => {
    connected();
    host.answer('print_document', null);
    renderDialog();
    const user = userEvent.setup();
    fireEvent.change(densityField(), { target: { value: '13' } });
    await user.selectOptions(screen.getByLabelText('Print Speed'), '5.0 in/sec (Maximum speed)');
    await user.selectOptions(screen.getByLabelText('Paper Media Type'), 'Black Mark (Bline) Labels');
    await user.click(screen.getByLabelText(/Auto-Cut Paper/));
    await user.click(screen.getByRole('button', { name: 'More copies' }));
    expect(screen.getByText('13 / 15')).toBeTruthy();
    await user.click(printButton());
    await screen.findByRole('status');
    expect(printCalls()[0].args.options).toEqual({
      copies: 2,
      density: 13,
      speed: 5,
      paperType: 'black',
      autoCut: true,
    });
  });

  it.each([
    // start, what the user does, the count after it
    [1, { press: 'Fewer copies' }, 1],
    [2, { press: 'Fewer copies' }, 1],
    [998, { press: 'More copies' }, 999],
    [999, { press: 'More copies' }, 999],
    [1, { type: 'abc' }, 1],
    [5, { type: '' }, 1],
    [1, { type: '-4' }, 1],
    [1, { type: '0' }, 1],
    [1, { type: '2500' }, 2500],
    [1, { type: '12.7' }, 12],
    [1, { type: '1e3' }, 1000],
    // the host reads a count as an unsigned 32-bit number
    [1, { type: '99999999999' }, 4294967295],
    // a typed count above the buttons' bound stays; − still counts down from it
    [2500, { press: 'More copies' }, 2500],
    [2500, { press: 'Fewer copies' }, 2499],
  ])('copies from %i after %o is %i', async (start, action, expected) => {
    renderDialog({ defaultCopies: start });
    if ('press' in action) await userEvent.setup().click(screen.getByRole('button', { name: action.press }));
    else {
      fireEvent.change(copiesField(), { target: { value: action.type } });
      fireEvent.blur(copiesField());
    }
    expect(copiesField().value).toBe(String(expected));
  });

  it.each([
    // what is typed after emptying the field, the count sent and then shown
    ['5', 5],
    ['', 1],
    ['0', 1],
  ])('keeps %j as typed until Print Now, then sends and shows %i', async (typed, sent) => {
    connected();
    host.answer('print_document', null);
    renderDialog();
    const user = userEvent.setup();
    await user.click(copiesField());
    await user.keyboard('{Backspace}');
    expect(copiesField().value).toBe('');
    if (typed) await user.keyboard(typed);
    expect(copiesField().value).toBe(typed);
    // pressed by the keyboard, so the field is never left
    fireEvent.click(printButton());
    await screen.findByRole('status');
    expect(printCalls()[0].args).toMatchObject({ options: { copies: sent } });
    expect(copiesField().value).toBe(String(sent));
  });

  it('keeps its copies and other fields across openings; only a new default count resets the copies', () => {
    const { rerender } = renderDialog({ defaultCopies: 5 });
    expect(copiesField().value).toBe('5');
    fireEvent.change(copiesField(), { target: { value: '7' } });
    fireEvent.change(densityField(), { target: { value: '12' } });
    rerender({ open: false, defaultCopies: 5 });
    rerender({ open: true, defaultCopies: 5 });
    expect(copiesField().value).toBe('7');
    expect(densityField().value).toBe('12');
    rerender({ open: false, defaultCopies: 3 });
    rerender({ open: true, defaultCopies: 3 });
    expect(copiesField().value).toBe('3');
    fireEvent.change(copiesField(), { target: { value: '9' } });
    rerender({ open: true, defaultCopies: 4 });
    expect(copiesField().value).toBe('4');
    expect(densityField().value).toBe('12');
  });

  it.each([0, -2, 2.6, Number.NaN])('reads a default count of %d as a whole number of at least 1', (defaultCopies) => {
    renderDialog({ defaultCopies });
    expect(copiesField().value).toBe(String(Number.isNaN(defaultCopies) ? 1 : Math.max(1, Math.trunc(defaultCopies))));
  });
});

describe('PrintDialog: printing', () => {
  it('asks for a printer instead of printing when none is connected', async () => {
    const { onOpenConnectModal, store } = renderDialog();
    expect(screen.getByText('No printer selected')).toBeTruthy();
    expect(screen.getByText('Click Change to pick a USB or COM printer')).toBeTruthy();
    await userEvent.setup().click(printButton());
    expect(onOpenConnectModal).toHaveBeenCalledTimes(1);
    expect(host.calls).toEqual([]);
    expect(store.getState().lastError).toBeNull();
  });

  it('names the connected printer; Change asks for another', async () => {
    connected();
    const { onOpenConnectModal } = renderDialog();
    expect(screen.getByText('Packing Bench')).toBeTruthy();
    expect(screen.getByText('TCP/IP Network Port 9 • Raw Socket')).toBeTruthy();
    await userEvent.setup().click(screen.getByRole('button', { name: 'Change' }));
    expect(onOpenConnectModal).toHaveBeenCalledTimes(1);
  });

  it('reports a print of 1 copy, then closes itself after 1.5 s', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    connected();
    host.answer('print_document', null);
    const { onClose } = renderDialog();
    fireEvent.click(printButton());
    await untilSuccessShown();
    act(() => vi.advanceTimersByTime(CLOSE_AFTER_SUCCESS_MS - 200));
    expect(onClose).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(400));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('closed by the user after a success and opened again, stays open without the old success message', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    connected();
    host.answer('print_document', null);
    const { onClose, rerender } = renderDialog();
    fireEvent.click(printButton());
    await untilSuccessShown();
    rerender({ open: false });
    act(() => vi.advanceTimersByTime(500));
    rerender({ open: true });
    expect(screen.queryByRole('status')).toBeNull();
    act(() => vi.advanceTimersByTime(CLOSE_AFTER_SUCCESS_MS * 2));
    expect(onClose).not.toHaveBeenCalled();
  });

  it('shows a host error after "Failed to print: ", stays open, and can print again', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'], shouldAdvanceTime: true });
    connected();
    host.fail('print_document', REFUSED);
    const { onClose, store } = renderDialog();
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    await user.click(printButton());
    expect((await screen.findByRole('alert')).textContent).toBe(`Failed to print: ${REFUSED}`);
    act(() => vi.advanceTimersByTime(5000));
    expect(onClose).not.toHaveBeenCalled();
    expect(printButton().disabled).toBe(false);
    expect(store.getState().lastError).toBe(`Print error: ${REFUSED}`);

    let release!: () => void;
    host.answer('print_document', () => new Promise<null>((resolve) => (release = () => resolve(null))));
    await user.click(printButton());
    expect(screen.queryByRole('alert')).toBeNull();
    await waitFor(() => expect(printCalls()).toHaveLength(2));
    await act(async () => release());
    expect(screen.getByRole('status').textContent).toBe('Label printed successfully! (1 copies)');
  });

  it('disables Cancel and the print button, spinning "Printing…", while the store prints', async () => {
    connected();
    let release!: () => void;
    host.answer('print_document', () => new Promise<null>((resolve) => (release = () => resolve(null))));
    renderDialog();
    await userEvent.setup().click(printButton());
    expect(printButton().textContent).toBe('Printing…');
    expect(printButton().disabled).toBe(true);
    expect(printButton().querySelector('svg')?.getAttribute('class')).toContain('lucide-loader-circle');
    expect(screen.getByRole('button', { name: 'Cancel' })).toHaveProperty('disabled', true);
    await waitFor(() => expect(printCalls()).toHaveLength(1));
    await act(async () => release());
    expect(printButton().textContent).toBe('Print Now');
    expect(screen.getByRole('button', { name: 'Cancel' })).toHaveProperty('disabled', false);
  });

  it('closes through Cancel, the close button and Escape', async () => {
    const { onClose } = renderDialog();
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    await user.click(screen.getByRole('button', { name: 'Close' }));
    await user.keyboard('{Escape}');
    expect(onClose).toHaveBeenCalledTimes(3);
  });
});

describe('PrintDialog: symbols that cannot be encoded', () => {
  const shortEan8: LabelElement = { ...ean13('12345'), id: 'e8', barcodeType: 'EAN8' };
  const unicodeCode128: LabelElement = { ...ean13('Ünïcødé €'), id: 'c128', barcodeType: 'CODE128' };

  it.each([
    [ean13('ABC123'), 'the EAN-13 barcode "ABC123" cannot be encoded'],
    [shortEan8, 'the EAN-8 barcode "12345" cannot be encoded'],
    [unicodeCode128, 'the Code 128 barcode "Ünïcødé €" cannot be encoded'],
    [EMPTY_QR, 'the QR code "" cannot be encoded'],
  ])(
    'refuses %o with nothing sent, records the failed print, and prints once it is mended',
    async (element, reason) => {
      connected();
      host.answer('print_document', null);
      const { store } = renderDialog({ document: { ...DOCUMENT, elements: [...DOCUMENT.elements, element] } });
      const user = userEvent.setup();
      await user.click(printButton());
      expect((await screen.findByRole('alert')).textContent).toBe(`Failed to print: ${reason}`);
      expect(printCalls()).toEqual([]);
      expect(store.getState().isPrinting).toBe(false);
      const [entry] = current.stores.history.getState().jobs;
      expect(entry).toMatchObject({
        status: 'failed',
        errorMessage: reason,
        printerName: 'Packing Bench',
        elementsCount: 6,
      });

      cleanup();
      renderDialog({ document: DOCUMENT });
      await userEvent.setup().click(printButton());
      await screen.findByRole('status');
      expect(printCalls()).toHaveLength(1);
    },
  );
});

describe('PrintDialog: preview', () => {
  it('draws the label at its preview scale with every element', () => {
    renderDialog();
    const sheet = screen.getByTestId('preview-sheet');
    expect([sheet.style.width, sheet.style.height]).toEqual(['145px', '100px']);
    expect(screen.getByText('58×40mm (Retail / Barcode)')).toBeTruthy();
    expect(screen.getByText('66% scale')).toBeTruthy();
    const kinds = Array.from(sheet.querySelectorAll('[data-kind]'), (el) => el.getAttribute('data-kind'));
    expect(kinds).toEqual(['text', 'barcode', 'qrcode', 'line', 'box']);

    const text = sheet.querySelector<HTMLElement>('[data-kind="text"]')!;
    expect(text.textContent).toBe('Hello\nWorld');
    expect(text.style.transform).toBe('rotate(90deg)');
    expect([text.style.left, text.style.top, text.style.fontSize, text.style.fontWeight]).toEqual([
      '5px',
      '5px',
      '10px',
      '700',
    ]);
    const barcode = sheet.querySelector<HTMLElement>('[data-kind="barcode"]')!;
    expect(barcode.querySelectorAll('rect')).toHaveLength(23);
    expect(barcode.textContent).toBe('ZP-1');
    const box = sheet.querySelector<HTMLElement>('[data-kind="box"]')!;
    expect([box.style.width, box.style.height, box.style.borderWidth]).toEqual(['140px', '95px', '3px']);
  });

  it('does not break on a label read from an odd file', () => {
    const odd = readLabelDocument({
      size: { name: 7, width: 58, height: 40 },
      elements: [
        null,
        { type: 'text', content: { a: 1 }, x: 1, y: 1 },
        { type: 'barcode', x: 2 },
        { type: 'box', x: 1, y: 1, width: 5, height: 5 },
      ],
    })!;
    renderDialog({ document: odd });
    const sheet = screen.getByTestId('preview-sheet');
    expect(Array.from(sheet.querySelectorAll('[data-kind]'), (el) => el.getAttribute('data-kind'))).toEqual([
      'text',
      'box',
    ]);
    expect(screen.getByText('7 (58×40mm)')).toBeTruthy();
  });
});
