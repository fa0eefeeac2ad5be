import { vi } from 'vitest';
import type { StoreApi, UseBoundStore } from 'zustand';
import type { useDesignerStore } from '../../stores/designerStore';
import type { useJobHistoryStore } from '../../stores/jobHistoryStore';
import type { usePrinterStore } from '../../stores/printerStore';
import type { useSavedLabelsStore } from '../../stores/savedLabelsStore';
import type { useSettingsStore } from '../../stores/settingsStore';

type StoreHook<T> = UseBoundStore<StoreApi<T>>;

/**
 * A store hook that hands every use on to whichever store `current` answers.
 * A component imports the page's default store; a test that mocks that
 * export with this hook gives the component a fresh store (from the
 * factories) in each test.
 */
function forwardingHook<T>(current: () => StoreHook<T>): StoreHook<T> {
  const hook = ((selector?: (state: T) => unknown) =>
    current()(selector as (state: T) => unknown)) as unknown as StoreHook<T>;
  hook.getState = () => current().getState();
  hook.getInitialState = () => current().getInitialState();
  hook.setState = ((...args: Parameters<StoreApi<T>['setState']>) =>
    current().setState(...args)) as StoreApi<T>['setState'];
  hook.subscribe = (listener) => current().subscribe(listener);
  return hook;
}

interface ForwardedStores {
  printer?: () => typeof usePrinterStore;
  history?: () => typeof useJobHistoryStore;
  labels?: () => typeof useSavedLabelsStore;
  settings?: () => typeof useSettingsStore;
  designer?: () => typeof useDesignerStore;
}

const STORE_HOOKS: { [name in keyof ForwardedStores]-?: readonly [path: string, hook: string] } = {
  printer: ['../../stores/printerStore', 'usePrinterStore'],
  history: ['../../stores/jobHistoryStore', 'useJobHistoryStore'],
  labels: ['../../stores/savedLabelsStore', 'useSavedLabelsStore'],
  settings: ['../../stores/settingsStore', 'useSettingsStore'],
  designer: ['../../stores/designerStore', 'useDesignerStore'],
};

/**
 * Mocks the named default store hooks with forwardingHook, each routed to the
 * store its getter answers, for every module imported after the call. Call it
 * from vi.hoisted, which runs before the test file's imports:
 *
 *   const current = await vi.hoisted(async () => {
 *     const current = { stores: undefined as unknown as AppStores };
 *     (await import('../support/forwardingStore')).forwardStoreHooks({ printer: () => current.stores.printer });
 *     return current;
 *   });
 */
export function forwardStoreHooks(stores: ForwardedStores) {
  for (const [name, current] of Object.entries(stores) as Array<[keyof ForwardedStores, () => StoreHook<unknown>]>) {
    const [path, hook] = STORE_HOOKS[name];
    vi.doMock(path, async (original) => ({ ...(await original<object>()), [hook]: forwardingHook(current) }));
  }
}

type StoreName = keyof ForwardedStores;

/**
 * A holder whose `stores` the named default store hooks answer from: a test
 * sets `stores` to a fresh set. Call it from vi.hoisted, as forwardStoreHooks:
 *
 *   const current = await vi.hoisted(async () =>
 *     (await import('../support/forwardingStore')).routedStores<AppStores>(['printer', 'history']),
 *   );
 */
export function routedStores<S extends { [name in StoreName]?: unknown }>(
  names: ReadonlyArray<StoreName & keyof S>,
): { stores: S } {
  const current = { stores: undefined as unknown as S };
  const stores: ForwardedStores = {};
  for (const name of names) (stores as Record<StoreName, () => unknown>)[name] = () => current.stores[name];
  forwardStoreHooks(stores);
  return current;
}
