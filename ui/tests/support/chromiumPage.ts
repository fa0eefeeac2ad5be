// Builds a test page with Vite and opens it in headless Chromium. The page is
// served from the build folder through request interception, so nothing
// listens on a port and no request leaves the browser; every request for
// another origin is refused and recorded.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Page } from 'playwright-core';
import { build } from 'vite';

const UI_DIR = fileURLToPath(new URL('../../', import.meta.url));
export const TEST_ORIGIN = 'http://page.test';

const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  // The window's own scheme is a secure context, and crypto.randomUUID needs one.
  `--unsafely-treat-insecure-origin-as-secure=${TEST_ORIGIN}`,
];

/**
 * Builds the page whose index.html is in `pageDir` into a fresh folder, with
 * the product's Vite configuration unless `configFile` names another; returns the folder.
 */
export async function buildTestPage(pageDir: string, configFile = join(UI_DIR, 'vite.config.ts')): Promise<string> {
  const outDir = await mkdtemp(join(tmpdir(), 'test-page-'));
  await build({
    root: pageDir,
    configFile,
    logLevel: 'warn',
    build: { outDir, emptyOutDir: true, chunkSizeWarningLimit: 2000 },
  });
  return outDir;
}

export interface OpenedPage {
  page: Page;
  /** script errors the page raised */
  errors: Error[];
  /** addresses of other origins that the page asked for */
  refused: string[];
  close: () => Promise<void>;
}

/**
 * Opens the built page in a fresh profile at the given window size. A
 * `timeoutMs` given holds for the launch and, in place of Playwright's own
 * limits, for every wait on the page.
 */
export async function openTestPage(
  outDir: string,
  viewport = { width: 1200, height: 800 },
  { timeoutMs }: { timeoutMs?: number } = {},
): Promise<OpenedPage> {
  const profile = await mkdtemp(join(tmpdir(), 'test-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_ARGS,
    viewport,
    deviceScaleFactor: 1,
    timeout: timeoutMs,
  });
  if (timeoutMs !== undefined) context.setDefaultTimeout(timeoutMs);
  const refused: string[] = [];
  await context.route('**/*', (route) => {
    const url = new URL(route.request().url());
    if (url.origin !== TEST_ORIGIN) {
      refused.push(url.href);
      return route.abort();
    }
    const path = normalize(url.pathname === '/' ? '/index.html' : url.pathname);
    return route.fulfill({ path: join(outDir, path) });
  });
  const page = context.pages()[0] ?? (await context.newPage());
  const errors: Error[] = [];
  page.on('pageerror', (error) => errors.push(error));
  await page.goto(`${TEST_ORIGIN}/`);
  const close = async () => {
    await context.close();
    await rm(profile, { recursive: true, force: true });
  };
  return { page, errors, refused, close };
}

/**
 * Resolves once the page's transitions and opening animations have run out
 * (endless ones, such as a spinner, are left alone) and two more frames are
 * drawn: the moment to take a screenshot.
 */
export async function settled(page: Page): Promise<void> {
  await page.evaluate(async () => {
    const finite = document
      .getAnimations()
      .filter((animation) => Number.isFinite(animation.effect?.getComputedTiming().endTime));
    await Promise.all(finite.map((animation) => animation.finished.catch(() => undefined)));
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  });
}
