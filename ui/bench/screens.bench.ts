// Figures for the history and library screens in headless Chromium, printed,
// never asserted: the full application (its test build's page) with 100
// history entries and 200 saved labels. Screen switch: from the router's move
// to the next painted frame with the new screen (target under
// 100 ms). History search: from each key to the next painted frame with the
// filtered list (target under 16 ms a key). Library: from the router's move to
// the painted library of 1,000 labels, and of one label whose texts run to
// thousands of characters (target under 500 ms).
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { afterAll, beforeAll, it } from 'vitest';
import { openTestPage } from '../tests/support/chromiumPage';
import type { SavedLabel } from '../model/labelTypes';
import { HANG_GUARD_MS } from './hangGuard';
import { historyEntries, longTextLabel, savedLabels } from './screensData';

const PAGE_DIR = fileURLToPath(new URL('../tests/e2e-app/', import.meta.url));
const ROUNDS = 10;
/** Each route with a text that only its screen shows. */
const SWITCHES: readonly [path: string, marker: string][] = [
  ['/history', 'Print History & Queue'],
  ['/templates', 'Template & Label Library'],
  ['/settings', 'Configure thermal hardware'],
  ['/', 'Zumeli Print Studio • Universal'],
];
const SEARCH = 'warehouse thermal';

interface HarnessWindow {
  zumeliHarness: {
    router: { navigate: (options: { to: string }) => Promise<void> };
    jobHistoryStore: { setState: (state: object) => void };
    savedLabelsStore: { setState: (state: object) => void };
  };
  keyTimes: number[];
}

let outDir: string;

beforeAll(async () => {
  // Vitest runs with NODE_ENV "test", which would build React's development bundle.
  const nodeEnv = process.env.NODE_ENV;
  process.env.NODE_ENV = 'production';
  outDir = await mkdtemp(join(tmpdir(), 'screens-bench-'));
  try {
    await build({
      root: PAGE_DIR,
      configFile: join(PAGE_DIR, 'vite.config.ts'),
      logLevel: 'warn',
      build: { outDir, emptyOutDir: true, chunkSizeWarningLimit: 2000 },
    });
  } finally {
    process.env.NODE_ENV = nodeEnv;
  }
});

afterAll(async () => {
  if (outDir) await rm(outDir, { recursive: true, force: true });
});

const ms = (v: number) => `${v.toFixed(1)} ms`;

function summary(times: number[]): string {
  const sorted = [...times].sort((a, b) => a - b);
  const mean = times.reduce((a, b) => a + b, 0) / times.length;
  return `mean ${ms(mean)}, median ${ms(sorted[sorted.length >> 1])}, worst ${ms(sorted.at(-1)!)}`;
}

