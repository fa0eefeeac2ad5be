// Start-up figures of the application beside a bare WebKitGTK window:
// time from asking the driver for a session (which launches the program) to
// the page's first painted frame, and the resident memory of every process
// the program started (the web view's helpers included). Prints both and the ratio.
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

async function measure(binary) {
  const dataHome = temporaryDataHome();
  const driver = await startDriver({ XDG_DATA_HOME: dataHome });
  try {
    const started = Date.now();
    const session = await newSession(driver, binary);
    const painted = await session.executeAsync(`
      const done = arguments[arguments.length - 1];
      const frame = () => requestAnimationFrame(() => requestAnimationFrame(() => done(Date.now())));
      if (document.readyState === 'complete') frame(); else addEventListener('load', frame);`);
    await new Promise((resolve) => setTimeout(resolve, 1000));  // let the helpers settle
    const kib = descendants(driver.pid).reduce((sum, pid) => sum + residentKiB(pid), 0);
    await session.close();
    return { paintMs: painted - started, rssMiB: kib / 1024 };
  } finally {
    driver.stop();
    fs.rmSync(dataHome, { recursive: true, force: true });
  }
}

async function median(binary) {
  const results = [];
  for (let i = 0; i < Number(runs); i++) results.push(await measure(binary));
  const middle = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  return { paintMs: middle(results.map((r) => r.paintMs)), rssMiB: middle(results.map((r) => r.rssMiB)) };
}

const app = await median(appBinary);
const bare = await median(bareBinary);
const row = (name, r) => `${name.padEnd(22)} ${String(r.paintMs).padStart(6)} ms  ${r.rssMiB.toFixed(1).padStart(7)} MiB`;
console.log(`median of ${runs} launches      first paint   resident memory`);
console.log(row('Zumeli Print', app));
console.log(row('bare WebKitGTK window', bare));
console.log(`ratio (app / bare)     ${(app.paintMs / bare.paintMs).toFixed(2).padStart(6)} x   ${(app.rssMiB / bare.rssMiB).toFixed(2).padStart(7)} x`);
