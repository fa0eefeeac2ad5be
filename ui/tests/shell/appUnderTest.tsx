// The whole page (the real route table and layout) on a memory history, with
// a fresh set of stores for each test. A test file routes the page's default
// stores to `current.stores` with routedStores (see
// tests/support/forwardingStore.ts), called from vi.hoisted:
//
//   const current = await vi.hoisted(async () =>
//     (await import('../support/forwardingStore')).routedStores<PageStores>(['printer', 'history']),
//   );
import { act, render, waitFor } from '@testing-library/react';
import { expect, vi } from 'vitest';
import { RouterProvider, createMemoryHistory, createRouter } from '@tanstack/react-router';
import { routeTree } from '../../shell/router';
import type { PrinterDevice } from '../../stores/types';
import { settle } from '../support/fakeHost';

/** Renders the page at `path` and lets its start-up work (scans, probes) finish. */
export async function renderAppAt(path: string) {
  const router = createRouter({ routeTree, history: createMemoryHistory({ initialEntries: [path] }) });
  // jsdom has no scrolling; the router restores the scroll position on every move.
  vi.stubGlobal('scrollTo', () => {});
  const view = render(<RouterProvider router={router} />);
  // A screen loaded on first use (the designer) shows once its module is in.
  await waitFor(() => expect(view.container.querySelector('main')).not.toBeNull(), { timeout: 10_000 });
  await act(settle);
  return { ...view, router };
}

export function device(id: string, overrides: Partial<PrinterDevice> = {}): PrinterDevice {
  return {
    id,
    name: id,
    detail: `${id} detail`,
    deviceType: 'spooler',
    isLikelyPrinter: true,
    portName: null,
    printerName: id,
    jobCount: 0,
    isRecommended: false,
    category: 'thermal',
    status: 'ready',
    ...overrides,
  };
}

export const LAST_DEVICE_KEY = 'zumeli_printer_last_device';

/** The device the page finds connected from the last launch. */
export function connectedAtLoad(record: PrinterDevice) {
  localStorage.setItem(LAST_DEVICE_KEY, JSON.stringify(record));
}
