import { afterEach, beforeEach, vi } from 'vitest';
import { createDesignerStore } from '../../stores/designerStore';
import { createJobHistoryStore } from '../../stores/jobHistoryStore';
import { createPrinterStore } from '../../stores/printerStore';
import { createSavedLabelsStore } from '../../stores/savedLabelsStore';
import { createSettingsStore } from '../../stores/settingsStore';

// Stores read local storage once, when they are made; a test that seeds
// storage first makes a fresh set, the printer store wired to its neighbours.

export function freshStores() {
  const history = createJobHistoryStore();
  const settings = createSettingsStore();
  const labels = createSavedLabelsStore();
  const printer = createPrinterStore({ settingsStore: settings, jobHistoryStore: history });
  return { history, settings, labels, printer };
}

/** The stores a whole screen or page reads: the fresh set and a designer. */
export function freshPageStores() {
  return { ...freshStores(), designer: createDesignerStore() };
}

export type PageStores = ReturnType<typeof freshPageStores>;

/**
 * Makes every local-storage write fail as a full storage does, or only the
 * writes of `keys` when given; removals fail the same way.
 */
export function refuseStorageWrites(keys?: readonly string[]) {
  const refuses = (key: string) => !keys || keys.includes(key);
  const setItem = Storage.prototype.setItem;
  const removeItem = Storage.prototype.removeItem;
  const full = () => new DOMException('The quota has been exceeded.', 'QuotaExceededError');
  vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key: string, value: string) {
    if (refuses(key)) throw full();
    setItem.call(this, key, value);
  });
  vi.spyOn(Storage.prototype, 'removeItem').mockImplementation(function (this: Storage, key: string) {
    if (refuses(key)) throw full();
    removeItem.call(this, key);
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
