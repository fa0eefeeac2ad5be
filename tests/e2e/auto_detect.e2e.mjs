// Auto-detection in the real application against the run's private CUPS
// scheduler: from the printers screen, the connect dialog and the dashboard it
// connects a label queue whose jobs are held, cancels them, and says how many
// waiting jobs of which queue it cancelled; with a `cancel` that is refused it
// tells the jobs that still wait as not cancelled. What it tells comes from the
// jobs it set out to cancel, whatever waits later: not known when the queue can
// no longer be listed, cancelled when new jobs arrive meanwhile; a flush whose
// cancel takes the jobs and then fails shows the queue as it is. The settings
// screen refuses a network printer on a port that is none, and lists nothing.
import { after, afterEach, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { makeUserFolders, shotsFolder, startApp } from './app.mjs';
import { stubCupsTools } from './processes.mjs';
import { addStuckQueue, chooseStuckQueue } from './stuckQueue.mjs';

const SHOTS = shotsFolder('zumeli-auto-detect-shots');

/** Waits until the scans started so far have ended: the detection buttons are disabled while one runs. */
function scansEnded(app) {
  return app.waitUntil(
    'const { started, ended } = window.zumeliHarness.scans; return started > 0 && started === ended;',
    [],
    { attempts: 300, what: 'the scans to end' },
  );
}

/** Shows the screen of `path` once the scans it started have ended. */
async function openScreen(app, path) {
  await app.value('await h.router.navigate({ to: arguments[0] });', [path]);
  await app.waitUntil('return location.pathname === arguments[0];', [path]);
  await scansEnded(app);
}

const waitingCount = (queue) => queue.waitingJobs().trim().split('\n').filter(Boolean).length;

/**
 * Runs `press` and waits for the message `opening` followed by `told`; then
 * `waitingAfter` jobs wait in the queue, and the connected record counts them.
 * No message on the way (the store's or the screen's) told the jobs otherwise.
 */
async function detectAndTell(app, queue, press, { opening, told, waitingAfter }) {
  const messages = await app.recordMessages();
  await press();
  await messages.waitFor(`${opening} ${told}`);
  assert.equal(waitingCount(queue), waitingAfter);
  const connected = await app.value('return h.printerStore.getState().connectedDevice?.printerName;');
  assert.equal(connected, queue.name);
  // The record shown afterwards counts what waits now, not the jobs the choice set out to cancel.
  await app.waitUntil(
    'return window.zumeliHarness.printerStore.getState().connectedDevice?.jobCount === arguments[0];',
    [waitingAfter],
    { what: `the connected record to count ${waitingAfter} waiting job(s)` },
  );
  await scansEnded(app);
  await toldOnly(messages, told);
}

/** No message that `messages` noted told the waiting jobs otherwise than `told`. */
async function toldOnly(messages, told) {
  // a banner's text ends in its close button's "✕"
  const toldJobs = (await messages.shown())
    .filter((text) => text.includes('waiting job'))
    .map((text) => text.replace(/ ?✕$/, ''));
  assert.deepEqual(
    toldJobs.filter((text) => !text.endsWith(` ${told}`)),
    [],
  );
}

describe('auto-detection of a label queue with held jobs', () => {
  const queueName = `Zumeli_Label_AutoDetect_${process.pid}`;
  const cancelled = `2 waiting jobs of the queue "${queueName}" were cancelled.`;
  const storeOpening = `⚡ Auto-connected to ${queueName}! Ready to print.`;
  let queue;
  let app;

  before(async () => {
    // jobs wait in a disabled queue, as stuck jobs do
    queue = await addStuckQueue(queueName, ['Held One', 'Held Two']);
    app = await startApp();
  });

  after(async () => {
    await app?.stop();
    queue?.remove();
  });

  /** Runs `press` and waits for `opening` and the jobs cancelled; the held jobs are gone afterwards, and so is their count. */
  const detectAndCancel = (press, opening) =>
    detectAndTell(app, queue, press, { opening, told: cancelled, waitingAfter: 0 });

  test('"Run Auto-Detect" on Printers & Hardware', async () => {
    await openScreen(app, '/printers');
    assert.equal(waitingCount(queue), 2);
    await detectAndCancel(() => app.clickText('Run Auto-Detect', { tag: 'button' }), storeOpening);
    await app.screenshots(SHOTS, 'printers-auto-detected');
  });

  test('"Auto-Detect & Connect" in the Connect Thermal Printer dialog', async () => {
    queue.holdJobs(['Held Three', 'Held Four']);
    await app.clickText('Select / Add Printer', { tag: 'button' });
    await app.waitForText('Zero-Config Quick Connect');
    await scansEnded(app);
    assert.equal(waitingCount(queue), 2);
    const dialogLine = 'return document.querySelector("[role=dialog] [role=status]")?.textContent ?? null;';
    await detectAndCancel(
      () => app.clickText('Auto-Detect & Connect', { tag: 'button' }),
      `Auto-connected to ${queueName}.`,
    );
    assert.equal(await app.session.execute(dialogLine), `Auto-connected to ${queueName}. ${cancelled}`);
    await app.screenshots(SHOTS, 'connect-dialog-auto-detected');
    await app.clickText('Done', { tag: 'button' });
  });

  test('"⚡ 1-Click Connect" on the dashboard', async () => {
    await openScreen(app, '/');
    queue.holdJobs(['Held Five', 'Held Six']);
    assert.equal(waitingCount(queue), 2);
    // With nothing connected the dashboard offers its one-click connection; the
    // earlier detection's message, the same words, is closed first.
    await app.value('const s = h.printerStore.getState(); s.disconnect(); s.clearSuccessMessage();');
    const button = await app.waitForText('⚡ 1-Click Connect', { tag: 'button' });
    await detectAndCancel(() => app.clickElement(button), storeOpening);
    await app.screenshots(SHOTS, 'dashboard-auto-detected');
  });
});

describe('auto-detection of a label queue whose jobs cancel refuses', () => {
  const queueName = `Zumeli_Label_Refused_${process.pid}`;
  const storeOpening = `⚡ Auto-connected to ${queueName}! Ready to print.`;
  const folders = makeUserFolders();
  // How many of the queue's jobs the next `cancel` may still cancel before it is refused, as for
  // the jobs of another user on a shared queue.
  const allowance = path.join(folders.home, 'cancel-allowance');
  const allowCancelling = (count) => fs.writeFileSync(allowance, String(count));
  const realCancel = spawnSync('sh', ['-c', 'command -v cancel'], { encoding: 'utf8' }).stdout.trim();
  const tools = stubCupsTools(folders.home, {
    cancel: `lpstat -o "$2" | head -n "$(cat '${allowance}')" | while read -r job rest; do '${realCancel}' "$job"; done
echo 'cancel: cancel-job failed: Not authorized' >&2
exit 1`,
  });
  const jobsOf = (count) => `${count} waiting job${count === 1 ? '' : 's'} of the queue "${queueName}"`;
  let queue;
  let app;

  before(async () => {
    assert.ok(realCancel, 'the CUPS cancel tool is installed');
    allowCancelling(0);
    queue = await addStuckQueue(queueName, ['Theirs One', 'Theirs Two', 'Theirs Three']);
    app = await startApp({ folders, environment: tools.environment });
  });

  after(async () => {
    await app?.stop();
    queue?.remove();
  });

  test('"Run Auto-Detect" with no job cancelled tells all three as still waiting', async () => {
    await openScreen(app, '/printers');
    assert.equal(waitingCount(queue), 3);
    await detectAndTell(app, queue, () => app.clickText('Run Auto-Detect', { tag: 'button' }), {
      opening: storeOpening,
      told: `${jobsOf(3)} could not be cancelled and still wait.`,
      waitingAfter: 3,
    });
    assert.ok(
      tools.runs().some((run) => run.command === `cancel -a ${queueName}`),
      'auto-detection ran cancel',
    );
    await app.waitUntil('return document.body.innerText.includes(arguments[0]);', ['⚠️ 3 stuck job(s) in queue'], {
      what: 'the queue listed with its 3 stuck jobs',
    });
    await app.screenshots(SHOTS, 'printers-cancel-refused');
  });

  test('"Auto-Detect & Connect" with two of three cancelled tells both counts', async () => {
    allowCancelling(2);
    await app.clickText('Select / Add Printer', { tag: 'button' });
    await app.waitForText('Zero-Config Quick Connect');
    await scansEnded(app);
    const opening = `Auto-connected to ${queueName}.`;
    const told = `${jobsOf(2)} were cancelled; 1 could not be cancelled and still waits.`;
    await detectAndTell(app, queue, () => app.clickText('Auto-Detect & Connect', { tag: 'button' }), {
      opening,
      told,
      waitingAfter: 1,
    });
    const dialogLine = 'return document.querySelector("[role=dialog] [role=status]")?.textContent ?? null;';
    assert.equal(await app.session.execute(dialogLine), `${opening} ${told}`);
    await app.screenshots(SHOTS, 'connect-dialog-cancel-partly-refused');
    await app.clickText('Done', { tag: 'button' });
  });

  test('"⚡ 1-Click Connect" with the one job not cancelled tells it as still waiting', async () => {
    allowCancelling(0);
    await openScreen(app, '/');
    await app.value('const s = h.printerStore.getState(); s.disconnect(); s.clearSuccessMessage();');
    const button = await app.waitForText('⚡ 1-Click Connect', { tag: 'button' });
    await detectAndTell(app, queue, () => app.clickElement(button), {
      opening: storeOpening,
      told: `${jobsOf(1)} could not be cancelled and still waits.`,
      waitingAfter: 1,
    });
    await app.waitForText('⚠️ 1 Stuck Job(s)');
    await app.screenshots(SHOTS, 'dashboard-cancel-refused');
  });
});

describe('auto-detection and flushing tell the jobs they set out to cancel, not what waits later', () => {
  const queueName = `Zumeli_Label_Told_${process.pid}`;
  const storeOpening = `⚡ Auto-connected to ${queueName}! Ready to print.`;
  const folders = makeUserFolders();
  // What the next `cancel` does, and a file whose presence makes every `lpstat -o` fail as with a
  // scheduler that went away.
  const mode = path.join(folders.home, 'cancel-mode');
  const brokenListing = path.join(folders.home, 'listing-fails');
  const cancelDoes = (what) => fs.writeFileSync(mode, what);
  const realCancel = spawnSync('sh', ['-c', 'command -v cancel'], { encoding: 'utf8' }).stdout.trim();
  const realLpstat = spawnSync('sh', ['-c', 'command -v lpstat'], { encoding: 'utf8' }).stdout.trim();
  const tools = stubCupsTools(folders.home, {
    lpstat: `if [ "$1" = -o ] && [ -f '${brokenListing}' ]; then
  echo 'lpstat: Unable to connect to server: Connection refused' >&2
  exit 1
fi
exec '${realLpstat}' "$@"`,
    cancel: `case "$(cat '${mode}')" in
refuse)
  touch '${brokenListing}'
  echo 'cancel: cancel-job failed: Not authorized' >&2
  exit 1 ;;
cancel-then-new-jobs)
  '${realCancel}' "$@" || exit 1
  for title in 'New One' 'New Two'; do echo "$title" | lp -d "$2" -t "$title" >/dev/null; done ;;
cancel-then-fail)
  '${realCancel}' "$@"
  echo 'cancel: lost the scheduler' >&2
  exit 1 ;;
esac`,
  });
  const heldJobIds = () =>
    queue
      .waitingJobs()
      .split('\n')
      .filter(Boolean)
      .map((line) => line.split(/\s+/)[0]);
  let queue;
  let app;

  before(async () => {
    assert.ok(realCancel && realLpstat, 'the CUPS tools are installed');
    queue = await addStuckQueue(queueName, ['Held One', 'Held Two']);
    app = await startApp({ folders, environment: tools.environment });
  });

  // each case begins with a listing that works
  afterEach(() => fs.rmSync(brokenListing, { force: true }));

  after(async () => {
    await app?.stop();
    queue?.remove();
  });

  /** Presses "Run Auto-Detect" and waits for `told` after the store's opening; no message told the jobs otherwise. */
  async function autoDetectTells(told) {
    await app.value('h.printerStore.getState().clearSuccessMessage();');
    const messages = await app.recordMessages();
    await app.clickText('Run Auto-Detect', { tag: 'button' });
    await messages.waitFor(`${storeOpening} ${told}`);
    await scansEnded(app);
    await toldOnly(messages, told);
  }

  test('a refused cancel and a listing that then fails: not known, and both jobs still wait', async () => {
    await openScreen(app, '/printers');
    const held = heldJobIds();
    assert.equal(held.length, 2);
    cancelDoes('refuse');
    await autoDetectTells(
      `Whether 2 waiting jobs of the queue "${queueName}" were cancelled is not known, as the queue could not be listed.`,
    );
    assert.deepEqual(heldJobIds(), held);
    await app.screenshots(SHOTS, 'printers-jobs-not-known');
  });

  test('a cancel that takes both before two new jobs arrive: both told as cancelled, the new ones listed', async () => {
    await openScreen(app, '/printers');
    const held = heldJobIds();
    assert.equal(held.length, 2);
    cancelDoes('cancel-then-new-jobs');
    await autoDetectTells(`2 waiting jobs of the queue "${queueName}" were cancelled.`);
    const waiting = heldJobIds();
    assert.equal(waiting.length, 2);
    assert.deepEqual(
      waiting.filter((id) => held.includes(id)),
      [],
    );
    // the list counts what waits now
    await app.waitUntil('return document.body.innerText.includes(arguments[0]);', ['⚠️ 2 stuck job(s) in queue'], {
      what: 'the queue listed with the 2 new jobs',
    });
    await app.screenshots(SHOTS, 'printers-cancelled-then-new-jobs');
  });

  test('"Flush All Stuck Jobs" whose cancel takes the jobs and then fails: the error, and the queue as it is', async () => {
    cancelDoes('cancel-then-fail');
    const messages = await app.recordMessages();
    await app.clickText('Select / Add Printer', { tag: 'button' });
    await app.waitForText('Zero-Config Quick Connect');
    await scansEnded(app);
    await chooseStuckQueue(app, queueName, 2);
    await app.clickText('Flush All Stuck Jobs');
    await messages.waitFor('Failed to clear print queue: CUPS cancel returned error: cancel: lost the scheduler');
    // One screen never says both "stuck" and "Ready".
    await app.waitUntil(
      `const dialog = document.querySelector('[role=dialog]')?.innerText ?? '';
       return dialog.includes('Ready to Print') && !/stuck job\\(s\\)|Stuck Print Queue|Stuck in Spooler/.test(dialog);`,
      [],
      { attempts: 300, what: 'the dialog to show the queue ready and no stuck jobs' },
    );
    await scansEnded(app);
    assert.equal(queue.waitingJobs().trim(), '');
    const dialog = await app.session.execute("return document.querySelector('[role=dialog]').innerText;");
    assert.ok(dialog.includes('Ready to Print') && !/stuck job\(s\)|Stuck Print Queue/.test(dialog), dialog);
    await app.screenshots(SHOTS, 'connect-dialog-flush-failed-after-cancelling');
    await app.clickText('Done', { tag: 'button' });
  });
});

describe('a network printer on a port that is none', () => {
  let app;

  before(async () => {
    app = await startApp();
  });

  after(async () => {
    await app?.stop();
  });

  test('is refused at Connect: nothing is stored, listed or connected', async () => {
    await app.value('await h.router.navigate({ to: "/settings" });');
    const [address] = await app.findAll('input[aria-label="Printer IP address"]');
    const [port] = await app.findAll('input[aria-label="Port"]');
    await app.onElement(address, 'clear');
    await app.onElement(address, 'value', { text: '127.0.0.1' });
    await app.onElement(port, 'clear');
    await app.onElement(port, 'value', { text: '70000' });
    const storedBefore = await app.value('return localStorage.getItem("zumeli_desktop_app_settings");');
    await app.clickText('Connect', { tag: 'button' });
    await app.waitForText('"70000" is not a port: a port is a whole number from 1 to 65535.');
    const after = await app.value(
      `const s = h.printerStore.getState();
       return {
         networkPrinters: s.discoveredDevices.filter((d) => d.deviceType === 'tcp').length,
         networkConnected: s.connectedDevice?.deviceType === 'tcp',
         stored: localStorage.getItem("zumeli_desktop_app_settings"),
       };`,
    );
    assert.deepEqual(after, { networkPrinters: 0, networkConnected: false, stored: storedBefore });
    await app.screenshots(SHOTS, 'settings-port-refused');

    await app.value('await h.router.navigate({ to: "/printers" });');
    await app.waitUntil("return location.pathname === '/printers';");
    const listed = await app.findAllByText('Network Printer (127.0.0.1:70000)');
    assert.equal(listed.length, 0);
  });
});
