// A request that takes seconds to read holds neither the window nor any road
// out of it. The request is a print of 8 Mi elements whose last one is no byte,
// so it cannot be read as bytes and is parsed whole. While it is read the
// window answers, and a signal to end or Ctrl+Q ends the program before the
// reading could have finished: the processor time of the threads that read,
// which a loaded machine stretches far less than the clock, shows how much
// of the reading had run when the program was gone.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { childrenNamed } from './processes.mjs';
import { openApplication, waitFor } from './webdriver.mjs';

const TICKS_PER_SECOND = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));

// The processor time, in seconds, of the program's threads that read
// requests: its main thread, and the one that reads their bodies; null once
// the program is gone. The commands' own thread is left out: what it does
// after a reading is no part of the reading.
function processorTime(pid) {
  try {
    let ticks = 0;
    for (const thread of fs.readdirSync(`/proc/${pid}/task`)) {
      const stat = fs.readFileSync(`/proc/${pid}/task/${thread}/stat`, 'utf8');
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      if (fields[0] === 'Z') return null;
      if (Number(thread) === pid || name === 'read-requests') ticks += Number(fields[11]) + Number(fields[12]);
    }
    return ticks / TICKS_PER_SECOND;
  } catch {
    return null;
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Samples the program's processor time every few milliseconds until it is
// gone, at most `limitMs`; gives the most seen and whether it ended.
async function watchUntilGone(pid, limitMs) {
  const until = Date.now() + limitMs;
  let last = processorTime(pid);
  while (Date.now() < until) {
    const now = processorTime(pid);
    if (now === null) return { last, ended: true };
    // The reading thread's time leaves the sum once the thread has ended.
    last = Math.max(last, now);
    await sleep(5);
  }
  return { last, ended: false };
}

// Page script: posts the print with its 8 Mi elements once the script has
// returned, and notes how its call settled in window.e2eHeavyPrint. The
// driver answers the script before the program reads anything.
const POST_MALFORMED_PRINT = `
  window.e2eHeavyPrint = { settled: false };
  setTimeout(() => {
    const data = new Array(8 * 1024 * 1024);
    for (let i = 0; i < data.length; i++) data[i] = (i * 7) % 256;
    data[data.length - 1] = -1;
    window.__ZUMELI__
      .invoke('print_raw', { target: { type: 'tcp', ip: '127.0.0.1', port: 9 }, data })
      .then(
        () => { window.e2eHeavyPrint = { settled: true, error: null }; },
        (error) => { window.e2eHeavyPrint = { settled: true, error: String(error) }; },
      );
  }, 0);
  return 1;`;

const REFUSAL = 'invalid args `data` for command `print_raw`: invalid value: integer `-1`, expected u8';

// Posts the print; gives the program's processor time before its request
// came, and how much it has spent since.
async function postMalformedPrint(session, app) {
  await session.execute(POST_MALFORMED_PRINT);
  const before = processorTime(app);
  return { before, spent: () => processorTime(app) - before };
}

// Waits until the program has spent `seconds` of processor time since the print was posted.
async function waitUntilSpent(print, seconds) {
  for (const until = Date.now() + 120_000; Date.now() < until; await sleep(5)) {
    if (print.spent() >= seconds) return true;
  }
  return false;
}

// The print's refusal once it comes, at most `limitMs` from now.
async function refusalOf(session, limitMs) {
  for (const until = Date.now() + limitMs; Date.now() < until; await sleep(50)) {
    const print = await session.execute('return window.e2eHeavyPrint;');
    if (print.settled) return print.error;
  }
  return 'no answer';
}

// One print read and refused whole: the processor time its reading takes, and
// the time on the clock from the program's first work on it (a twentieth of a
// second of processor time, as the body comes) to the refusal.
async function wholeReading(session, app) {
  const print = await postMalformedPrint(session, app);
  assert.ok(await waitUntilSpent(print, 0.05), 'the request came');
  const started = Date.now();
  assert.equal(await refusalOf(session, 300_000), REFUSAL);
  return { seconds: print.spent(), clockMs: Date.now() - started };
}

async function withApplication(work) {
  const application = await openApplication();
  const [app] = childrenNamed(application.driver.pid, 'zumeli-print-desktop');
  try {
    assert.ok(app, 'the application runs under the driver');
    await work(application.session, app);
  } finally {
    if (app && fs.existsSync(`/proc/${app}`)) process.kill(app, 'SIGKILL');
    await application.close();
  }
}

const pressCtrlQ = () => execFileSync(process.env.ZUMELI_X_KEYS, ['640', '512', 'ctrl+q'], { timeout: 10_000 });

describe('a print of 8 Mi elements that cannot be read as bytes', () => {
  test('leaves the window answering while it is read', async (t) => {
    await withApplication(async (session, app) => {
      const whole = await wholeReading(session, app);
      // A key goes through the window's main loop before the page sees it.
      await session.execute(`window.e2eKeySeenAt = null;
        addEventListener('keydown', (event) => { if (event.key === 'F9') window.e2eKeySeenAt ??= Date.now(); }, true);
        return 1;`);
      const print = await postMalformedPrint(session, app);
      assert.ok(await waitUntilSpent(print, 0.2 * whole.seconds), 'the program is reading the request');
      const pressed = Date.now();
      execFileSync(process.env.ZUMELI_X_KEYS, ['640', '512', 'F9'], { timeout: 10_000 });
      const seenAt = await waitFor(() => session.execute('return window.e2eKeySeenAt;'), 600);
      assert.ok(seenAt, 'the page saw the key');
      t.diagnostic(
        `the page saw a key ${seenAt - pressed} ms after it was pressed; a whole reading takes ${whole.clockMs} ms`,
      );
      // Had the reading held the loop, the key would have waited for the rest of it.
      assert.ok(seenAt - pressed < 0.15 * whole.clockMs, `the key waited ${seenAt - pressed} ms`);
      assert.equal(await refusalOf(session, 300_000), REFUSAL);
    });
  });

  // The share of a whole reading's processor time the program may have spent
  // by its end. Had the end waited, it would have spent nearly all of it.
  const mostSpent = 0.6;
  const roads = [
    { name: 'SIGTERM', end: (app) => process.kill(app, 'SIGTERM') },
    {
      name: 'two SIGTERMs 10 ms apart',
      end: (app) => {
        process.kill(app, 'SIGTERM');
        setTimeout(() => fs.existsSync(`/proc/${app}`) && process.kill(app, 'SIGTERM'), 10);
      },
    },
    { name: 'Ctrl+Q', end: () => pressCtrlQ() },
  ];
  for (const road of roads) {
    test(`ends on ${road.name} before it is read`, async (t) => {
      await withApplication(async (session, app) => {
        const whole = await wholeReading(session, app);
        const print = await postMalformedPrint(session, app);
        assert.ok(await waitUntilSpent(print, 0.2 * whole.seconds), 'the program is reading the request');
        const asked = Date.now();
        road.end(app);
        const watched = await watchUntilGone(app, 60_000);
        assert.ok(watched.ended, `the program ended within a minute of ${road.name}`);
        const spentByEnd = watched.last - print.before;
        t.diagnostic(
          `gone ${Date.now() - asked} ms after ${road.name}, having spent ${spentByEnd.toFixed(2)} s of the ` +
            `${whole.seconds.toFixed(2)} s of processor time a whole reading takes`,
        );
        assert.ok(
          spentByEnd < mostSpent * whole.seconds,
          `the end waited for the reading: ${spentByEnd.toFixed(2)} s spent of ${whole.seconds.toFixed(2)} s`,
        );
      });
    });
  }
});
