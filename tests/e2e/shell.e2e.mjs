// The real application under Xvfb, driven through WebKitWebDriver.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import net from 'node:net';
import { invoke, openApplication, waitFor } from './webdriver.mjs';

let session;
let opener;
let application;

before(async () => {
  application = await openApplication();
  ({ session, opener } = application);
});

after(() => application?.close());

// Prints a typed array given among print_raw's arguments, beside a text with
// characters beyond ASCII, to a listener; gives the page's answer and the bytes received.
async function printTypedArray() {
  const received = [];
  const server = net.createServer((socket) => socket.on('data', (chunk) => received.push(chunk)));
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    const answer = await session.executeAsync(
      `const done = arguments[arguments.length - 1];
       const data = new Uint16Array([0x4953, 0x0a0d, 0xff00]);
       window.__ZUMELI__.invoke('print_raw', { label: 'Größe “€” 😀', target: { type: 'tcp', ip: '127.0.0.1', port: arguments[0] }, data })
         .then((value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error) }));`,
      [server.address().port],
    );
    const bytes = await waitFor(() => Buffer.concat(received).length >= 6 && [...Buffer.concat(received)]);
    return { answer, bytes };
  } finally {
    server.close();
  }
}

// The bytes of the Uint16Array above, as a little-endian machine holds them.
const TYPED_ARRAY_BYTES = [0x53, 0x49, 0x0d, 0x0a, 0x00, 0xff];

describe('main window', () => {
  test('is titled and sized as configured', async () => {
    assert.equal(await session.title(), 'Zumeli Print');
    const inner = await session.execute('return [window.innerWidth, window.innerHeight];');
    assert.deepEqual(inner, [1200, 800]);
    const rect = await session.windowRect();
    assert.ok(rect.width >= 1200 && rect.height >= 800, JSON.stringify(rect));
  });

  test('shows the page from the embedded table', async () => {
    assert.equal(await session.url(), 'zumeli://localhost/');
    const mounted = await waitFor(() =>
      session.execute('return document.getElementById("root").childElementCount > 0;'),
    );
    assert.equal(mounted, true);
    const served = await session.executeAsync(`
      const done = arguments[arguments.length - 1];
      const script = document.querySelector('script[type="module"]').src;
      Promise.all([fetch(script), fetch('/designer'), fetch('/zumeli-mark.png')]).then(async ([js, route, png]) => done({
        script, jsType: js.headers.get('content-type'),
        routeType: route.headers.get('content-type'), routeIsPage: (await route.text()).includes('id="root"'),
        pngType: png.headers.get('content-type'), pngStatus: png.status }));`);
    assert.match(served.script, /^zumeli:\/\/localhost\/assets\/index-.+\.js$/);
    assert.equal(served.jsType, 'text/javascript');
    assert.equal(served.routeType, 'text/html');
    assert.equal(served.routeIsPage, true);
    assert.deepEqual([served.pngType, served.pngStatus], ['image/png', 200]);
  });
});

