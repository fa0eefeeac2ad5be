import 'vitest-canvas-mock';
import { act, cleanup, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PRODUCT_WEB_ADDRESS } from '../../model/product';
import { IDLE_HOST_ANSWERS, installFakeHost, removeFakeHost, settle, type FakeHost } from '../support/fakeHost';
import { connectedAtLoad, device, renderAppAt } from './appUnderTest';
import { freshPageStores, type PageStores } from '../support/freshStores';

const current = await vi.hoisted(async () =>
  (await import('../support/forwardingStore')).routedStores<PageStores>(['printer', 'history', 'labels', 'designer']),
);

let host: FakeHost;

const sidebar = () => document.querySelector('aside')!;
const activeEntries = () =>
  Array.from(sidebar().querySelectorAll('a[data-active]'), (link) => link.textContent?.replace(/\d+$/, ''));
const entry = (label: string) => within(sidebar()).getByText(label).closest('a')!;
const badgeOf = (label: string) =>
  entry(label).querySelector('span:last-child:not(:first-of-type)')?.textContent ?? null;

async function start(path = '/') {
  current.stores = freshPageStores();
  return renderAppAt(path);
}

beforeEach(() => {
  localStorage.clear();
  host = installFakeHost(IDLE_HOST_ANSWERS);
});

afterEach(() => {
  cleanup();
  removeFakeHost();
});

describe('RootLayout: sidebar entries', () => {
  it.each([
    ['/', 'Dashboard'],
    ['/designer', 'Label Designer'],
    ['/templates', 'Templates & Library'],
    ['/history', 'Print History'],
    ['/printers', 'Printers & Hardware'],
    ['/settings', 'Settings'],
  ])('on %s only "%s" is active', async (path, label) => {
    await start(path);
    expect(activeEntries()).toEqual([label]);
  });

  it('lists the three sections with their entries in order, each a link to its path', async () => {
    await start();
    const links = Array.from(sidebar().querySelectorAll('nav a'), (a) => [
      a.textContent?.replace(/\d+$/, ''),
      a.getAttribute('href'),
    ]);
    expect(links).toEqual([
      ['Dashboard', '/'],
      ['Label Designer', '/designer'],
      ['Templates & Library', '/templates'],
      ['Print History', '/history'],
      ['Printers & Hardware', '/printers'],
      ['Settings', '/settings'],
    ]);
    expect(within(sidebar()).getByText('STUDIO')).toBeTruthy();
    expect(within(sidebar()).getByText('OPERATIONS')).toBeTruthy();
    expect(within(sidebar()).getByText('SYSTEM')).toBeTruthy();
  });

  it('moves between screens through the router, keeping the layout mounted', async () => {
    const { router } = await start();
    const aside = sidebar();
    await userEvent.setup().click(entry('Printers & Hardware'));
    await act(settle);
    expect(router.state.location.pathname).toBe('/printers');
    expect(screen.getByRole('heading', { level: 1, name: 'Printers & Hardware' })).toBeTruthy();
    expect(sidebar()).toBe(aside);
    expect(activeEntries()).toEqual(['Printers & Hardware']);
  });

  // A browser takes these to a new tab; the window would load the whole page again.
  it.each([
    ['a middle click', 'auxclick', { button: 1 }],
    ['a Ctrl+click', 'click', { ctrlKey: true }],
    ['a Shift+click', 'click', { shiftKey: true }],
    ['a Meta+click', 'click', { metaKey: true }],
    ['an Alt+click', 'click', { altKey: true }],
  ])('%s on an entry moves the router in place, as a plain click does', async (_name, type, init) => {
    const { router } = await start('/designer');
    const event = new MouseEvent(type, { bubbles: true, cancelable: true, ...init });
    act(() => {
      entry('Print History').dispatchEvent(event);
    });
    await act(settle);
    expect(event.defaultPrevented).toBe(true);
    expect(router.state.location.pathname).toBe('/history');
    expect(activeEntries()).toEqual(['Print History']);
  });

  it('a right click on an entry leaves the page where it is', async () => {
    const { router } = await start('/designer');
    const event = new MouseEvent('auxclick', { bubbles: true, cancelable: true, button: 2 });
    act(() => {
      entry('Print History').dispatchEvent(event);
    });
    await act(settle);
    expect(event.defaultPrevented).toBe(false);
    expect(router.state.location.pathname).toBe('/designer');
  });

  it("shows the router's not-found view inside the layout for an unknown path", async () => {
    await start('/no-such-screen');
    expect(sidebar()).toBeTruthy();
    expect(activeEntries()).toEqual([]);
    expect(screen.getByRole('main').textContent).toMatch(/not found/i);
  });
});

