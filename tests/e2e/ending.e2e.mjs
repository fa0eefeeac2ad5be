// The program ends on every road as closing its window does: a signal to end
// while a CUPS tool runs, and a close while a print of megabytes goes to a
// printer that takes nothing. Each time the program and everything it started
// are gone, no process holds its data folder's lock, and a new launch on the
// same data folder opens its page.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import { childrenNamed, dataFolderLockFree, groupEnded, queueTwoPrints, stubCupsTools } from './processes.mjs';
import { openApplication, openSession, temporaryDataHome, waitFor } from './webdriver.mjs';

// The bounds leave a loaded machine room; a passing wait ends at once.
const gone = (pid) => waitFor(() => !fs.existsSync(`/proc/${pid}`), 150, 100);

// The data folder in `home` is free: no process holds its lock, and a new
// launch with `environment` gets past the lock to its page. A launch that
// finds the folder held says so and ends before it loads any.
async function assertDataFolderFree(home, environment = {}) {
  assert.ok(dataFolderLockFree(home), "a process still holds the data folder's lock");
  const { close } = await openSession({
    environment: { XDG_DATA_HOME: home, ...environment },
    unready: 'the new launch never opened its page',
    refused: { when: (errors) => /already running/.test(errors), failure: 'the new launch found the data folder held' },
  });
  await close({ mayBeGone: true });
}

const pressCtrlQ = () => execFileSync(process.env.ZUMELI_X_KEYS, ['640', '512', 'ctrl+q'], { timeout: 10_000 });

describe('a signal to end while lp prints', () => {
  // An lp that takes the label and never ends, with a child of its own, as on
  // a scheduler that stopped answering.
  const hungLp = { lp: 'cat > /dev/null\nsleep 600 &\nwait' };
  for (const signal of ['SIGTERM', 'SIGINT', 'SIGHUP']) {
    test(`${signal} stops lp and its children, runs nothing queued, ends the program and frees its data folder`, async (t) => {
      const home = temporaryDataHome();
      const tools = stubCupsTools(home, hungLp);
      const application = await openApplication(() => tools.environment, home);
      const [app] = childrenNamed(application.driver.pid, 'zumeli-print-desktop');
      try {
        assert.ok(app, 'the application runs under the driver');
        const lp = await queueTwoPrints(application.session, tools);
        // lp's own child shows that its process group is the one to end.
        assert.ok(await waitFor(() => childrenNamed(lp.pid, 'sleep').length === 1), 'lp waits on its child');

        const sent = Date.now();
        process.kill(app, signal);
        assert.ok(await waitFor(() => groupEnded(lp.pid), 150, 100), 'lp and its child were stopped');
        assert.ok(await gone(app), 'the program ended');
        t.diagnostic(`lp and the program were gone ${Date.now() - sent} ms after ${signal}`);
        assert.equal(tools.runs().length, 1, 'the queued print never ran');
        await assertDataFolderFree(home, tools.environment);
      } finally {
        if (app && fs.existsSync(`/proc/${app}`)) process.kill(app, 'SIGKILL');
        await application.close();
      }
    });
  }
});

// A printer on 127.0.0.1 that accepts and never reads.
async function printerThatNeverReads() {
  const sockets = [];
  const server = net.createServer((socket) => {
    socket.pause();
    sockets.push(socket);
    socket.on('error', () => {});
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    port: server.address().port,
    connections: () => sockets.length,
    close() {
      for (const socket of sockets) socket.destroy();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

// Asks the page for the print and answers as soon as the bridge has sent its
// request, or the call was answered first: when the request left the page,
// how large its body was, and the answer so far.
const PRINT_8_MIB = `
  const done = arguments[arguments.length - 1];
  const print = { posted: null, bodySize: 0, answer: null };
  window.e2ePrint = print;
  const post = window.fetch;
  window.fetch = function (address, options) {
    const request = post.apply(this, arguments);
    if (String(address).endsWith('/print_raw')) {
      const body = options?.body;
      print.bodySize = typeof body === 'string' ? body.length : (body?.byteLength ?? body?.size ?? 0);
      print.posted = Date.now();
      done({ ...print });
    }
    return request;
  };
  const data = new Uint8Array(8 * 1024 * 1024);
  for (let i = 0; i < data.length; i++) data[i] = i % 256;
  const answered = (answer) => {
    print.answer = answer;
    done({ ...print });
  };
  window.__ZUMELI__.invoke('print_raw', { target: { type: 'tcp', ip: '127.0.0.1', port: arguments[0] }, data }).then(
    () => answered('done'),
    (error) => answered(String(error)));`;

describe('a close during a print of 8 MiB to a printer that takes nothing', () => {
  const moments = [
    { name: 'as the page sends the request', waitForConnection: false },
    { name: 'while the bytes wait on the printer', waitForConnection: true },
  ];
  for (const moment of moments) {
    test(`${moment.name} ends the program and frees its data folder`, async (t) => {
      const printer = await printerThatNeverReads();
      const home = temporaryDataHome();
      const application = await openApplication(() => ({}), home);
      const [app] = childrenNamed(application.driver.pid, 'zumeli-print-desktop');
      try {
        assert.ok(app, 'the application runs under the driver');
        // The key follows the script's answer at once, so it may come while
        // the host still reads the request.
        const print = await application.session.executeAsync(PRINT_8_MIB, [printer.port]);
        assert.ok(print.posted, `the page never sent the print: ${JSON.stringify(print)}`);
        assert.ok(print.bodySize >= 8 * 1024 * 1024, `the print went with a body of ${print.bodySize} only`);
        if (moment.waitForConnection) {
          assert.ok(await waitFor(() => printer.connections() === 1, 300, 100), 'the print reached the printer');
          print.answer = (await application.session.execute('return window.e2ePrint;')).answer;
        }
        assert.equal(print.answer, null, 'the print was answered before Ctrl+Q');

        const pressed = Date.now();
        const connections = printer.connections();
        pressCtrlQ();
        assert.ok(await gone(app), 'the program ended');
        t.diagnostic(
          `the program was gone ${Date.now() - pressed} ms after Ctrl+Q, pressed ${pressed - print.posted} ms ` +
            `after the page sent the print, with ${connections} connection(s) at the printer`,
        );
        await assertDataFolderFree(home);
      } finally {
        if (app && fs.existsSync(`/proc/${app}`)) process.kill(app, 'SIGKILL');
        await application.close();
        await printer.close();
      }
    });
  }
});
