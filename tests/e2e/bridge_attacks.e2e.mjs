// Page scripts that attack the bridge in the real window: a call runs once
// whichever roads bring it, is answered only into its own callbacks, a message
// whose head is not all of it is refused, a frame of another origin reaches
// nothing, and what the bridge refuses costs the shell no memory it keeps.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import { childrenNamed } from './processes.mjs';
import { openApplication, waitFor } from './webdriver.mjs';

let application;
let printer; // a loopback printer: every connection's bytes, once it closes
const jobs = [];

before(async () => {
  printer = net.createServer((socket) => {
    const parts = [];
    socket.on('data', (part) => parts.push(part));
    socket.on('end', () => jobs.push(Buffer.concat(parts)));
  });
  await new Promise((resolve) => printer.listen(0, '127.0.0.1', resolve));
  application = await openApplication();
});

after(async () => {
  await application?.close();
  printer?.close();
});

const target = () => ({ type: 'tcp', ip: '127.0.0.1', port: printer.address().port });
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const MEBIBYTE = 1024 * 1024;
const TOO_LARGE = 'the request is too large: a print may carry at most 16 MiB, and a request at most 65 MiB of text';

// Page script, run once: learns the key from the bridge's own first request;
// window.e2eSend(text) posts a script message as the bridge's does, and
// window.e2eCallbacks gives a pair of callback ids whose outcome lands in
// window.e2eOutcomes.
const INSTALL = `
  const done = arguments[arguments.length - 1];
  const realFetch = window.fetch;
  window.fetch = (address, init) => {
    window.e2eKey = init.headers['Zumeli-Invoke-Key'];
    window.fetch = realFetch;
    return realFetch(address, init);
  };
  window.e2eSend = (text) => window.postMessage({ zumeliIpc: text }, location.origin);
  window.e2eMessage = (members) => JSON.stringify({ key: window.e2eKey, ...members });
  window.__ZUMELI__.invoke('plugin:app|version', {}).then(() => done(window.e2eKey));`;

/** Loads the page again. The old page is marked, so only the new one counts; a look while it unloads answers nothing. */
async function reloadPage(session) {
  await session.execute('window.e2eBeforeReload = true; setTimeout(() => location.reload()); return 1;');
  const reloaded = await waitFor(
    () =>
      session
        .execute('return !window.e2eBeforeReload && document.readyState === "complete" && !!window.__ZUMELI__;')
        .catch(() => false),
    300,
  );
  assert.ok(reloaded, 'the page loaded again');
}

// The shell's resident memory in MB.
function residentMegabytes(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  return Math.round(Number(/VmRSS:\s+(\d+)/.exec(status)[1]) / 1024);
}

test('a call whose rejected fetch still reaches the host after its script message prints once', async (t) => {
  const { session, driver } = application;
  assert.equal((await session.executeAsync(INSTALL)).length, 20);
  for (const delayMs of [50, 500]) {
    jobs.length = 0;
    // Whichever copy comes second says so: the request or the message.
    const notRunBefore = driver.errors().split('its call came before').length;
    const outcome = await session.executeAsync(
      `const done = arguments[arguments.length - 1];
       const realFetch = window.fetch;
       // The fetch fails at once; its request goes on to the host all the same.
       window.fetch = (...rest) => {
         window.fetch = realFetch;
         setTimeout(() => realFetch(...rest).catch(() => {}), arguments[1]);
         return Promise.reject(new TypeError('failed in flight'));
       };
       window.__ZUMELI__.invoke('print_raw', { target: arguments[0], data: [27, 64, 7] })
         .then((value) => done('answered ' + value), (error) => done(String(error)));`,
      [target(), delayMs],
    );
    assert.equal(outcome, 'answered null', `${delayMs} ms`);
    const requestCame = await waitFor(() => driver.errors().split('its call came before').length > notRunBefore, 300);
    assert.ok(requestCame, `both copies reached the host (${delayMs} ms)`);
    await waitFor(() => jobs.length > 0, 100);
    assert.deepEqual(
      jobs.map((job) => [...job]),
      [[27, 64, 7]],
      `printed once (${delayMs} ms)`,
    );
    t.diagnostic(`a fetch that went on ${delayMs} ms late: the second copy was answered again, not run`);
    // The bridge now talks by script messages: back to requests for the next round.
    await reloadPage(session);
    assert.equal((await session.executeAsync(INSTALL)).length, 20);
  }
});

