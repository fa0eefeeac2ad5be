// A backup made on another machine, restored through the Settings screen of a
// fresh data folder in the real application: a file that is no backup, or not
// JSON, changes nothing and says so; settings and elements no reader can use
// are counted in the message; of two labels with one id the first is restored,
// and the library shows, deletes and stores the same labels, also after a
// restart; and the serial baud rate the backup carries
// becomes the printer's, shown by the screen's select and used by a print to a
// serial printer (a pseudo-terminal), also after a restart.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { makeUserFolders, shotsFolder, startApp } from './app.mjs';
import { waitFor } from './webdriver.mjs';

const SHOTS = shotsFolder('zumeli-restore-shots');
/** A rate the select offers that is neither the default 9600 nor the 38400 a new pseudo-terminal starts at. */
const RESTORED_RATE = 115200;
const UNCHANGED = 'Your settings and labels are unchanged.';

const SETTINGS = {
  defaultPrinterId: null,
  networkPrinterIp: '10.4.4.4',
  networkPrinterPort: 9100,
  autoConnect: true,
  baudRate: RESTORED_RATE,
  paperWidth: '80mm',
  autoCut: false,
  density: 9,
  speed: 4,
  soundFeedback: false,
  calibrateAfterPrint: false,
  gridSize: 2,
  snapToGrid: true,
  measurementUnit: 'mm',
};
const SIZE = { name: 'Custom', width: 58, height: 40 };
const BOX = { id: 'b1', type: 'box', x: 2, y: 2, rotation: 0, width: 20, height: 10, thickness: 2 };
const SHELF_TAG = {
  id: 'elsewhere-1',
  name: 'Shelf Tag From Elsewhere',
  category: 'retail',
  updatedAt: '2026-09-01T08:00:00.000Z',
  size: SIZE,
  elements: [BOX],
};

/** A backup as the export of another machine writes it: the two parts as JSON texts. */
const backupText = (settings, labels) =>
  JSON.stringify(
    {
      version: '1.0.0',
      exportedAt: '2026-09-01T08:00:00.000Z',
      settings: JSON.stringify(settings, null, 2),
      customLabels: JSON.stringify(labels, null, 2),
    },
    null,
    2,
  );

/**
 * A serial printer: a pseudo-terminal whose other side socat copies into a
 * file. `speed()` is the line speed the last program that opened it set.
 */
async function startSerialPrinter(dir) {
  const port = path.join(dir, 'serial-printer');
  const received = path.join(dir, 'serial-received');
  const relay = spawn('socat', ['-u', `pty,raw,echo=0,link=${port}`, `OPEN:${received},creat,trunc`], {
    stdio: 'ignore',
  });
  const ready = await waitFor(() => fs.existsSync(port) && fs.existsSync(received), 100, 50);
  if (!ready) throw new Error('socat made no pseudo-terminal');
  const stty = (...args) => {
    const result = spawnSync('stty', ['-F', port, ...args], { encoding: 'utf8' });
    if (result.status !== 0) throw new Error(`stty ${args.join(' ')}: ${result.stderr}`);
    return result.stdout.trim();
  };
  return {
    port,
    received: () => fs.readFileSync(received, 'latin1'),
    speed: () => stty('speed'),
    setSpeed: (rate) => stty(String(rate)),
    close: () => relay.kill(),
  };
}

/** Moves to the Settings screen by its sidebar entry and waits for its heading. */
async function openSettings(app) {
  await app.clickText('Settings', { tag: 'aside//span' });
  await app.waitForText('Settings', { tag: 'h1' });
}

/** Picks `file` in the Settings screen's restore field, as the system's file chooser hands it over. */
async function pickBackup(app, file) {
  const [field] = await app.findAll('input[type="file"]');
  assert.ok(field, 'no restore field');
  await app.session.request('POST', `/element/${field}/value`, { text: file });
}

const shownBaudRate = (app) =>
  app.value('return document.querySelector(\'select[aria-label="Bluetooth SPP Baud Rate"]\').value;');
