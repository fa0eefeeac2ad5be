import { create } from 'zustand';
import { readSettingsPatch } from './readSettings';
import { keepStored, parseJsonOrUndefined, readStoredJson } from './storage';
import { keepTogether, type StoreChange } from './storeChange';
import { DEFAULT_SETTINGS, SETTING_NAMES, type AppSettings } from './appSettings';

export const SETTINGS_KEY = 'zumeli_desktop_app_settings';

const SETTINGS_NOT_SAVED = 'Your settings change was not saved';

export interface SettingsActions {
  /** true when the change was kept; otherwise the settings stay as stored */
  updateSettings: (patch: Partial<AppSettings>) => boolean;
  /** the settings' part of a change that another store keeps in the same write */
  settingsChange: (patch: Partial<AppSettings>) => StoreChange;
  /** true when the reset was kept */
  resetDefaults: () => boolean;
  exportSettingsJson: () => string;
  /** true when the text was a JSON object or array and was applied and kept */
  importSettingsJson: (text: string) => boolean;
}

export type SettingsStore = AppSettings & SettingsActions;

/**
 * `base` with the known members of `patch` laid over it, in the fixed member
 * order. Settings from outside the page reach it through readSettingsPatch.
 */
export function overlaySettings(base: AppSettings, patch: object): AppSettings {
  const result = { ...base } as Record<string, unknown>;
  for (const name of SETTING_NAMES) {
    if (Object.prototype.hasOwnProperty.call(patch, name)) {
      result[name] = (patch as Record<string, unknown>)[name];
    }
  }
  return result as unknown as AppSettings;
}

/** The fourteen settings of a store state, without its actions. */
export function settingsOf(state: AppSettings): AppSettings {
  return overlaySettings(DEFAULT_SETTINGS, state);
}

function loadSettings(): AppSettings {
  return overlaySettings(DEFAULT_SETTINGS, readSettingsPatch(readStoredJson(SETTINGS_KEY)));
}

/** A settings store loaded from local storage. */
export function createSettingsStore() {
  return create<SettingsStore>()((set, get) => ({
    ...loadSettings(),
    updateSettings: (patch) => keepTogether(SETTINGS_NOT_SAVED, [get().settingsChange(patch)]),
    settingsChange: (patch) => {
      const next = overlaySettings(settingsOf(get()), patch);
      return { entries: [{ key: SETTINGS_KEY, value: next }], apply: () => set(next) };
    },
    resetDefaults: () =>
      keepStored('The settings were not reset', [{ key: SETTINGS_KEY }], () => set({ ...DEFAULT_SETTINGS })),
    exportSettingsJson: () => JSON.stringify(settingsOf(get()), null, 2),
    importSettingsJson: (text) => {
      const parsed = parseJsonOrUndefined(text);
      if (typeof parsed !== 'object' || parsed === null) return false;
      return get().updateSettings(readSettingsPatch(parsed));
    },
  }));
}

/** The page's settings, loaded when the page starts. */
export const useSettingsStore = createSettingsStore();
