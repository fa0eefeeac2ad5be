// The application's life beside the desktop: a crashed page comes back, and a
// second launch on the same data folder does not run beside the first.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import { childrenNamed, launch, queueTwoPrints, stubCupsTools } from './processes.mjs';
import { openApplication, temporaryDataHome, waitFor, waitForEqual } from './webdriver.mjs';

// A private session bus for the bus cases; ended after the test.
async function sessionBus() {
  const daemon = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const address = await new Promise((resolve, reject) => {
    daemon.stdout.once('data', (line) => resolve(String(line).trim()));
    daemon.once('exit', () => reject(new Error('dbus-daemon ended')));
  });
  return { address, stop: () => daemon.kill() };
}

describe('a crashed page', () => {
  test('is loaded again, and local storage keeps its data', async () => {
    const application = await openApplication();
    const { session, driver, home } = application;
    let app;
    try {
      await session.execute('localStorage.setItem("e2e-kept", "before the crash"); return 1;');
      [app] = childrenNamed(driver.pid, 'zumeli-print-desktop');
      assert.ok(app, 'the application runs under the driver');
      const [web] = childrenNamed(app, 'WebKitWebProcess');
      assert.ok(web, 'the page has a process of its own');
      process.kill(web, 'SIGKILL');
      // The driver gives the session up with the crash; the reload shows as the page's new process.
      const reloaded = await waitFor(() => childrenNamed(app, 'WebKitWebProcess').find((pid) => pid !== web));
      assert.ok(reloaded, 'a new page process');
      // The note comes through a pipe and may arrive after the new process shows.
      const crashNotes = () => driver.errors().match(/the page's process stopped/g)?.length ?? 0;
      assert.equal(await waitForEqual(crashNotes, 1), 1);
      // Quit through the menu's key, as a user would; the next launch finds the stored value.
      execFileSync(process.env.ZUMELI_X_KEYS, ['640', '512', 'ctrl+q'], { timeout: 10_000 });
      assert.ok(await waitFor(() => !fs.existsSync(`/proc/${app}`)), 'the application ended');
    } finally {
      if (app && fs.existsSync(`/proc/${app}`)) process.kill(app, 'SIGTERM');
      await application.close({ keepHome: true });
    }
    const again = await openApplication(() => ({}), home);
    try {
      assert.equal(await again.session.execute('return localStorage.getItem("e2e-kept");'), 'before the crash');
    } finally {
      await again.close();
    }
  });
});

describe('a second launch', () => {
  test('on the same data folder ends with a message; on another folder it runs', async () => {
    const first = await openApplication();
    const other = temporaryDataHome();
    try {
      // The limits only end a launch that hangs; a refused one ends by itself.
      const same = await launch({ XDG_DATA_HOME: first.home }, 30_000);
      assert.equal(same.status, 1);
      assert.match(
        same.errors,
        /^Zumeli Print is already running with the data folder .*com\.zumeli\.print\.desktop; this launch ends$/m,
      );
      const elsewhere = await launch({ XDG_DATA_HOME: other }, 2_000);
      assert.equal(elsewhere.status, null, elsewhere.errors);
      // The first one is untouched.
      assert.equal(await first.session.execute('return !!window.__ZUMELI__;'), true);
    } finally {
      await first.close();
      fs.rmSync(other, { recursive: true, force: true });
    }
  });

  test('with a session bus asks the running window to come forward, handing on its activation token', async () => {
    const bus = await sessionBus();
    // No accessibility bus: it would start services that outlive the test's bus.
    const environment = { DBUS_SESSION_BUS_ADDRESS: bus.address, NO_AT_BRIDGE: '1' };
    const first = await openApplication(() => environment);
    // The startup id the first window's display holds for the desktop: GTK keeps it on the
    // window's client leader, and the X11 window manager reads the launch's time from it.
    const startupId = () => {
      const tree = execFileSync('xwininfo', ['-root', '-tree'], { encoding: 'utf8' });
      const [window] = /0x[0-9a-f]+(?= "Zumeli Print": \()/.exec(tree) ?? [];
      assert.ok(window, tree);
      const leader = /window id # (0x[0-9a-f]+)/.exec(
        execFileSync('xprop', ['-id', window, 'WM_CLIENT_LEADER'], { encoding: 'utf8' }),
      )[1];
      const value = execFileSync('xprop', ['-id', leader, '_NET_STARTUP_ID'], { encoding: 'utf8' });
      return /= "(.*)"$/m.exec(value)?.[1] ?? null;
    };
    // An empty variable counts as none, so the run's own environment cannot slip a token in.
    const none = { XDG_ACTIVATION_TOKEN: '', DESKTOP_STARTUP_ID: '' };
    const launches = [
      { token: none, said: /\(this launch had no activation token to hand on\)$/m, held: null },
      {
        token: { ...none, XDG_ACTIVATION_TOKEN: 'zumeli-wayland-token' },
        said: /with this launch's activation token$/m,
        held: 'zumeli-wayland-token',
      },
      {
        token: { ...none, DESKTOP_STARTUP_ID: 'zumeli-launch_TIME4242' },
        said: /with this launch's activation token$/m,
        held: 'zumeli-launch_TIME4242',
      },
    ];
    try {
      for (const { token, said, held } of launches) {
        const same = await launch({ XDG_DATA_HOME: first.home, ...environment, ...token }, 30_000);
        assert.equal(same.status, 0, same.errors);
        assert.match(same.errors, /already running with the data folder .*; its window was asked to come forward /m);
        assert.match(same.errors, said);
        assert.equal(await waitForEqual(startupId, held), held, JSON.stringify(token));
      }
      assert.equal(await first.session.execute('return !!window.__ZUMELI__;'), true);
    } finally {
      await first.close();
      bus.stop();
    }
  });
});

describe('closing the window while a command runs', () => {
  // An lp that takes the label and never ends, as on a scheduler that stopped answering.
  const hungLp = { lp: 'cat > /dev/null\nexec sleep 600' };
  const ways = [
    {
      name: 'Ctrl+Q',
      bus: false,
      close: () => execFileSync(process.env.ZUMELI_X_KEYS, ['640', '512', 'ctrl+q'], { timeout: 10_000 }),
    },
    // The page asks for its window to close: the view's own close, as the close button gives.
    {
      name: 'the window closing',
      bus: false,
      close: (session) => session.request('DELETE', '/window').catch(() => {}),
    },
    {
      name: 'Ctrl+Q with a session bus',
      bus: true,
      close: () => execFileSync(process.env.ZUMELI_X_KEYS, ['640', '512', 'ctrl+q'], { timeout: 10_000 }),
    },
  ];
  for (const way of ways) {
    test(`by ${way.name} stops lp, runs nothing queued, ends the program within 2 s and lets a new launch start`, async () => {
      const bus = way.bus ? await sessionBus() : null;
      const busEnvironment = bus ? { DBUS_SESSION_BUS_ADDRESS: bus.address, NO_AT_BRIDGE: '1' } : {};
      const home = temporaryDataHome();
      const tools = stubCupsTools(home, hungLp);
      const application = await openApplication(() => ({ ...tools.environment, ...busEnvironment }), home);
      const [app] = childrenNamed(application.driver.pid, 'zumeli-print-desktop');
      try {
        assert.ok(app, 'the application runs under the driver');
        const lp = await queueTwoPrints(application.session, tools);

        await way.close(application.session);
        assert.ok(await waitFor(() => tools.ended(lp.pid)), 'lp was stopped');
        // Started while the first may still be finishing.
        const second = launch({ XDG_DATA_HOME: home, ...tools.environment, ...busEnvironment }, 4_000);
        assert.ok(await waitFor(() => !fs.existsSync(`/proc/${app}`), 20, 100), 'the program ended within 2 s');
        assert.equal(tools.runs().length, 1, 'the queued print never ran');
        const launched = await second;
        assert.equal(launched.status, null, `the new launch ended by itself: ${launched.errors}`);
        assert.doesNotMatch(launched.errors, /already running/);
      } finally {
        if (app && fs.existsSync(`/proc/${app}`)) process.kill(app, 'SIGKILL');
        await application.close();
        bus?.stop();
      }
    });
  }
});

describe('a CUPS tool that never answers', () => {
  test('is stopped at its 10 s limit, answers in its own failure form, and the scan behind it answers', async () => {
    // The queue Hung stands for a scheduler that accepts and never answers:
    // the tools hang on it and on nothing else (the page never asks for it by itself).
    const home = temporaryDataHome();
    const tools = stubCupsTools(home, {
      lpstat: `case "$1 $2" in
  "-o Hung") exec sleep 600 ;;
  "-o Shelf") echo "Shelf-1  root  1024  Mon 01 Jan" ;;
  "-d "*) echo "system default destination: Shelf" ;;
  "-p "*) echo "printer Shelf is idle.  enabled since Mon 01 Jan" ;;
esac`,
      cancel: '[ "$2" = Hung ] && exec sleep 600',
    });
    const application = await openApplication(() => tools.environment, home);
    try {
      const { session } = application;
      const answers = await session.executeAsync(`
        const done = arguments[arguments.length - 1];
        const settle = (name, promise) => promise.then(
          (value) => ({ name, ok: true, value }), (error) => ({ name, ok: false, error: String(error) }));
        const bridge = window.__ZUMELI__;
        const order = [];
        const noted = (answer) => { order.push(answer.name); return answer; };
        Promise.all([
          settle('queue', bridge.invoke('get_printer_queue', { printerName: 'Hung' })).then(noted),
          settle('clear', bridge.invoke('clear_printer_jobs', { printerName: 'Hung' })).then(noted),
          settle('scan', bridge.invoke('list_printer_devices', {})).then(noted),
        ]).then((all) => done({ order, all }));`);
      assert.deepEqual(answers.order, ['queue', 'clear', 'scan']);
      const [queue, clear, scan] = answers.all;
      assert.deepEqual(queue, { name: 'queue', ok: true, value: [] }, 'a stopped listing is an empty queue');
      assert.deepEqual(clear, {
        name: 'clear',
        ok: false,
        error: 'Failed to execute CUPS cancel: cancel did not end within 10 s and was stopped',
      });
      assert.equal(scan.ok, true, scan.error);
      const queues = scan.value.filter((device) => device.deviceType === 'spooler');
      assert.deepEqual(
        queues.map((device) => [device.name, device.jobCount]),
        [['Shelf', 1]],
      );
      const hung = tools.runs().filter((run) => run.command.endsWith(' Hung'));
      assert.deepEqual(
        hung.map((run) => run.command),
        ['lpstat -o Hung', 'cancel -a Hung'],
      );
      assert.ok(
        hung.every((run) => tools.ended(run.pid)),
        'no stopped tool lives on',
      );
    } finally {
      await application.close();
    }
  });
});
