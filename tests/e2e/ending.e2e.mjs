// The program ends on every road as closing its window does: a signal to end
// while a CUPS tool runs, and a close while a print of megabytes goes to a
// printer that takes nothing. Each time the program and everything it started
// are gone, and a new launch on the same data folder starts.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import { childrenNamed, groupEnded, launch, queueTwoPrints, stubCupsTools } from './processes.mjs';
import { openApplication, temporaryDataHome, waitFor } from './webdriver.mjs';

// The bounds leave a loaded machine room; a passing wait ends at once.
const gone = (pid) => waitFor(() => !fs.existsSync(`/proc/${pid}`), 150, 100);

// A launch on `home` that still runs when the test ends it found the data folder free.
async function assertNewLaunchStarts(environment) {
  const launched = await launch(environment, 4_000);
  assert.equal(launched.status, null, `the new launch ended by itself: ${launched.errors}`);
  assert.doesNotMatch(launched.errors, /already running/);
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
        await assertNewLaunchStarts({ XDG_DATA_HOME: home, ...tools.environment });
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

describe('a close during a print of 8 MiB to a printer that takes nothing', () => {
  const moments = [
    { name: 'as the request is read', waitForConnection: false },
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
        await application.session.execute(
          `
          const data = new Uint8Array(8 * 1024 * 1024);
          for (let i = 0; i < data.length; i++) data[i] = i % 256;
          window.__ZUMELI__.invoke('print_raw', { target: { type: 'tcp', ip: '127.0.0.1', port: arguments[0] }, data });
          return 1;`,
          [printer.port],
        );
        if (moment.waitForConnection) {
          assert.ok(await waitFor(() => printer.connections() === 1, 300, 100), 'the print reached the printer');
        }

        const pressed = Date.now();
        pressCtrlQ();
        assert.ok(await gone(app), 'the program ended');
        t.diagnostic(`the program was gone ${Date.now() - pressed} ms after Ctrl+Q`);
        await assertNewLaunchStarts({ XDG_DATA_HOME: home });
      } finally {
        if (app && fs.existsSync(`/proc/${app}`)) process.kill(app, 'SIGKILL');
        await application.close();
        await printer.close();
      }
    });
  }
});