it('screen switches and history search with 100 entries and 200 saved labels', async () => {
  const { page, close } = await openTestPage(outDir, { width: 1200, height: 800 }, { timeoutMs: HANG_GUARD_MS });
  try {
    await page.waitForFunction(() => 'zumeliHarness' in window);
    const now = Date.now();
    await page.evaluate(
      ({ jobs, labels }) => {
        const { zumeliHarness } = window as unknown as HarnessWindow;
        zumeliHarness.jobHistoryStore.setState({ jobs });
        zumeliHarness.savedLabelsStore.setState({ savedLabels: labels });
      },
      { jobs: historyEntries(100, now), labels: savedLabels(200, now) },
    );

    const switchTimes = new Map<string, number[]>(SWITCHES.map(([path]) => [path, []]));
    for (let round = 0; round < ROUNDS; round += 1) {
      for (const [path, marker] of SWITCHES) {
        const time = await page.evaluate(
          ([to, text, guard]) =>
            new Promise<number>((resolve, reject) => {
              const { zumeliHarness } = window as unknown as HarnessWindow;
              const start = performance.now();
              void zumeliHarness.router.navigate({ to });
              const check = () => {
                if (document.querySelector('main')?.textContent?.includes(text)) {
                  requestAnimationFrame(() => resolve(performance.now() - start));
                } else if (performance.now() - start > guard)
                  reject(new Error(`${to} still not showing "${text}" after ${guard / 60_000} min`));
                else setTimeout(check, 0);
              };
              check();
            }),
          [path, marker, HANG_GUARD_MS] as const,
        );
        switchTimes.get(path)!.push(time);
      }
    }
    for (const [path, times] of switchTimes) {
      console.log(`switch to ${path} (${ROUNDS} times): ${summary(times)} (target < 100 ms)`);
    }

    await page.evaluate(() => (window as unknown as HarnessWindow).zumeliHarness.router.navigate({ to: '/history' }));
    const field = page.getByPlaceholder('Search history by name...');
    await field.click();
    await page.evaluate(() => {
      const w = window as unknown as HarnessWindow;
      w.keyTimes = [];
      window.addEventListener('keydown', (event) => w.keyTimes.push(event.timeStamp), true);
    });
    const keyTimes: number[] = [];
    for (const key of SEARCH) {
      await page.keyboard.press(key === ' ' ? 'Space' : key);
      keyTimes.push(
        await page.evaluate(
          () =>
            new Promise<number>((resolve) => {
              const w = window as unknown as HarnessWindow;
              const start = w.keyTimes.at(-1)!;
              // React has rendered by the time the key's handlers are done; the frame after shows it.
              requestAnimationFrame(() => resolve(performance.now() - start));
            }),
        ),
      );
    }
    const listed = await page.locator('[data-testid="history-entry"]').count();
    console.log(
      `history search, ${SEARCH.length} keys over 100 entries (${listed} listed at the end): ` +
        `${summary(keyTimes)} (target < 16 ms)`,
    );
  } finally {
    await close();
  }
});

/** The library's cases: what it holds, and how soon it should show. */
const LIBRARIES: readonly [what: string, labels: (now: number) => SavedLabel[], target: string][] = [
  ['1,000 labels from the catalog', (now) => savedLabels(1000, now), 'for comparison: long texts must not slow it'],
  ['one label of 10 texts of 3,000 characters', (now) => [longTextLabel(10, 3000, now)], 'target < 500 ms'],
  ['one label of 50 texts of 3,000 characters', (now) => [longTextLabel(50, 3000, now)], 'target < 500 ms'],
  ['one label of one text of 30,000 characters', (now) => [longTextLabel(1, 30_000, now)], 'target < 500 ms'],
];
const LIBRARY_ROUNDS = 3;

it('the library screen with 1,000 labels and with labels of long texts', async () => {
  const { page, close } = await openTestPage(outDir, { width: 1200, height: 800 }, { timeoutMs: HANG_GUARD_MS });
  try {
    await page.waitForFunction(() => 'zumeliHarness' in window);
    for (const [what, labels, target] of LIBRARIES) {
      await page.evaluate(
        (savedLabels) => (window as unknown as HarnessWindow).zumeliHarness.savedLabelsStore.setState({ savedLabels }),
        labels(Date.now()),
      );
      const times: number[] = [];
      for (let round = 0; round < LIBRARY_ROUNDS; round += 1) {
        await page.evaluate(() => (window as unknown as HarnessWindow).zumeliHarness.router.navigate({ to: '/' }));
        // From the router's move until the frame that lays out and paints the first card has been drawn.
        times.push(
          await page.evaluate(
            (guard) =>
              new Promise<number>((resolve, reject) => {
                const { zumeliHarness } = window as unknown as HarnessWindow;
                const start = performance.now();
                void zumeliHarness.router.navigate({ to: '/templates' });
                const check = () => {
                  if (document.querySelector('[data-testid="saved-grid"] article svg')) {
                    requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start), 0));
                  } else if (performance.now() - start > guard)
                    reject(new Error(`the library still not showing its labels after ${guard / 60_000} min`));
                  else setTimeout(check, 0);
                };
                check();
              }),
            HANG_GUARD_MS,
          ),
        );
      }
      console.log(`library of ${what} (${LIBRARY_ROUNDS} times): ${summary(times)} (${target})`);
    }
  } finally {
    await close();
  }
});
