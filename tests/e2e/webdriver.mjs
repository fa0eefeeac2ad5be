// A small WebDriver client for WebKitWebDriver driving the application.
import { spawn } from 'node:child_process';
import net from 'node:net';
import { isDeepStrictEqual } from 'node:util';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startHeld } from './processTree.mjs';

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function temporaryDataHome() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'zumeli-e2e-'));
}

// A stand-in for the desktop's opener in `dir`/bin that only notes what it was
// given; put `bin` first on the application's PATH.
export function recordingOpener(dir) {
  const bin = path.join(dir, 'bin');
  const log = path.join(dir, 'opened.log');
  fs.mkdirSync(bin, { recursive: true });
  fs.writeFileSync(path.join(bin, 'xdg-open'), `#!/bin/sh\necho "$1" >> '${log}'\n`, { mode: 0o755 });
  return {
    path: `${bin}:${process.env.PATH}`,
    opened: () => (fs.existsSync(log) ? fs.readFileSync(log, 'utf8').trim().split('\n').filter(Boolean) : []),
  };
}

// Starts WebKitWebDriver, held (processTree.mjs), with the given environment
// for the application. What the driver and the application write on standard
// error is passed on and kept: errors() gives it. running() lists every
// process started under the driver; stop() ends the driver and resolves once
// it, the application and every process they started are gone, so their
// folders are free; it throws, naming what it killed, when they outlast the
// bound. Journeys open the application with openSession; the package's
// check and the benchmarks use this and newSession themselves.
export async function startDriver(environment = {}) {
  const port = await freePort();
  const driver = await startHeld('/usr/bin/WebKitWebDriver', [`--port=${port}`], {
    env: { ...process.env, ...environment },
    stdio: ['ignore', 'inherit', 'pipe'],
  });
  let errors = '';
  driver.stderr.on('data', (chunk) => {
    errors += chunk;
    process.stderr.write(chunk);
  });
  const base = `http://127.0.0.1:${port}`;
  for (let attempt = 0; attempt < 100; attempt++) {
    try {
      const status = await fetch(`${base}/status`);
      if (status.ok) break;
    } catch {
      // not listening yet
    }
    await sleep(100);
  }
  return {
    base,
    pid: driver.pid,
    errors: () => errors,
    running: driver.running,
    // The application ends with its session; one whose session was never closed ends on its SIGTERM.
    stop: () => driver.end(),
  };
}

// Ends what a start that failed with `failure` left running (`end`), then
// throws `failure`, with what went wrong in the end too when it did.
async function endAfterFailedStart(failure, end) {
  try {
    await end();
  } catch (ending) {
    throw new Error(`${failure.message}; ending what it left running then failed too: ${ending.message}`, {
      cause: failure,
    });
  }
  throw failure;
}

async function call(base, method, route, body) {
  const response = await fetch(base + route, {
    method,
    headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  if (!response.ok) throw new Error(`${method} ${route}: ${JSON.stringify(answer.value)}`);
  return answer.value;
}

// The member naming an element in a WebDriver answer.
export const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

const SCRIPT_LIMIT_MS = 120_000;

// Starts `binary` (the application unless told otherwise) under the driver.
export async function newSession(driver, binary = process.env.ZUMELI_APP) {
  if (!binary) throw new Error('ZUMELI_APP must name the application binary');
  const value = await call(driver.base, 'POST', '/session', {
    capabilities: {
      alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: ['--automation'] } },
    },
  });
  const route = `/session/${value.sessionId}`;
  // A page script's own limit (30 s unless told) holds for a loaded machine,
  // where a long request in the page takes several times as long.
  await call(driver.base, 'POST', `${route}/timeouts`, { script: SCRIPT_LIMIT_MS });
  const find = async (css) =>
    (await call(driver.base, 'POST', `${route}/element`, { using: 'css selector', value: css }))[ELEMENT_KEY];
  return {
    id: value.sessionId,
    request: (method, path, body) => call(driver.base, method, route + path, body),
    title: () => call(driver.base, 'GET', `${route}/title`),
    url: () => call(driver.base, 'GET', `${route}/url`),
    windowRect: () => call(driver.base, 'GET', `${route}/window/rect`),
    execute: (script, args = []) => call(driver.base, 'POST', `${route}/execute/sync`, { script, args }),
    // `script` ends by calling arguments[arguments.length - 1] with its result.
    executeAsync: (script, args = []) => call(driver.base, 'POST', `${route}/execute/async`, { script, args }),
    windowHandles: () => call(driver.base, 'GET', `${route}/window/handles`),
    click: async (css) => call(driver.base, 'POST', `${route}/element/${await find(css)}/click`, {}),
    // Types `text` into the element; for a file field, `text` is a file's path.
    sendKeys: async (css, text) => call(driver.base, 'POST', `${route}/element/${await find(css)}/value`, { text }),
    // W3C key actions: `keys` is a list of key values pressed in turn; `modifiers` are held around each.
    pressKeys: (keys, modifiers = []) =>
      call(driver.base, 'POST', `${route}/actions`, {
        actions: [
          {
            type: 'key',
            id: 'keyboard',
            actions: keys.flatMap((key) => [
              ...modifiers.map((value) => ({ type: 'keyDown', value })),
              { type: 'keyDown', value: key },
              { type: 'keyUp', value: key },
              ...modifiers
                .slice()
                .reverse()
                .map((value) => ({ type: 'keyUp', value })),
            ]),
          },
        ],
      }),
    alertText: () => call(driver.base, 'GET', `${route}/alert/text`),
    acceptAlert: () => call(driver.base, 'POST', `${route}/alert/accept`, {}),
    dismissAlert: () => call(driver.base, 'POST', `${route}/alert/dismiss`, {}),
    screenshot: async () => Buffer.from(await call(driver.base, 'GET', `${route}/screenshot`), 'base64'),
    close: () => call(driver.base, 'DELETE', route),
  };
}