const storedSettings = (app) => app.value('return localStorage.getItem("zumeli_desktop_app_settings");');
const storedLabelNames = (app) =>
  app.value('return JSON.parse(localStorage.getItem("zumeli_saved_custom_labels")).map((label) => label.name);');
const cardNames = (app) =>
  app.value('return [...document.querySelectorAll("article[aria-label]")].map((card) => card.ariaLabel);');

/** Moves to the library by its sidebar entry and waits for its heading and for a card of `shownName`. */
async function openLibrary(app, shownName) {
  await app.clickText('Templates & Library', { tag: 'aside//span' });
  await app.waitForText('Template & Label Library', { tag: 'h1' });
  await app.waitUntil('return !!document.querySelector(`article[aria-label="${arguments[0]}"]`);', [shownName], {
    what: `the card of "${shownName}"`,
  });
}

describe('a backup restored on another machine', () => {
  const folders = makeUserFolders();
  const file = (name, text) => {
    const written = path.join(folders.root, name);
    fs.writeFileSync(written, text);
    return written;
  };
  let printer;
  let app;

  before(async () => {
    printer = await startSerialPrinter(folders.root);
    app = await startApp({ folders });
  });

  after(async () => {
    await app?.stop();
    printer?.close();
  });

  test('a label file picked by mistake, and a file that is not JSON, change nothing and say so', async () => {
    await openSettings(app);
    const labelFile = file(
      'label-58x40mm.json',
      JSON.stringify({ name: 'Tag', size: SIZE, elements: [BOX], exportedAt: '2026-09-01T08:00:00.000Z' }),
    );
    const messages = await app.recordMessages();
    await pickBackup(app, labelFile);
    await messages.waitFor(
      `Nothing was restored: "label-58x40mm.json" holds no settings or labels to restore. ${UNCHANGED}`,
    );
    assert.equal(await storedSettings(app), null);
    await app.screenshots(SHOTS, 'restore-no-backup');
    await app.clickElement((await app.findAll('button[aria-label="Close message"]'))[0]);

    await pickBackup(app, file('notes.json', 'these are my notes, not JSON'));
    const alert = await waitFor(() => app.session.request('GET', '/alert/text').catch(() => null), 100, 100);
    assert.equal(alert, 'Invalid backup JSON file.');
    await app.session.request('POST', '/alert/accept', {});
    assert.equal(await storedSettings(app), null);
  });

  test('a backup with settings and elements no reader can use restores the rest and counts what it left out', async () => {
    const unusable = { ...SETTINGS, density: 'dark', speed: 'fast', autoCut: 'yes', paperWidth: '100mm' };
    const label = { ...SHELF_TAG, elements: [{ type: 'circle', x: 1, y: 1 }, BOX, { type: 'box', x: 'left', y: 1 }] };
    const backup = file('partly-unusable-backup.json', backupText(unusable, [label]));
    await openSettings(app);
    const expected = 'Backup restored successfully! (3 settings and 2 elements could not be read and were left out)';
    // The message clears itself after a few seconds, so it is restored, and looked at, at each size in turn;
    // a screenshot taken after it cleared on a busy machine is taken again.
    const toastShown = `return [...document.querySelectorAll("main [role=status]")].some(
      (area) => area.textContent === arguments[0]);`;
    for (const [width, height] of [
      [1200, 800],
      [960, 640],
    ]) {
      await app.setWindowSize(width, height);
      await app.waitUntil('return window.innerWidth === arguments[0];', [width], { what: `a ${width} px page` });
      for (let attempt = 1; ; attempt += 1) {
        // The same text shown again while the last one still shows would be no change to see.
        await app.waitUntil(`return !(() => { ${toastShown} })();`, [expected], {
          attempts: 300,
          what: 'the last message to clear',
        });
        const messages = await app.recordMessages();
        await pickBackup(app, backup);
        await messages.waitFor(expected);
        await app.value('await new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn)));');
        await app.screenshot(path.join(SHOTS, `restore-left-out-${width}x${height}.png`));
        if ((await app.session.execute(toastShown, [expected])) || attempt === 3) break;
      }
    }
    await app.setWindowSize(1200, 800);
    const settings = JSON.parse(await storedSettings(app));
    assert.deepEqual(
      [settings.paperWidth, settings.density, settings.autoCut, settings.baudRate],
      ['100mm', 10, false, RESTORED_RATE],
    );
    const [restored] = await app.value('return h.savedLabelsStore.getState().savedLabels;');
    assert.deepEqual([restored.name, restored.elements], [SHELF_TAG.name, [BOX]]);
  });

  test('of two labels with one id the first is restored, and the library shows and deletes what is stored', async () => {
    const first = { ...SHELF_TAG, id: 'dup', name: 'Dup First' };
    const second = { ...SHELF_TAG, id: 'dup', name: 'Dup Second' };
    await openSettings(app);
    const restored = await app.recordMessages();
    await pickBackup(app, file('repeated-id-backup.json', backupText(SETTINGS, [first, second])));
    await restored.waitFor(
      'Backup restored successfully! (1 label had the same id as an earlier label and was left out)',
    );
    await openLibrary(app, first.name);
    const shown = await cardNames(app);
    assert.deepEqual(shown, await storedLabelNames(app));
    assert.ok(shown.includes(first.name) && !shown.includes(second.name), `cards: ${shown}`);
    await app.screenshots(SHOTS, 'restore-repeated-id');

    const deleted = await app.recordMessages();
    const [remove] = await app.findAll(`article[aria-label="${first.name}"] button[title="Delete"]`);
    await app.clickElement(remove);
    await app.answerConfirmation(`Delete saved label "${first.name}"?`);
    await deleted.waitFor(`Deleted "${first.name}"`);
    const left = shown.filter((name) => name !== first.name);
    assert.deepEqual(await cardNames(app), left);
    assert.deepEqual(await storedLabelNames(app), left);

    await app.stop();
    app = undefined;
    app = await startApp({ folders });
    await openLibrary(app, left[0]);
    assert.deepEqual(await cardNames(app), left);
    assert.deepEqual(await storedLabelNames(app), left);
  });

  test('a restored baud rate is shown and used for serial printers, also after a restart', async () => {
    // Start again from a fresh data folder holding only a connected serial printer.
    await app.stop();
    app = undefined;
    fs.rmSync(folders.dataHome, { recursive: true, force: true });
    fs.mkdirSync(folders.dataHome);
    app = await startApp({ folders });
    const serial = {
      id: 'serial-e2e',
      name: 'Serial Label Printer',
      detail: 'Pseudo-terminal',
      deviceType: 'serial',
      isLikelyPrinter: true,
      portName: printer.port,
      printerName: null,
      jobCount: null,
      isRecommended: false,
      category: 'thermal',
      status: 'ready',
    };
    assert.equal(await app.value('return h.printerStore.getState().connectToDevice(arguments[0]);', [serial]), true);
    await openSettings(app);
    assert.equal(await shownBaudRate(app), '9600');

    const messages = await app.recordMessages();
    await pickBackup(app, file('elsewhere-backup.json', backupText(SETTINGS, [SHELF_TAG])));
    await messages.waitFor('Backup restored successfully!');
    assert.equal(await shownBaudRate(app), String(RESTORED_RATE));

    await app.stop();
    app = undefined;
    app = await startApp({ folders });
    await openSettings(app);
    assert.equal(await shownBaudRate(app), String(RESTORED_RATE));
    await app.waitForText(`Calibrate gap sensor on ${serial.name} (FORMFEED)`);

    // The line speed is set apart first, so only the print can have set it.
    printer.setSpeed(1200);
    const printed = await app.recordMessages();
    await app.clickText('Test Print', { tag: 'button' });
    await printed.waitFor('Test print sent successfully!');
    assert.equal(printer.speed(), String(RESTORED_RATE));
    assert.match(printer.received(), /PRINT 1/);
  });
});
