// Start-up figures of the application beside a bare WebKitGTK window:
// time from asking the driver for a session (which launches the program) to
// the first frame painted with the dashboard drawn (the sidebar and the
// greeting; for the bare window, its empty page), and the resident memory of
// every process the program started (the web view's helpers included).
// Prints both, the ratios and the targets beside them.
import fs from 'node:fs';
import { newSession, startDriver, temporaryDataHome } from '../tests/e2e/webdriver.mjs';

const [appBinary, bareBinary, runs = '3'] = process.argv.slice(2);

function descendants(pid) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // the process ended meanwhile
    }
  }
  const found = [];
  const queue = [...(children.get(pid) ?? [])];
  while (queue.length) {
    const next = queue.shift();
    found.push(next);
    queue.push(...(children.get(next) ?? []));
  }
  return found;
}

function residentKiB(pid) {
  try {
    const line = fs.readFileSync(`/proc/${pid}/status`, 'utf8').split('\n').find((l) => l.startsWith('VmRSS:'));
    return line ? Number(line.split(/\s+/)[1]) : 0;
  } catch {
    return 0;
  }
}

// Resolves once `ready()` holds, two frames later (so the frame with it is painted).
const PAINTED = `
  const done = arguments[arguments.length - 1];
  const ready = new Function(arguments[0]);
  const frame = () => requestAnimationFrame(() => requestAnimationFrame(() => done(Date.now())));
  const started = Date.now();
  const check = () => {
    if (document.readyState === 'complete' && ready()) frame();
    else if (Date.now() - started > 30000) done(null);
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
    const painted = await session.executeAsync(PAINTED, [readyScript]);
    if (painted === null) throw new Error(`${binary} did not draw its first screen within 30 s`);
    await new Promise((resolve) => setTimeout(resolve, 1000));  // let the helpers settle
    const kib = descendants(driver.pid).reduce((sum, pid) => sum + residentKiB(pid), 0);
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
const row = (name, r) => `${name.padEnd(22)} ${String(r.paintMs).padStart(6)} ms  ${r.rssMiB.toFixed(1).padStart(7)} MiB`;
console.log(`median of ${runs} launches      first paint   resident memory`);
console.log(row('Zumeli Print', app));
console.log(row('bare WebKitGTK window', bare));
console.log(row('  with one line of text', bareText));
console.log(`ratio (app / bare)     ${(app.paintMs / bare.paintMs).toFixed(2).padStart(6)} x   ${(app.rssMiB / bare.rssMiB).toFixed(2).padStart(7)} x`);
console.log(`ratio (app / text)     ${(app.paintMs / bareText.paintMs).toFixed(2).padStart(6)} x   ${(app.rssMiB / bareText.rssMiB).toFixed(2).padStart(7)} x`);
console.log('targets                  1.30 x      1.20 x');
