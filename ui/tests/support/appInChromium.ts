// The whole application in headless Chromium: the full-application test page
// (ui/tests/e2e-app), whose start page hands the stores and the router to
// scripts as window.zumeliHarness.
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import type { SavedLabel } from '../../model/labelTypes';
import { buildTestPage } from './chromiumPage';

const APP_PAGE_DIR = fileURLToPath(new URL('../e2e-app/', import.meta.url));

export interface AppHarness {
  router: { navigate: (options: { to: string }) => Promise<void> };
  savedLabelsStore: {
    getState: () => { savedLabels: SavedLabel[] };
    setState: (state: { savedLabels: SavedLabel[] }) => void;
  };
}

export type AppWindow = Window & { zumeliHarness: AppHarness };

/** Builds the full-application test page into a fresh folder; returns the folder. */
export function buildAppPage(): Promise<string> {
  return buildTestPage(APP_PAGE_DIR, join(APP_PAGE_DIR, 'vite.config.ts'));
}

/** Waits until the opened page has mounted the application and handed over its harness. */
export async function appMounted(page: Page): Promise<void> {
  await page.waitForFunction(() => 'zumeliHarness' in window && !!document.querySelector('#root main'), null, {
    timeout: 60_000,
  });
}