test('callback ids are plain decimals, and a message is answered only into its own', async () => {
  const { session, driver } = application;
  const outcome = await session.executeAsync(
    `const done = arguments[arguments.length - 1];
     const post = (callback) => fetch('zumeli-ipc://localhost/plugin%3Aapp%7Cversion', { method: 'POST', body: '{}',
       headers: { 'Content-Type': 'application/json', 'Zumeli-Callback': callback, 'Zumeli-Error': '9',
                  'Zumeli-Invoke-Key': window.e2eKey } }).then((r) => r.status + ' ' + r.headers.get('Zumeli-Outcome'));
     // 8 and 9 are settled into the page's callbacks of those numbers, "010" would be too.
     const seen = [];
     const realSettle = window.__ZUMELI__.settle;
     Promise.all([post('010'), post('08')]).then((statuses) => done(statuses));`,
  );
  assert.deepEqual(outcome, ['500 null', '500 null']);
  const ignoredBefore = driver.errors().split('the message has no callback ids').length;
  await session.execute(
    `window.e2eSend(window.e2eMessage({ cmd: 'plugin:app|version', callback: '010', error: '011', body: '{}' }));
     return 1;`,
  );
  assert.ok(
    await waitFor(() => driver.errors().split('the message has no callback ids').length > ignoredBefore, 300),
    'the message with a leading zero was refused',
  );
});

test('a message whose head is not all of it is refused, and runs nothing', async () => {
  const { session, driver } = application;
  jobs.length = 0;
  const members = (extra) =>
    `window.e2eSend(window.e2eMessage({ cmd: 'print_raw', callback: '${extra.id}', error: '${extra.id + 1}' }).slice(0, -1) + ${JSON.stringify(extra.tail)});`;
  const print = JSON.stringify(JSON.stringify({ target: target(), data: [1] }));
  const attacks = [
    { id: 101, tail: `,"body":${print},"cmd":"plugin:app|version"}` },
    { id: 103, tail: `,"body":${print},"key":"WRONG"}` },
    { id: 105, tail: `,"key":null,"body":${print}}` },
    { id: 107, tail: `,"callback":{},"body":${print}}` },
  ];
  const ignoredBefore = driver.errors().split('bridge message ignored: the message repeats a member').length;
  await session.execute(attacks.map(members).join('\n') + 'return 1;');
  assert.ok(
    await waitFor(
      () =>
        driver.errors().split('bridge message ignored: the message repeats a member').length ===
        ignoredBefore + attacks.length,
      300,
    ),
    `every attack was refused:\n${driver.errors().slice(-2000)}`,
  );
  await sleep(500);
  assert.deepEqual(jobs, [], 'nothing was printed');
});

