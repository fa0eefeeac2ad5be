// The application's life beside the desktop: a crashed page comes back, and a
// second launch on the same data folder does not run beside the first.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import { openApplication, temporaryDataHome, waitFor } from './webdriver.mjs';

// Process ids whose parent is `parent` and whose command name is `name`.
function childrenNamed(parent, name) {
  return fs.readdirSync('/proc').filter((entry) => /^\d+$/.test(entry)).filter((pid) => {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const command = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const parentPid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      return parentPid === parent && command.startsWith(name.slice(0, 15));
    } catch {
      return false;  // ended meanwhile
    }
  }).map(Number);
}

// Starts the application binary by itself; gives its exit status (or the
// signal that ended it) and its standard error; the status is null when it
// still ran after `waitMs` and was ended by the test.
function launch(environment, waitMs) {
  return new Promise((resolve) => {
    const child = spawn(process.env.ZUMELI_APP, [], { env: { ...process.env, ...environment }, stdio: ['ignore', 'ignore', 'pipe'] });
    let errors = '';
    child.stderr.on('data', (chunk) => { errors += chunk; });
    let endedByTest = false;
    const timer = setTimeout(() => {
      endedByTest = true;
      child.kill('SIGTERM');
    }, waitMs);
    child.on('exit', (code, signal) => {
      clearTimeout(timer);
      resolve({ status: endedByTest ? null : code ?? signal, errors });
    });
  });
}

// A private session bus for the bus cases; ended after the test.
async function sessionBus() {
  const daemon = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { stdio: ['ignore', 'pipe', 'inherit'] });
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
      assert.equal(driver.errors().match(/the page's process stopped/g)?.length, 1);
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
      const same = await launch({ XDG_DATA_HOME: first.home }, 10_000);
      assert.equal(same.status, 1);
      assert.match(same.errors, /^Zumeli Print is already running with the data folder .*com\.zumeli\.print\.desktop; this launch ends$/m);
      const elsewhere = await launch({ XDG_DATA_HOME: other }, 2_000);
      assert.equal(elsewhere.status, null, elsewhere.errors);
      // The first one is untouched.
      assert.equal(await first.session.execute('return !!window.__ZUMELI__;'), true);
    } finally {
      await first.close();
      fs.rmSync(other, { recursive: true, force: true });
    }
  });

  test('with a session bus brings the running window forward instead', async () => {
    const bus = await sessionBus();
    // No accessibility bus: it would start services that outlive the test's bus.
    const environment = { DBUS_SESSION_BUS_ADDRESS: bus.address, NO_AT_BRIDGE: '1' };
    const first = await openApplication(() => environment);
    try {
      const same = await launch({ XDG_DATA_HOME: first.home, ...environment }, 10_000);
      assert.equal(same.status, 0, same.errors);
      assert.match(same.errors, /already running with the data folder .*; its window was brought forward$/m);
      assert.equal(await first.session.execute('return !!window.__ZUMELI__;'), true);
    } finally {
      await first.close();
      bus.stop();
    }
  });
});
