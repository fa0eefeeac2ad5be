import type { StoreApi, UseBoundStore } from 'zustand';

type StoreHook<T> = UseBoundStore<StoreApi<T>>;

/**
 * A store hook that hands every use on to whichever store `current` answers.
 * A component imports the page's default store; a test that mocks that
 * export with this hook gives the component a fresh store (from the
 * factories) in each test:
 *
 *   vi.mock('../../stores/printerStore', async (original) => ({
 *     ...(await original()),
 *     usePrinterStore: (await import('../support/forwardingStore')).forwardingHook(() => stores.printer),
 *   }));
 */
export function forwardingHook<T>(current: () => StoreHook<T>): StoreHook<T> {
  const hook = ((selector?: (state: T) => unknown) =>
    current()(selector as (state: T) => unknown)) as unknown as StoreHook<T>;
  hook.getState = () => current().getState();
  hook.getInitialState = () => current().getInitialState();
  hook.setState = ((...args: Parameters<StoreApi<T>['setState']>) =>
    current().setState(...args)) as StoreApi<T>['setState'];
  hook.subscribe = (listener) => current().subscribe(listener);
  return hook;
}
