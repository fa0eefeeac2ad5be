// A print_raw of 8 MiB and of 64 MiB from the page's invoke to the last byte
// at a loopback printer, in the real window: the page's encoding of the
// arguments, the bridge, the command and the TCP transport together. Beside
// each, the web process's peak resident memory (each size in a launch of its
// own). Prints the figures and the target; it passes or fails nothing, and
// stops only when a print does not arrive whole or the page's call rejects.
// Usage (on a display, Xvfb will do): node scripts/measure-raw-print.mjs APP_BINARY
import fs from 'node:fs';
import net from 'node:net';
import { descendants, memoryKiB } from './process-tree.mjs';
import { newSession, startDriver, temporaryDataHome, waitFor } from '../tests/e2e/webdriver.mjs';

const MiB = 1 << 20;
const TARGET_MS = 1000;
// The only limit on the page's call: it guards against a hang, far above any loaded time.
const HANG_GUARD_MS = 10 * 60_000;
// 64 MiB is more than a request may carry: its figures are the way to the refusal.
const SIZES = [
  { bytes: 8 * MiB, prints: 3 },
  { bytes: 64 * MiB, prints: 1, mayBeRefused: true },
];

const [appBinary] = process.argv.slice(2);
if (!appBinary) {
  console.error('usage: node scripts/measure-raw-print.mjs APP_BINARY');
  process.exit(2);
}

// The bytes printed: no run of them repeats within a kibibyte, so a slip shows.
const byteAt = (i) => (i * 131 + (i >> 10)) & 255;

/** A printer on a loopback port: each connection's arrival times and whether its bytes were the ones sent. */
function loopbackPrinter() {
  const prints = [];
  const server = net.createServer((socket) => {
    const print = { firstByteAt: 0, lastByteAt: 0, received: 0, intact: true, ended: false };
    prints.push(print);
    socket.on('data', (chunk) => {
      const now = performance.timeOrigin + performance.now();
      if (print.received === 0) print.firstByteAt = now;
      print.lastByteAt = now;
      for (let k = 0; k < chunk.length && print.intact; k++) print.intact = chunk[k] === byteAt(print.received + k);
      print.received += chunk.length;
    });
    socket.on('end', () => {
      print.ended = true;
      socket.end();
    });
  });
  return new Promise((resolve) =>
    server.listen(0, '127.0.0.1', () => resolve({ port: server.address().port, prints, close: () => server.close() })),
  );
}

// Makes the bytes in the page, then times invoke('print_raw') from the call to its answer.
const PRINT = `
  const [port, size] = arguments;
  const done = arguments[arguments.length - 1];
  const byteAt = ${byteAt.toString()};
  const data = new Uint8Array(size);
  for (let i = 0; i < size; i++) data[i] = byteAt(i);
  const calledAt = performance.timeOrigin + performance.now();
  window.__ZUMELI__.invoke('print_raw', { target: { type: 'tcp', ip: '127.0.0.1', port }, data }).then(
    () => done({ ok: true, calledAt, answeredAt: performance.timeOrigin + performance.now() }),
    (error) => done({ ok: false, error: String(error), calledAt, answeredAt: performance.timeOrigin + performance.now() }));`;

async function measureSize({ bytes, prints, mayBeRefused = false }) {
  const dataHome = temporaryDataHome();
  const driver = await startDriver({ XDG_DATA_HOME: dataHome });
  const printer = await loopbackPrinter();
  try {
    const session = await newSession(driver, appBinary);
    await session.request('POST', '/timeouts', { script: HANG_GUARD_MS });
    const ready = await waitFor(
      () => session.execute('return document.readyState === "complete" && !!window.__ZUMELI__;'),
      HANG_GUARD_MS / 100,
    );
    if (!ready) throw new Error(`the page did not load within ${HANG_GUARD_MS / 60_000} min`);
    // The kernel keeps 15 characters of a command name.
    const webProcess = descendants(driver.pid).find(({ name }) => name === 'WebKitWebProces')?.pid;
    if (!webProcess) throw new Error('no WebKitWebProcess under the application');
    const beforeMiB = memoryKiB(webProcess) / 1024;
    const times = [];
    let refusal = null;
    for (let round = 0; round < prints; round++) {
      const outcome = await session.executeAsync(PRINT, [printer.port, bytes]);
      const answered = outcome.answeredAt - outcome.calledAt;
      if (!outcome.ok) {
        if (!mayBeRefused) throw new Error(`the page's call rejected: ${outcome.error}`);
        refusal = outcome.error;
        times.push({ answered });
        continue;
      }
      const print = printer.prints.at(-1);
      // The answer comes once the bytes are sent; the listener may read the last of them a little later.
      if (!(await waitFor(() => print?.ended, HANG_GUARD_MS / 100))) {
        throw new Error(`the printer's connection did not end within ${HANG_GUARD_MS / 60_000} min`);
      }
      if (print.received !== bytes || !print.intact) {
        throw new Error(`the printer received ${print.received} bytes${print.intact ? '' : ', not those sent'}`);
      }
      times.push({
        firstByte: print.firstByteAt - outcome.calledAt,
        lastByte: print.lastByteAt - outcome.calledAt,
        answered,
      });
    }
    const peakMiB = memoryKiB(webProcess, 'VmHWM') / 1024;
    await session.close();
    return { bytes, prints, times, refusal, beforeMiB, peakMiB };
  } finally {
    printer.close();
    driver.stop();
    fs.rmSync(dataHome, { recursive: true, force: true });
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const ms = (v) => (Number.isFinite(v) ? `${Math.round(v)} ms` : '-');

console.log(
  `print_raw from the page's invoke to a loopback printer (target: the last byte of 8 MiB within ${TARGET_MS} ms)`,
);
console.log('size     prints  to first byte  to last byte   answered  web process memory: before, peak');
for (const size of SIZES) {
  const r = await measureSize(size);
  const of = (key) => median(r.times.map((t) => t[key] ?? NaN));
  console.log(
    `${`${r.bytes / MiB} MiB`.padEnd(8)} ${String(r.prints).padStart(6)} ${ms(of('firstByte')).padStart(14)} ` +
      `${ms(of('lastByte')).padStart(13)} ${ms(of('answered')).padStart(10)}  ` +
      `${r.beforeMiB.toFixed(0).padStart(8)} MiB, ${(r.peakMiB / 1024).toFixed(2)} GiB` +
      (r.refusal ? `  (refused: ${r.refusal})` : ''),
  );
}
console.log("(medians; the peak is the web process's largest resident memory in that launch)");
