import { vi } from 'vitest';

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