describe('script bridge', () => {
  test('print_raw delivers its bytes to a TCP listener', async () => {
    const received = [];
    const server = net.createServer((socket) => socket.on('data', (chunk) => received.push(chunk)));
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    try {
      const { port } = server.address();
      const bytes = [0x53, 0x49, 0x5a, 0x45, 0x0d, 0x0a, 0x00, 0xff];
      const answer = await invoke(session, 'print_raw', {
        target: { type: 'tcp', ip: '127.0.0.1', port },
        data: bytes,
      });
      assert.deepEqual(answer, { ok: true, value: null });
      const got = await waitFor(() => Buffer.concat(received).length >= bytes.length && Buffer.concat(received));
      assert.deepEqual([...got], bytes);
    } finally {
      server.close();
    }
  });

  test('a typed array among the arguments arrives as its bytes', async () => {
    assert.deepEqual(await printTypedArray(), { answer: { ok: true, value: null }, bytes: TYPED_ARRAY_BYTES });
  });

  test('rejects with the exact texts of the handler and of the shell', async () => {
    const cases = [
      ['print_raw', {}, 'invalid args `target` for command `print_raw`: command print_raw missing required key target'],
      ['Print_raw', {}, 'Command Print_raw not found'],
      ['plugin:window|set_title', { title: 'x' }, 'Command plugin:window|set_title not allowed by ACL'],
      ['plugin:store|get', { key: 'x' }, 'Command plugin:store|get not allowed by ACL'],
    ];
    for (const [command, args, text] of cases) {
      assert.deepEqual(await invoke(session, command, args), { ok: false, error: text }, command);
    }
  });

  test('answers granted plug-in commands', async () => {
    assert.deepEqual(await invoke(session, 'plugin:window|title', {}), { ok: true, value: 'Zumeli Print' });
    assert.deepEqual(await invoke(session, 'plugin:app|identifier', {}), {
      ok: true,
      value: 'com.zumeli.print.desktop',
    });
    const size = await invoke(session, 'plugin:window|inner_size', {});
    assert.deepEqual(size, { ok: true, value: { width: 1200, height: 800 } });
    // Far-off coordinates from the page are clamped, not converted out of range.
    const far = await invoke(session, 'plugin:window|monitor_from_point', { x: 1e300, y: -1e300 });
    assert.equal(far.ok, true, JSON.stringify(far));
    assert.deepEqual(await invoke(session, 'plugin:window|activity_name', {}), {
      ok: false,
      error: 'Command plugin:window|activity_name is not available on this platform',
    });
    const refused = await invoke(session, 'plugin:opener|open_url', { url: 'file:///etc/passwd' });
    assert.equal(refused.ok, false);
    assert.match(refused.error, /outside the opener's scope/);
  });

  test('delivers emitted events to the page listener', async () => {
    const message = await session.executeAsync(`
      const done = arguments[arguments.length - 1];
      window.__ZUMELI__.listen('e2e-ping', (event) => done(event))
        .then(() => window.__ZUMELI__.invoke('plugin:event|emit', { event: 'e2e-ping', payload: { n: 7 } }));`);
    assert.equal(message.event, 'e2e-ping');
    assert.deepEqual(message.payload, { n: 7 });
  });

  test('ends a request with a wrong key as a failed load, with no answer, and keeps serving', async () => {
    const outcome = await session.executeAsync(`
      const done = arguments[arguments.length - 1];
      let settled = 'pending';
      fetch('zumeli-ipc://localhost/print_raw', { method: 'POST', body: '{}', headers: {
        'Content-Type': 'application/json', 'Zumeli-Callback': '1', 'Zumeli-Error': '2', 'Zumeli-Invoke-Key': 'wrong' },
      }).then(() => { settled = 'answered'; }, () => { settled = 'failed'; });
      setTimeout(() => window.__ZUMELI__.invoke('plugin:app|version', {}).then((version) => done({ settled, version })), 1500);`);
    assert.deepEqual(outcome, { settled: 'failed', version: '1.0.0' });
  });

  test('answers other methods with 405', async () => {
    const status = await session.executeAsync(`
      const done = arguments[arguments.length - 1];
      fetch('zumeli-ipc://localhost/print_raw', { method: 'PUT', body: '{}' }).then((r) => done(r.status), (e) => done(String(e)));`);
    assert.equal(status, 405);
  });

  test('falls back to script messages for good once a POST fails', async () => {
    const answers = await session.executeAsync(`
      const done = arguments[arguments.length - 1];
      const realFetch = window.fetch;
      let posts = 0;
      window.fetch = (...args) => { posts++; return Promise.reject(new TypeError('blocked')); };
      const bridge = window.__ZUMELI__;
      bridge.invoke('print_raw', {}).catch((first) =>
        bridge.invoke('plugin:app|version', {}).then((second) => {
          window.fetch = realFetch;
          done({ first: String(first), second, posts });
        }));`);
    assert.deepEqual(answers, {
      first: 'invalid args `target` for command `print_raw`: command print_raw missing required key target',
      second: '1.0.0',
      posts: 1,
    });
  });

  test('a typed array among the arguments arrives as its bytes through script messages too', async () => {
    assert.deepEqual(await printTypedArray(), { answer: { ok: true, value: null }, bytes: TYPED_ARRAY_BYTES });
  });
});

describe('link opener', () => {
  test('hands only the intended link clicks to the desktop opener', async () => {
    const prevented = await session.execute(`
      const link = (href, target) => {
        const a = document.createElement('a');
        a.href = href;
        if (target) a.target = target;
        document.body.appendChild(a);
        return a;
      };
      const click = (element, init) => !element.dispatchEvent(
        new MouseEvent('click', { bubbles: true, cancelable: true, composed: true, button: 0, ...init }));
      const blank = link('https://www.zumeli.com/opened', '_blank');
      const inner = document.createElement('span');
      link('mailto:support@zumeli.com', '_blank').appendChild(inner);
      const handledByPage = link('https://www.zumeli.com/page-handled', '_blank');
      handledByPage.addEventListener('click', (event) => event.preventDefault());
      return {
        blank: click(blank, {}),
        nested: click(inner, {}),
        middle: click(link('https://www.zumeli.com/middle', '_blank'), { button: 1 }),
        meta: click(link('https://www.zumeli.com/meta', '_blank'), { metaKey: true }),
        alt: click(link('https://www.zumeli.com/alt', '_blank'), { altKey: true }),
        sameWindow: click(link('#same-window'), {}),
        control: click(link('https://www.zumeli.com/control'), { ctrlKey: true }),
        otherScheme: click(link('ftp://example.com/file', '_blank'), {}),
        pageHandled: click(handledByPage, {}),
      };`);
    assert.deepEqual(prevented, {
      blank: true,
      nested: true,
      middle: false,
      meta: false,
      alt: false,
      sameWindow: false,
      control: true,
      otherScheme: false,
      pageHandled: true,
    });
    const opened = await waitFor(() => opener.opened().length >= 3 && opener.opened());
    assert.deepEqual(opened.sort(), [
      'https://www.zumeli.com/control',
      'https://www.zumeli.com/opened',
      'mailto:support@zumeli.com',
    ]);
    // Only the same-window link, left to the page, moved it (to its fragment).
    assert.equal(await session.url(), 'zumeli://localhost/#same-window');
  });
});
