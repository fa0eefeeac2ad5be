import { afterEach, beforeEach, vi } from 'vitest';

// Stores read local storage once, when their module loads; a test that seeds
// storage first loads them afresh.

export async function freshStores() {
  vi.resetModules();
  const [history, settings, labels, printer, backup] = await Promise.all([
    import('../../stores/jobHistoryStore'),
    import('../../stores/settingsStore'),
    import('../../stores/savedLabelsStore'),
    import('../../stores/printerStore'),
    import('../../stores/backup'),
  ]);
  return { history, settings, labels, printer, backup };
}

/** Makes every local-storage write fail, as a full storage does. */
export function refuseStorageWrites() {
  return vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
    throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
  });
}

/** The moment the stores load in the tests that look at times, and at which the clock stands still. */
export const LOADED_AT = new Date('2026-09-16T12:00:00.000Z');

/** Before each test: empty local storage and a clock held at LOADED_AT; real time again after it. */
export function startEachTestAtLoadTime() {
  beforeEach(() => {
    localStorage.clear();
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(LOADED_AT);
  });
  afterEach(() => {
    vi.useRealTimers();
  });
}