describe('RootLayout: counts', () => {
  it('badges follow the library and the history at once, and go at zero', async () => {
    await start();
    // Nothing stored yet: two demo labels and two demo jobs.
    expect(badgeOf('Templates & Library')).toBe('2');
    expect(badgeOf('Print History')).toBe('2');

    const { labels, history } = current.stores;
    act(() => {
      for (const label of labels.getState().savedLabels) labels.getState().deleteLabel(label.id);
      history.getState().clearHistory();
    });
    expect(badgeOf('Templates & Library')).toBeNull();
    expect(badgeOf('Print History')).toBeNull();

    act(() => {
      labels.getState().saveLabel({
        name: 'Mine',
        category: 'retail',
        description: '',
        size: { name: 'S', width: 40, height: 30 },
        elements: [],
      });
    });
    expect(badgeOf('Templates & Library')).toBe('1');
    expect(badgeOf('Print History')).toBeNull();
  });

  it('the history badge stops at the history limit of 100', async () => {
    await start();
    const { history } = current.stores;
    const job = { ...history.getState().jobs[0], id: undefined, timestamp: undefined };
    act(() => {
      for (let i = 0; i < 105; i += 1) history.getState().addJob(job);
    });
    expect(badgeOf('Print History')).toBe('100');
  });
});

describe('RootLayout: printer card', () => {
  const card = () => within(sidebar()).getByTitle('Click to configure thermal printer connection');

  it.each([
    ['spooler', 'Direct Driver • Ready'],
    ['tcp', 'TCP Network • Ready'],
    ['serial', 'Bluetooth SPP • Ready'],
    ['usb-something', 'Bluetooth SPP • Ready'],
  ])('a connected "%s" device reads "%s" under its name', async (deviceType, line) => {
    connectedAtLoad(device('desk', { name: 'Desk Printer', deviceType }));
    await start();
    expect(card().textContent).toBe(`Desk Printer${line}`);
    expect(card().querySelector('[data-connected="true"]')).toBeTruthy();
  });

  it('after a disconnect reads "No printer connected" / "Click to connect" with the grey dot', async () => {
    connectedAtLoad(device('desk', { name: 'Desk Printer' }));
    await start('/settings');
    act(() => current.stores.printer.getState().disconnect());
    expect(card().textContent).toBe('No printer connectedClick to connect');
    expect(card().querySelector('[data-connected="false"]')).toBeTruthy();
  });

  it('opens the connect dialog, which scans; closing it keeps the page', async () => {
    await start('/settings');
    const scansBefore = host.commands().filter((c) => c === 'list_printer_devices').length;
    const user = userEvent.setup();
    await user.click(card());
    await act(settle);
    expect(screen.getByRole('dialog', { name: 'Connect Thermal Printer' })).toBeTruthy();
    expect(host.commands().filter((c) => c === 'list_printer_devices').length).toBe(scansBefore + 1);
    await user.click(screen.getByRole('button', { name: 'Done' }));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('probes a device kept from the last launch as soon as the page starts, on any screen', async () => {
    connectedAtLoad(device('desk', { name: 'Desk Printer' }));
    await start('/settings');
    expect(host.calls.find((c) => c.command === 'probe_printer_connection')?.args).toEqual({
      target: { type: 'spooler', printerName: 'desk' },
    });
  });
});

describe('RootLayout: web-site link', () => {
  it('opens the product site outside the page, showing its host name', async () => {
    await start();
    const link = within(sidebar()).getByTitle('Visit Zumeli Official Website');
    expect(link.getAttribute('href')).toBe(PRODUCT_WEB_ADDRESS);
    expect(link.getAttribute('target')).toBe('_blank');
    expect(link.getAttribute('rel')).toBe('noopener noreferrer');
    expect(link.textContent).toBe(new URL(PRODUCT_WEB_ADDRESS).hostname);
  });
});

describe('RootLayout: a screen that fails to render', () => {
  // A device record whose name is no text: the printers screen cannot draw its row.
  const BROKEN = { ...device('broken'), name: { first: 'not text' } } as unknown as ReturnType<typeof device>;

  it('shows the error view in the main area while the sidebar keeps working, until "Try Again"', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    connectedAtLoad(device('desk', { name: 'Desk Printer' }));
    host.answer('list_printer_devices', [BROKEN]);
    const { router } = await start('/printers');
    expect(screen.getByRole('heading', { name: 'Something went wrong in this view' })).toBeTruthy();

    const user = userEvent.setup();
    await user.click(entry('Dashboard'));
    await act(settle);
    // The error belongs to the layout's boundary: it stays on the next screen.
    expect(router.state.location.pathname).toBe('/');
    expect(activeEntries()).toEqual(['Dashboard']);
    expect(screen.getByRole('heading', { name: 'Something went wrong in this view' })).toBeTruthy();
    expect(within(sidebar()).getByText('Desk Printer')).toBeTruthy();

    await user.click(screen.getByRole('button', { name: 'Try Again' }));
    await act(settle);
    expect(screen.queryByText('Something went wrong in this view')).toBeNull();
    expect(screen.getByRole('heading', { level: 1 }).textContent).toMatch(/^Good (morning|afternoon|evening)$/);
  });
});
