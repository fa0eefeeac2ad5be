// Figures for the print dialog in headless Chromium (no pass or fail): time
// from opening the dialog on a label of 200 elements to the next painted
// frame with every element in the preview (target < 200 ms).
import { createReadStream } from 'node:fs';
import { mkdtemp, rm, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { build } from 'vite';

const OPENINGS = 30;
const uiRoot = fileURLToPath(new URL('..', import.meta.url));
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.woff2': 'font/woff2', '.woff': 'font/woff' };

async function buildPage() {
  const outDir = await mkdtemp(join(tmpdir(), 'print-dialog-bench-'));
  await build({
    configFile: join(uiRoot, 'vite.config.ts'),
    root: join(uiRoot, 'bench/printDialog'),
    base: './',
    logLevel: 'warn',
    build: { outDir, emptyOutDir: true },
  });
  return outDir;
}

/** Serves the built page on a loopback port of the system's choosing. */
function serve(dir) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(dir, path === '/' ? 'index.html' : path);
    const info = await stat(file).catch(() => null);
    if (!file.startsWith(dir) || !info?.isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const ms = (v) => `${v.toFixed(1)} ms`;

const outDir = await buildPage();
const server = await serve(outDir);
const profile = await mkdtemp(join(tmpdir(), 'print-dialog-bench-profile-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: '/usr/bin/chromium',
  headless: true,
  viewport: { width: 1200, height: 800 },
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
});
try {
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(`http://127.0.0.1:${server.address().port}/`, { waitUntil: 'networkidle' });
  const first = await page.evaluate(() => window.printDialogBench.open());
  await page.evaluate(() => window.printDialogBench.close());
  const times = [];
  for (let i = 0; i < OPENINGS; i += 1) {
    times.push(await page.evaluate(() => window.printDialogBench.open()));
    await page.evaluate(() => window.printDialogBench.close());
  }
  const mean = times.reduce((a, b) => a + b, 0) / times.length;
  console.log(`print dialog on 200 elements, first opening: ${ms(first)}`);
  console.log(`print dialog on 200 elements, ${OPENINGS} openings: mean ${ms(mean)}, worst ${ms(Math.max(...times))} (target < 200 ms)`);
} finally {
  await context.close();
  server.close();
  await rm(profile, { recursive: true, force: true });
  await rm(outDir, { recursive: true, force: true });
}
