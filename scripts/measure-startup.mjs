// Start-up figures of the application beside a bare WebKitGTK window:
// time from asking the driver for a session (which launches the program) to
// the first frame painted with the dashboard drawn (the sidebar and the
// greeting; for the bare window, its empty page), and the resident memory of
// every process the program started (the web view's helpers included).
// Prints both, the ratios and the targets beside them.
import fs from 'node:fs';
import { descendants, memoryKiB } from './process-tree.mjs';
import { newSession, startDriver, temporaryDataHome } from '../tests/e2e/webdriver.mjs';

const [appBinary, bareBinary, runs = '3'] = process.argv.slice(2);
// The only limit on a launch: it guards against a hang, far above any loaded time.
const HANG_GUARD_MS = 10 * 60_000;

// Resolves once `ready()` holds, two frames later (so the frame with it is painted).
const PAINTED = `
  const done = arguments[arguments.length - 1];
  const ready = new Function(arguments[0]);
  const guard = arguments[1];
  const frame = () => requestAnimationFrame(() => requestAnimationFrame(() => done(Date.now())));
  const started = Date.now();
  const check = () => {
    if (document.readyState === 'complete' && ready()) frame();
    else if (Date.now() - started > guard) done(null);
    else setTimeout(check, 5);
  };
  check();`;
const DASHBOARD_DRAWN =
  'return !!document.querySelector("aside nav") && /^Good (morning|afternoon|evening)$/.test(document.querySelector("main h1")?.textContent ?? "");';
const PAGE_LOADED = 'return true;';

async function measure(binary, readyScript, environment) {
  const dataHome = temporaryDataHome();
  const driver = await startDriver({ XDG_DATA_HOME: dataHome, ...environment });
  try {
    const started = Date.now();
    const session = await newSession(driver, binary);
    await session.request('POST', '/timeouts', { script: HANG_GUARD_MS });
    const painted = await session.executeAsync(PAINTED, [readyScript, HANG_GUARD_MS]);
    if (painted === null)
      throw new Error(`${binary} did not draw its first screen within ${HANG_GUARD_MS / 60_000} min`);
    await new Promise((resolve) => setTimeout(resolve, 1000)); // let the helpers settle
    const kib = descendants(driver.pid).reduce((sum, { pid }) => sum + memoryKiB(pid), 0);
    await session.close();
    return { paintMs: painted - started, rssMiB: kib / 1024 };
  } finally {
    driver.stop();
    fs.rmSync(dataHome, { recursive: true, force: true });
  }
}

async function median(binary, readyScript, environment = {}) {
  const results = [];
  for (let i = 0; i < Number(runs); i++) results.push(await measure(binary, readyScript, environment));
  const middle = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  return { paintMs: middle(results.map((r) => r.paintMs)), rssMiB: middle(results.map((r) => r.rssMiB)) };
}

const app = await median(appBinary, DASHBOARD_DRAWN);
const bare = await median(bareBinary, PAGE_LOADED);
// The first text a fresh web process lays out sets up its fonts, which the empty page never does.
const bareText = await median(bareBinary, PAGE_LOADED, {
  BARE_WINDOW_HTML: '<!doctype html><title>text</title><p style="font-family: sans-serif">Good morning ⚡ • ⚠️</p>',
});
const row = (name, r) =>
  `${name.padEnd(22)} ${String(r.paintMs).padStart(6)} ms  ${r.rssMiB.toFixed(1).padStart(7)} MiB`;
console.log(`median of ${runs} launches      first paint   resident memory`);
console.log(row('Zumeli Print', app));
console.log(row('bare WebKitGTK window', bare));
console.log(row('  with one line of text', bareText));
console.log(
  `ratio (app / bare)     ${(app.paintMs / bare.paintMs).toFixed(2).padStart(6)} x   ${(app.rssMiB / bare.rssMiB).toFixed(2).padStart(7)} x`,
);
console.log(
  `ratio (app / text)     ${(app.paintMs / bareText.paintMs).toFixed(2).padStart(6)} x   ${(app.rssMiB / bareText.rssMiB).toFixed(2).padStart(7)} x`,
);
console.log('targets                  1.30 x      1.20 x');