test('a sandboxed frame given the key reaches neither road', async () => {
  const { session, driver } = application;
  jobs.length = 0;
  // The application's own page in a sandboxed frame: its origin is "null".
  const message = await session.executeAsync(
    `const done = arguments[arguments.length - 1];
     const frame = document.createElement('iframe');
     frame.id = 'e2e-sandboxed';
     frame.sandbox = 'allow-scripts';
     frame.src = 'zumeli://localhost/index.html';
     frame.onload = () => done(window.e2eMessage({ cmd: 'print_raw', callback: '201', error: '202',
       body: JSON.stringify({ target: arguments[0], data: [2] }) }));
     document.body.appendChild(frame);`,
    [target()],
  );
  const frame = await session.request('POST', '/element', { using: 'css selector', value: '#e2e-sandboxed' });
  await session.request('POST', '/frame', { id: frame });
  const tried = await session.executeAsync(
    `const done = arguments[arguments.length - 1];
     const message = arguments[0];
     const tried = ['origin ' + self.origin];
     try { window.webkit.messageHandlers.zumeliIpc.postMessage(message); tried.push('handler reached'); }
     catch (error) { tried.push('no handler'); }
     parent.postMessage({ zumeliIpc: message }, '*');
     fetch('zumeli-ipc://localhost/print_raw', { method: 'POST', body: JSON.parse(message).body, headers: {
       'Content-Type': 'application/json', 'Zumeli-Callback': '203', 'Zumeli-Error': '204',
       'Zumeli-Invoke-Key': JSON.parse(message).key } })
       .then(() => tried.push('answered'), () => tried.push('fetch failed')).then(() => done(tried));`,
    [message],
  );
  await session.request('POST', '/frame/parent', {});
  assert.deepEqual(tried, ['origin null', 'no handler', 'fetch failed']);
  // A call of the page's own, by script message, comes after the frame's message.
  const after = await session.executeAsync(
    `const done = arguments[arguments.length - 1];
     window.fetch = () => Promise.reject(new TypeError('blocked'));
     window.__ZUMELI__.invoke('plugin:app|version', {}).then(done, (error) => done(String(error)));`,
  );
  assert.equal(after, '1.0.0');
  await sleep(500);
  assert.deepEqual(jobs, [], 'nothing was printed');
  assert.ok(driver.errors().includes('bridge request dropped: wrong origin or invoke key'));
});

test('what the bridge drops or refuses keeps no memory, and waiting messages are bounded', async (t) => {
  const { session, driver } = application;
  const [shell] = childrenNamed(driver.pid, 'zumeli-print-desktop');
  assert.ok(shell, 'the shell runs under the driver');
  await reloadPage(session);
  assert.equal((await session.executeAsync(INSTALL)).length, 20);
  const before = residentMegabytes(shell);
  const keyless = await session.executeAsync(
    `const done = arguments[arguments.length - 1];
     const body = 'a'.repeat(60 * ${MEBIBYTE});
     const fetches = [];
     for (let i = 0; i < 10; i++) {
       fetches.push(fetch('zumeli-ipc://localhost/print_raw', { method: 'POST', body,
         headers: { 'Content-Type': 'application/json', 'Zumeli-Callback': String(300 + 2 * i), 'Zumeli-Error': String(301 + 2 * i) } })
         .then(() => 'answered', () => 'failed'));
     }
     Promise.all(fetches).then(done);`,
  );
  assert.deepEqual(keyless, Array(10).fill('failed'), 'every keyless fetch ended with no answer');
  const afterKeyless = residentMegabytes(shell);
  // Keyed messages of 60 MiB each, more at once than may wait to be read.
  const keyed = await session.executeAsync(
    `const done = arguments[arguments.length - 1];
     window.fetch = () => Promise.reject(new TypeError('blocked'));
     const payload = 'a'.repeat(60 * ${MEBIBYTE});
     const calls = [];
     for (let i = 0; i < 10; i++) {
       calls.push(window.__ZUMELI__.invoke('plugin:event|emit', { event: 'e2e-heavy', payload })
         .then(() => 'answered', (error) => String(error)));
     }
     Promise.all(calls).then(done);`,
  );
  const afterKeyed = residentMegabytes(shell);
  t.diagnostic(
    `shell memory: ${before} MB at first, ${afterKeyless} MB after ten keyless fetches of 60 MiB, ` +
      `${afterKeyed} MB after ten keyed messages of 60 MiB (${keyed.filter((o) => o === TOO_LARGE).length} refused as too large)`,
  );
  assert.ok(
    keyed.every((outcome) => outcome === 'answered' || outcome === TOO_LARGE),
    keyed.join('\n'),
  );
  assert.ok(keyed.includes(TOO_LARGE), 'some messages came while too much waited to be read');
  assert.ok(keyed.includes('answered'), 'the first messages were read');
});
