import { beforeEach, describe, expect, it } from 'vitest';
import { DEFAULT_SETTINGS } from '../../stores/appSettings';
import { settingsOf } from '../../stores/settingsStore';
import { freshStores } from '../support/freshStores';

const KEY = 'zumeli_desktop_app_settings';
const SETTING_NAMES = [
  'defaultPrinterId',
  'networkPrinterIp',
  'networkPrinterPort',
  'autoConnect',
  'baudRate',
  'paperWidth',
  'autoCut',
  'density',
  'speed',
  'soundFeedback',
  'calibrateAfterPrint',
  'gridSize',
  'snapToGrid',
  'measurementUnit',
];

function loadSettings() {
  return { store: freshStores().settings, settingsOf };
}

beforeEach(() => localStorage.clear());

describe('loading the settings', () => {
  it('has the fourteen defaults in order', () => {
    expect(Object.keys(DEFAULT_SETTINGS)).toEqual(SETTING_NAMES);
  });

  it('lays stored members over the defaults, so a missing speed is 4', async () => {
    localStorage.setItem(KEY, JSON.stringify({ density: 14, paperWidth: '80mm', autoConnect: false }));
    const { store, settingsOf } = loadSettings();
    expect(settingsOf(store.getState())).toEqual({
      ...DEFAULT_SETTINGS,
      density: 14,
      paperWidth: '80mm',
      autoConnect: false,
    });
    expect(store.getState().speed).toBe(4);
  });

  it.each([
    ['missing', null],
    ['broken', '{"density":'],
    ['a number', '5'],
    ['an array', '[1,2]'],
    ['null', 'null'],
  ])('gives the defaults when the stored text is %s, writing nothing', async (_case, stored) => {
    if (stored !== null) localStorage.setItem(KEY, stored);
    const { store, settingsOf } = loadSettings();
    expect(settingsOf(store.getState())).toEqual(DEFAULT_SETTINGS);
    expect(localStorage.getItem(KEY)).toBe(stored);
  });
});

describe('settings actions', () => {
  it('updates known members, ignores others and writes all fourteen compactly', async () => {
    const { store } = loadSettings();
    store.getState().updateSettings({ density: 3, bogus: 1 } as never);
    expect(store.getState().density).toBe(3);
    expect('bogus' in store.getState()).toBe(false);
    const text = localStorage.getItem(KEY)!;
    expect(Object.keys(JSON.parse(text))).toEqual(SETTING_NAMES);
    expect(text).not.toContain('\n');
  });

  it('resets to the defaults and removes the stored entry', async () => {
    const { store, settingsOf } = loadSettings();
    store.getState().updateSettings({ soundFeedback: false });
    store.getState().resetDefaults();
    expect(settingsOf(store.getState())).toEqual(DEFAULT_SETTINGS);
    expect(localStorage.getItem(KEY)).toBeNull();
  });

  it('exports the fourteen members with two-space indentation', async () => {
    const { store } = loadSettings();
    const text = store.getState().exportSettingsJson();
    expect(text).toBe(JSON.stringify(DEFAULT_SETTINGS, null, 2));
  });

  it.each([
    ['a number', '5', false],
    ['null', 'null', false],
    ['unparsable text', 'density=3', false],
    ['an array', '[{"density":3}]', true],
  ])('imports %s: answers %s and changes nothing', async (_case, text, answer) => {
    const { store, settingsOf } = loadSettings();
    expect(store.getState().importSettingsJson(text)).toBe(answer);
    expect(settingsOf(store.getState())).toEqual(DEFAULT_SETTINGS);
  });

  it('imports an object holding only density by changing that member alone', async () => {
    const { store, settingsOf } = loadSettings();
    expect(store.getState().importSettingsJson('{"density":7}')).toBe(true);
    expect(settingsOf(store.getState())).toEqual({ ...DEFAULT_SETTINGS, density: 7 });
  });
});
