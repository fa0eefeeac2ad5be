// Auto-detection in the real application against the run's private CUPS
// scheduler: from the printers screen, the connect dialog and the dashboard it
// connects a label queue whose jobs are held, cancels them, and says how many
// waiting jobs of which queue it cancelled. The settings screen refuses a
// network printer on a port that is none, and lists nothing.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { shotsFolder, startApp } from './app.mjs';
import { addStuckQueue } from './stuckQueue.mjs';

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

describe('auto-detection of a label queue with held jobs', () => {
  const queueName = `Zumeli_Label_AutoDetect_${process.pid}`;
  const cancelled = `2 waiting jobs of the queue "${queueName}" were cancelled.`;
  const storeMessage = `⚡ Auto-connected to ${queueName}! Ready to print. ${cancelled}`;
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

  /** Runs `press` and waits for `message`; the queue's held jobs are gone afterwards, and so is their count. */
  async function detectAndCancel(press, message) {
    const messages = await app.recordMessages();
    await press();
    await messages.waitFor(message);
    assert.equal(waitingCount(queue), 0);
    const connected = await app.value('return h.printerStore.getState().connectedDevice?.printerName;');
    assert.equal(connected, queueName);
    // The record shown afterwards counts what waits now, not the jobs just cancelled.
    await app.waitUntil('return window.zumeliHarness.printerStore.getState().connectedDevice?.jobCount === 0;', [], {
      what: 'the connected record to count no waiting job',
    });
    await scansEnded(app);
  }

  test('"Run Auto-Detect" on Printers & Hardware', async () => {
    await openScreen(app, '/printers');
    assert.equal(waitingCount(queue), 2);
    await detectAndCancel(() => app.clickText('Run Auto-Detect', { tag: 'button' }), storeMessage);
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
      `Auto-connected to ${queueName}. ${cancelled}`,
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
    await detectAndCancel(() => app.clickElement(button), storeMessage);
    await app.screenshots(SHOTS, 'dashboard-auto-detected');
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