// Polls `probe` until it gives a truthy value, at most `attempts` times. The
// bound leaves room for a loaded machine; a passing wait ends at once.
export async function waitFor(probe, attempts = 100, pauseMs = 100) {
  for (let attempt = 0; attempt < attempts; attempt++) {
    const value = await probe();
    if (value) return value;
    await sleep(pauseMs);
  }
  return probe();
}

// Polls `probe` until its value is deeply equal to `expected`, at most
// `attempts` times, and gives the last value seen: the caller asserts on it,
// so a wait that runs out shows what the page held instead. Use it where a
// value passes through others on its way (a paste typed twice, an undo
// before an edit), which a wait for any value would stop at.
export async function waitForEqual(probe, expected, attempts = 100, pauseMs = 100) {
  let value;
  for (let attempt = 0; attempt < attempts; attempt++) {
    value = await probe();
    if (isDeepStrictEqual(value, expected)) return value;
    await sleep(pauseMs);
  }
  return value;
}

const BRIDGE_READY = 'return document.readyState === "complete" && !!window.__ZUMELI__;';

/**
 * Opens the application, the one way every journey does: starts
 * WebKitWebDriver with `environment` added to the journey's, a session on
 * `binary` (the application unless told otherwise), and waits until `ready`
 * (a script body) answers true in the page, or throws `unready`. With
 * `refused` ({ when(errors), failure }), a launch whose standard error
 * `when` finds refusing before a session opens throws `failure` with what it
 * wrote. A start that fails ends what it left running. Gives the driver and
 * the session; `close()` closes the session and always ends the driver and
 * every process under it, and with `mayBeGone` takes a session that can no
 * longer be closed (the application ended already) as no failure.
 */
export async function openSession({
  binary = process.env.ZUMELI_APP,
  environment = {},
  ready = BRIDGE_READY,
  unready = 'the page did not become ready',
  refused,
} = {}) {
  const driver = await startDriver(environment);
  let session;
  const close = async ({ mayBeGone = false } = {}) => {
    try {
      await session?.close().catch((failure) => {
        if (!mayBeGone) throw failure;
      });
    } finally {
      await driver.stop();
    }
  };
  let settled = false;
  try {
    const refusal = refused && waitFor(() => settled || refused.when(driver.errors()), 6_000, 100).then(() => null);
    session = await (refusal ? Promise.race([newSession(driver, binary), refusal]) : newSession(driver, binary));
    if (!session) throw new Error(`${refused.failure}: ${driver.errors()}`);
    if (!(await waitFor(() => session.execute(ready), 300))) throw new Error(unready);
  } catch (failure) {
    await endAfterFailedStart(failure, () => close({ mayBeGone: true }));
  } finally {
    settled = true;
  }
  return { driver, session, close };
}

// Starts the application with its data in `dataHome`, waits until `readyScript`
// answers true in the page, runs `work` with the session and ends both.
export async function withApplication(dataHome, work, readyScript = 'return document.readyState === "complete";') {
  const { session, close } = await openSession({ environment: { XDG_DATA_HOME: dataHome }, ready: readyScript });
  try {
    return await work(session);
  } finally {
    await close();
  }
}

// Runs window.__ZUMELI__.invoke(command, args) in the page; gives {ok, value} or {ok: false, error}.
export function invoke(session, command, args) {
  return session.executeAsync(
    `const done = arguments[arguments.length - 1];
     window.__ZUMELI__.invoke(arguments[0], arguments[1]).then(
       (value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error) }));`,
    [command, args],
  );
}

// Starts the application with a data folder and an opener stand-in of its own
// (both in one temporary folder, `home`) and waits for the page's bridge.
// `environment` is added to the application's; close() ends everything.
// A `home` given is used (and removed at the end) instead of a new one.
export async function openApplication(environment = () => ({}), home = temporaryDataHome()) {
  const opener = recordingOpener(home);
  const opened = await openSession({
    environment: { XDG_DATA_HOME: home, PATH: opener.path, ...environment(home) },
  }).catch((failure) => {
    fs.rmSync(home, { recursive: true, force: true });
    throw failure;
  });
  const close = async ({ keepHome = false } = {}) => {
    await opened.close({ mayBeGone: true });
    if (!keepHome) fs.rmSync(home, { recursive: true, force: true });
  };
  return { home, opener, driver: opened.driver, session: opened.session, close };
}
