// Auto-detection in the real application on a German desktop: the application
// runs with LANG=de_DE.UTF-8 (the locale the build generates, through LOCPATH),
// where the CUPS tools answer in German. "Run Auto-Detect" still finds the
// label queue whose jobs are held, connects it and cancels its jobs.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { shotsFolder, startApp } from './app.mjs';
import { addStuckQueue } from './stuckQueue.mjs';
import { waitFor } from './webdriver.mjs';

const SHOTS = shotsFolder('zumeli-users-language-shots');
// Variables given as undefined are left out of the application's environment.
const GERMAN_DESKTOP = {
  LANG: 'de_DE.UTF-8',
  LANGUAGE: 'de:en',
  LC_ALL: undefined,
  LC_MESSAGES: undefined,
  LOCPATH: process.env.ZUMELI_TEST_LOCALE_DIR,
};

describe('a German desktop', () => {
  const queueName = `Zumeli_Label_Deutsch_${process.pid}`;
  let queue;
  let app;

  before(async () => {
    assert.ok(process.env.ZUMELI_TEST_LOCALE_DIR, 'ZUMELI_TEST_LOCALE_DIR names the generated locales');
    queue = await addStuckQueue(queueName, ['Eins', 'Zwei']);
    app = await startApp({ environment: GERMAN_DESKTOP });
  });

  after(async () => {
    await app?.stop();
    queue?.remove();
  });

  test('"Run Auto-Detect" connects the label queue and cancels its jobs', async () => {
    // Without this the journey proves nothing: there, lpstat answers in German.
    const listing = spawnSync('lpstat', ['-p', queueName], {
      encoding: 'utf8',
      env: { ...process.env, ...GERMAN_DESKTOP },
    }).stdout;
    assert.ok(listing.startsWith(`Drucker ${queueName} `), listing);

    await app.value('await h.router.navigate({ to: "/printers" });');
    // The button is disabled while the screen's own scan runs.
    await app.waitUntil(
      'return [...document.querySelectorAll("button")].some((b) => b.textContent.includes("Run Auto-Detect") && !b.disabled);',
      [],
      { attempts: 300, what: 'an enabled "Run Auto-Detect"' },
    );
    const messages = await app.recordMessages();
    await app.clickText('Run Auto-Detect', { tag: 'button' });
    // What it then says of the cancelled jobs follows in the same message.
    const opening = `⚡ Auto-connected to ${queueName}! Ready to print.`;
    const told = await waitFor(async () => (await messages.shown()).find((text) => text.startsWith(opening)), 600, 100);
    assert.ok(told, `"${opening}" was never shown; the messages were ${JSON.stringify(await messages.shown())}`);
    assert.equal(await app.value('return h.printerStore.getState().connectedDevice?.printerName;'), queueName);
    assert.equal(queue.waitingJobs(), '');
    await app.screenshots(SHOTS, 'printers-auto-detected-german');
  });
});
