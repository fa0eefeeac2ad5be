// Hostile pages and requests against the real application: the window stays on
// its own pages, bad requests are refused, and a command that waits on the
// network never holds up the window.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import http from 'node:http';
import { invoke, openApplication, waitFor } from './webdriver.mjs';

let session;
let opener;
let driver;
let application;
let foreign; // a loopback web server standing in for any other site
const foreignHits = [];

before(async () => {
  foreign = http.createServer((request, response) => {
    foreignHits.push(request.url);
    response.setHeader('Content-Type', 'text/html');
    response.end('<p>foreign</p>');
  });
  await new Promise((resolve) => foreign.listen(0, '127.0.0.1', resolve));
  application = await openApplication();
  ({ session, opener, driver } = application);
});

after(async () => {
  await application?.close();
  foreign?.close();
});

describe('foreign pages', () => {
  test('never load in the window; only what the user clicked or opened goes to the desktop', async () => {
    const base = `http://127.0.0.1:${foreign.address().port}`;
    const cases = [
      {
        name: 'script navigation',
        run: `setTimeout(() => { location = '${base}/assigned'; }); return 1;`,
        refused: `${base}/assigned`,
      },
      {
        name: 'frame',
        run: `const f = document.createElement('iframe'); f.src = '${base}/frame'; document.body.appendChild(f); return 1;`,
        refused: `${base}/frame`,
      },
      // The web view itself refuses a local file to the page, before the shell
      // is asked; the plain link's click right after it, answered in turn,
      // shows that it had its answer.
      { name: 'file link', link: 'file:///etc/hostname' },
      // Followed by a real click: the web view's own navigation, not the page's click hook.
      { name: 'plain link', link: `${base}/plain-link`, opened: true },
      { name: 'window.open', link: 'javascript:void 0', onclick: `window.open('${base}/new-window')`, opened: true },
    ];
    const target = (c) => (c.onclick ? `${base}/new-window` : c.link);
    for (const c of cases) {
      if (c.link) {
        await session.execute(
          `const a = document.createElement('a'); a.id = 'e2e-link'; a.href = arguments[0];
          if (arguments[1]) a.setAttribute('onclick', arguments[1] + '; return false;');
          a.textContent = 'link'; a.style = 'position:fixed;top:0;left:0;z-index:99999;font-size:40px';
          document.body.appendChild(a); return 1;`,
          [c.link, c.onclick ?? ''],
        );
        await session.click('#e2e-link');
        await session.execute('document.getElementById("e2e-link").remove(); return 1;');
      } else {
        await session.execute(c.run);
      }
      if (c.opened) {
        await waitFor(() => opener.opened().includes(target(c)));
      } else if (c.refused) {
        // The shell's own word that it turned the navigation away.
        const refused = await waitFor(() => driver.errors().includes(`navigation refused: ${c.refused}\n`), 300);
        assert.ok(refused, `${c.name}: the navigation was not refused`);
      }
      assert.match(await session.url(), /^zumeli:\/\/localhost\//, c.name);
    }
    const expected = cases
      .filter((c) => c.opened)
      .map(target)
      .sort();
    assert.deepEqual(opener.opened().sort(), expected);
    assert.deepEqual(foreignHits, [], 'the foreign server was never asked');
    assert.deepEqual(await session.windowHandles().then((handles) => handles.length), 1);
    // The application's own page still has its bridge.
    assert.deepEqual(await invoke(session, 'plugin:app|version', {}), { ok: true, value: '1.0.0' });
  });
});

describe('hostile requests', () => {
  test('deep and oversized arguments are refused with a clear text and the host lives on', async () => {
    const tooDeep = 'the JSON text nests deeper than 512 levels';
    const answers = await session.executeAsync(`
      const done = arguments[arguments.length - 1];
      const bridge = window.__ZUMELI__;
      const settle = (promise) => promise.then((value) => ({ ok: true, value }), (error) => ({ ok: false, error: String(error) }));
      const deep = (levels) => { let v = 1; for (let i = 0; i < levels; i++) v = [v]; return v; };
      // No JSON writer goes 200,000 levels deep: the bridge's own writer is
      // swapped for one that puts such text in place of marked arguments.
      const deepText = '['.repeat(200000) + '1' + ']'.repeat(200000);
      const realStringify = JSON.stringify;
      const deepArguments = { url: '{"url":' + deepText + '}', event: '{"event":"e2e","payload":' + deepText + '}' };
      JSON.stringify = (value, ...rest) => (value && value.deepIn ? deepArguments[value.deepIn] : realStringify(value, ...rest));
      (async () => {
        const out = {};
        out.shallowEnough = await settle(bridge.invoke('plugin:event|emit', { event: 'e2e', payload: deep(500) }));
        out.deepUrl = await settle(bridge.invoke('plugin:opener|open_url', { deepIn: 'url' }));
        out.deepEvent = await settle(bridge.invoke('plugin:event|emit', { deepIn: 'event' }));
        out.oversized = await settle(bridge.invoke('print_raw', new Uint8Array(65 * 1024 * 1024 + 1)));
        out.afterRequests = await settle(bridge.invoke('plugin:app|version', {}));
        // From here on the bridge talks through script messages.
        const realFetch = window.fetch;
        window.fetch = () => Promise.reject(new TypeError('blocked'));
        out.deepMessage = await settle(bridge.invoke('plugin:event|emit', { deepIn: 'event' }));
        out.afterMessages = await settle(bridge.invoke('plugin:app|version', {}));
        window.fetch = realFetch;
        JSON.stringify = realStringify;
        done(out);
      })();`);
    assert.deepEqual(answers, {
      shallowEnough: { ok: true, value: null },
      deepUrl: { ok: false, error: tooDeep },
      deepEvent: { ok: false, error: tooDeep },
      oversized: {
        ok: false,
        error: 'the request is too large: a print may carry at most 16 MiB, and a request at most 65 MiB of text',
      },
      afterRequests: { ok: true, value: '1.0.0' },
      deepMessage: { ok: false, error: tooDeep },
      afterMessages: { ok: true, value: '1.0.0' },
    });
    // A fresh page gets a fresh bridge that posts requests again. The old page
    // is marked, so the wait cannot end on it before the reload replaces it.
    await session.execute('window.e2eOldPage = true; location.reload(); return 1;');
    assert.ok(
      await waitFor(() =>
        session
          .execute('return !window.e2eOldPage && document.readyState === "complete" && !!window.__ZUMELI__;')
          .catch(() => false),
      ),
      'the page came back',
    );
    assert.deepEqual(await invoke(session, 'plugin:app|version', {}), { ok: true, value: '1.0.0' });
  });

  test('the product build has no developer tools', async () => {
    assert.deepEqual(await invoke(session, 'plugin:webview|internal_toggle_devtools', {}), {
      ok: false,
      error: 'Command plugin:webview|internal_toggle_devtools is not available on this platform',
    });
  });
});

// A loopback listener whose accept queue is full: connecting to it never completes.
async function silentListener() {
  const child = spawn(
    'python3',
    [
      '-c',
      `
import socket, sys
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(0)
filler = socket.create_connection(server.getsockname())
print(server.getsockname()[1], flush=True)
sys.stdin.read()
`,
    ],
    { stdio: ['pipe', 'pipe', 'inherit'] },
  );
  const port = await new Promise((resolve, reject) => {
    child.stdout.once('data', (line) => resolve(Number(String(line).trim())));
    child.once('exit', () => reject(new Error('the listener ended')));
  });
  return { port, close: () => child.kill() };
}

describe('a command that waits', () => {
  test('leaves the window answering while a connection attempt runs out', async () => {
    const listener = await silentListener();
    try {
      const order = await session.executeAsync(
        `
        const done = arguments[arguments.length - 1];
        const bridge = window.__ZUMELI__;
        const order = [];
        const probe = bridge.invoke('probe_printer_connection', { target: { type: 'tcp', ip: '127.0.0.1', port: arguments[0] } })
          .then((result) => { order.push('probe'); return result; });
        // Asked after the probe started: answered before it ends.
        setTimeout(() => bridge.invoke('plugin:window|title', {}).then((title) => order.push('title ' + title)), 200);
        probe.then((result) => done({ order, reachable: result.reachable }), (error) => done({ order, error: String(error) }));`,
        [listener.port],
      );
      assert.deepEqual(order, { order: ['title Zumeli Print', 'probe'], reachable: false });
    } finally {
      listener.close();
    }
  });
});
