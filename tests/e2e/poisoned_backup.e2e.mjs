// A backup whose settings and labels hold values of every wrong type, restored
// in the real application: every one of the six screens still renders, before
// and after a restart on the same data; the restored label opens in the
// designer, prints through the print dialog to a network printer on loopback
// exactly as the back end renders it, and is imported as a label file with a
// notice that counts the elements it left out.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { makeUserFolders, startApp, startLoopbackPrinter, shotsFolder } from './app.mjs';
import { assertPrintedOnce } from './printing.mjs';

const SHOTS = shotsFolder('zumeli-poisoned-shots');
const BACKUP = fileURLToPath(new URL('../../ui/tests/support/poisonedBackup.json', import.meta.url));
const LABEL_NAME = 'Poisoned Crate Tag';
/** Elements of the backup's label that no reader can use. */
const UNUSABLE_ELEMENTS = 4;
const BROKEN_VIEW = 'Something went wrong in this view';

// Sidebar entry, and a script that answers true once that screen shows.
const SCREENS = [
  [
    'Dashboard',
    'return /^Good (morning|afternoon|evening)$/.test(document.querySelector("main h1")?.textContent ?? "");',
  ],
  ['Label Designer', 'return [...document.querySelectorAll("button")].some((b) => b.textContent === "Print Preview");'],
  ['Templates & Library', 'return document.querySelector("main h1")?.textContent === "Template & Label Library";'],
  ['Print History', 'return document.querySelector("main h1")?.textContent === "Print History & Queue";'],
  ['Printers & Hardware', 'return document.querySelector("main h1")?.textContent === "Printers & Hardware";'],
  ['Settings', 'return document.querySelector("main h1")?.textContent === "Settings";'],
];

const screenBroken = (app) => app.value('return document.body.textContent.includes(arguments[0]);', [BROKEN_VIEW]);

/** Visits every screen by its sidebar entry, as a user does, and checks that none shows the broken view. */
async function visitEveryScreen(app) {
  for (const [entry, shown] of SCREENS) {
    await app.clickText(entry, { tag: 'aside//span' });
    await app.waitUntil(shown, [], { what: `the ${entry} screen` });
    assert.equal(await screenBroken(app), false, `${entry} shows "${BROKEN_VIEW}"`);
  }
}

async function shoot(app, name) {
  await app.screenshots(SHOTS, name);
  await app.waitUntil('return window.innerWidth === 1200;', [], { what: 'the window back at 1200 px' });
}

describe('poisoned backup journey', () => {
  const folders = makeUserFolders();
  let printer;
  let app;

  before(async () => {
    printer = await startLoopbackPrinter();
    app = await startApp({ folders });
  });

  after(async () => {
    await app?.stop();
    await printer?.close();
  });

  test('restoring the backup tells what it left out and every screen renders', async () => {
    await app.clickText('Settings', { tag: 'aside//span' });
    await app.waitForText('Settings', { tag: 'h1' });
    const [fileField] = await app.findAll('input[type="file"]');
    // The screen's message clears itself after a few seconds.
    const messages = await app.recordMessages();
    await app.session.request('POST', `/element/${fileField}/value`, { text: BACKUP });
    await messages.waitFor(
      `Backup restored successfully! (12 settings, 2 labels and ${UNUSABLE_ELEMENTS} elements could not be read and were left out)`,
    );
    const settings = await app.value('return h.settingsStore.getState();');
    assert.deepEqual([settings.networkPrinterIp, settings.density, settings.paperWidth], ['42', 15, '58mm']);
    const names = await app.value('return h.savedLabelsStore.getState().savedLabels.map((l) => l.name);');
    assert.deepEqual(names, [LABEL_NAME, 'Zumeli Brand Product Tag', 'Pallet Tracking Shipping Label']);

    await visitEveryScreen(app);
    // the screen is mounted afresh, so its fields start from the restored settings
    assert.equal(
      await app.value('return document.querySelector(\'input[aria-label="Printer IP address"]\').value;'),
      '42',
    );
    await shoot(app, 'poisoned-settings');
    await app.clickText('Templates & Library', { tag: 'aside//span' });
    await app.waitForText(LABEL_NAME, { tag: 'h3' });
    await shoot(app, 'poisoned-library');
  });

  test('the restored label opens in the designer and prints as the back end renders it', async () => {
    await app.value(
      'await h.printerStore.getState().addTcpPrinter("127.0.0.1", arguments[0], "Loopback Crate Printer");',
      [printer.port],
    );
    await app.clickText('Templates & Library', { tag: 'aside//span' });
    await app.waitForText(LABEL_NAME, { tag: 'h3' });
    // the restored label is the library's first card
    const [edit] = await app.findAllByText('Edit', 'button');
    await app.clickElement(edit);
    await app.waitUntil('return location.pathname === "/designer";');
    const document = await app.value(
      'const d = h.designerStore.getState(); return { size: d.labelSize, elements: d.elements };',
    );
    assert.deepEqual(
      document.elements.map((e) => [e.type, e.rotation, e.thickness ?? null, e.content ?? null]),
      [
        ['text', 270, null, 'Sample Text'],
        ['text', 0, null, '5'],
        ['qrcode', 0, null, '5'],
        ['barcode', 0, null, '123456'],
        ['line', 90, 3, null],
        ['box', 90, 3, null],
      ],
    );

    await app.clickText('Print Preview', { tag: 'button' });
    await app.waitForText('Print Label');
    await app.clickText('Print Now', { tag: 'button' });
    const [entry] = await app.waitUntil(
      'const jobs = window.zumeliHarness.jobHistoryStore.getState().jobs; return jobs[0]?.document ? jobs : null;',
      [],
      { attempts: 150, what: 'the print in the history' },
    );
    assert.deepEqual([entry.status, entry.errorMessage], ['success', undefined]);
    assert.ok(await printer.waitForJobs(1), 'the printer received the label');
    assertPrintedOnce(printer, document, { copies: 1, density: 15, speed: 4, paperType: 'gap', autoCut: false });
  });

  test('the same label as a label file is imported with a notice that counts what it left out', async () => {
    const [label] = JSON.parse(fs.readFileSync(BACKUP, 'utf8')).customLabels;
    const file = path.join(folders.root, 'poisoned-label.json');
    fs.writeFileSync(file, JSON.stringify({ name: label.name, size: label.size, elements: label.elements }));
    await app.value('await h.router.navigate({ to: "/designer" });');
    const [fileField] = await app.findAll('input[type="file"]');
    const messages = await app.recordMessages();
    await app.session.request('POST', `/element/${fileField}/value`, { text: file });
    await messages.waitFor(
      `Imported "${LABEL_NAME}" (${UNUSABLE_ELEMENTS} elements could not be read and were left out)`,
    );
    assert.equal(
      await app.value('return h.designerStore.getState().elements.length;'),
      label.elements.length - UNUSABLE_ELEMENTS,
    );
  });

  test('after a restart on the same data every screen still renders', async () => {
    await app.stop();
    app = undefined;
    app = await startApp({ folders });
    await visitEveryScreen(app);
  });
});
