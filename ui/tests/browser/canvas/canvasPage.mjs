// Builds the canvas test page and opens it in headless Chromium. The page is
// served from the build folder through request interception, so nothing
// listens on a port and no request leaves the browser.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { build } from 'vite';

const pageDir = fileURLToPath(new URL('.', import.meta.url));
const uiDir = fileURLToPath(new URL('../../../', import.meta.url));
const ORIGIN = 'http://canvas.test';

const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
];

/** Builds the page into a fresh folder; returns the folder. */
export async function buildCanvasPage() {
  const outDir = await mkdtemp(join(tmpdir(), 'canvas-page-'));
  await build({
    root: pageDir,
    configFile: join(uiDir, 'vite.config.ts'),
    logLevel: 'warn',
    build: { outDir, emptyOutDir: true, chunkSizeWarningLimit: 2000 },
  });
  return outDir;
}

/**
 * Opens the built page at the given viewport and waits until the canvas
 * harness is there. Returns the page and a close function that removes
 * everything it made.
 */
export async function openCanvasPage(outDir, viewport = { width: 1200, height: 800 }) {
  const profile = await mkdtemp(join(tmpdir(), 'canvas-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_ARGS,
    viewport,
    deviceScaleFactor: 1,
  });
  await context.route('**/*', (route) => {
    const url = new URL(route.request().url());
    if (url.origin !== ORIGIN) return route.abort();
    const path = normalize(url.pathname === '/' ? '/index.html' : url.pathname);
    return route.fulfill({ path: join(outDir, path) });
  });
  const page = context.pages()[0] ?? (await context.newPage());
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  await page.goto(`${ORIGIN}/`);
  await page.waitForFunction(() => window.canvasHarness !== undefined, null, { timeout: 10_000 });
  const close = async () => {
    await context.close();
    await rm(profile, { recursive: true, force: true });
  };
  return { page, errors, close };
}
