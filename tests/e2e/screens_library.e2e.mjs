// The print history, template library and settings screens in the real
// application: a print through a real CUPS queue is listed, reprinted (the
// printer receives the same bytes again) and opened in the designer; a saved
// label is found in the library, duplicated, exported to the download folder
// and deleted; the settings add a network printer on loopback, change the baud
// rate, write a backup, reset, restore it through the file field, and after a
// restart on the same data every screen shows the restored data.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { addRawQueue, makeUserFolders, startApp, startLoopbackPrinter, shotsFolder } from './app.mjs';

const SHOTS = shotsFolder('zumeli-screens-shots');
const LABEL_NAME = 'Basil Crate Tag';

/** Screenshots at both sizes; then waits until the page has its 1200 px layout back, so no click lands mid-reflow. */
async function shoot(app, name) {
  await app.screenshots(SHOTS, name);
  await app.waitUntil('return window.innerWidth === 1200;', [], { what: 'the window back at 1200 px' });
  await app.value('await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));');
}

/** Clicks the deepest `tag` element showing `text`, waiting for it first. */
async function clickText(app, text, tag = '*') {
  await app.clickElement(await app.waitForText(text, { tag }));
}

/** Moves by the sidebar entry, as a user does, and waits for the screen's heading. */
async function openScreen(app, entry, heading) {
  await clickText(app, entry, 'aside//span');
  await app.waitForText(heading, { tag: 'h1' });
}

/** The first element matching `css` inside the card named `name`. */
async function inCard(app, name, css) {
  const [id] = await app.findAll(`article[aria-label=${JSON.stringify(name)}] ${css}`);
  assert.ok(id, `no ${css} in the card ${name}`);
  return id;
}

async function typeInto(app, css, text) {
  const [id] = await app.findAll(css);
  assert.ok(id, `no ${css}`);
  await app.onElement(id, 'clear');
  await app.onElement(id, 'value', { text });
}

const settingsOf = (app) =>
  app.value(
    // the settings' values, without the store's actions
    `return Object.fromEntries(Object.entries(h.settingsStore.getState()).filter(([, v]) => typeof v !== 'function'));`,
  );

describe('history, library and settings journey', () => {
  const folders = makeUserFolders();
  const queueName = `Zumeli_Label_Screens_${process.pid}`;
  let printer;
  let networkPrinter;
  let ipv6Printer;
  let queue;
  let app;
  const restored = {};

  before(async () => {
    printer = await startLoopbackPrinter();
    networkPrinter = await startLoopbackPrinter();
    ipv6Printer = await startLoopbackPrinter({ host: '::1' });
    queue = addRawQueue(queueName, printer.port);
    app = await startApp({ folders });
  });

  after(async () => {
    await app?.stop();
    queue?.remove();
    await printer?.close();
    await networkPrinter?.close();
    await ipv6Printer?.close();
  });

  test('lists a print made through CUPS, reprints it byte for byte and opens it in the designer', async () => {
    const template = await app.value(
      `await h.printerStore.getState().scanDevices();
       const queue = h.printerStore.getState().discoveredDevices.find((d) => d.printerName === arguments[0]);
       h.printerStore.getState().connectToDevice(queue);
       const template = h.templates[0];
       const { density, speed, autoCut } = h.settingsStore.getState();
       await h.printerStore.getState().printDocument(
         { size: template.size, elements: template.elements }, { copies: 2, density, speed, autoCut });
       return template;`,
      [queueName],
    );
    assert.ok(await printer.waitForJobs(1), 'the queue delivered nothing to the printer');

    await openScreen(app, 'Print History', 'Print History & Queue');
    // the print joins the two demo entries of a first launch
    await app.waitForText('All (3)', { tag: 'button' });
    const reprints = await app.findAllByText('Reprint', 'button');
    assert.equal(reprints.length, 1, 'only the real print carries its document');
    await shoot(app, 'app-history');

    // The screens' messages clear themselves after a few seconds.
    const reprinted = await app.recordMessages();
    await app.clickElement(reprints[0]);
    await reprinted.waitFor(`Reprinted "${template.size.name}" successfully!`);
    assert.ok(await printer.waitForJobs(2), 'the reprint never reached the printer');
    assert.ok(printer.jobs[1].equals(printer.jobs[0]), `reprint\n${printer.jobs[1]}\nfirst print\n${printer.jobs[0]}`);
    await app.waitForText('All (4)', { tag: 'button' });
    const [newest] = await app.value('return h.jobHistoryStore.getState().jobs;');
    assert.deepEqual([newest.status, newest.copies, newest.printerName], ['success', 2, queueName]);

    const [edit] = await app.findAllByText('Edit', 'button');
    await app.clickElement(edit);
    await app.waitUntil('return location.pathname === "/designer";');
    const loaded = await app.value(
      'const d = h.designerStore.getState(); return { size: d.labelSize, elements: d.elements };',
    );
    assert.deepEqual(loaded.size, template.size);
    assert.deepEqual(
      loaded.elements.map((e) => [e.type, e.content ?? null]),
      template.elements.map((e) => [e.type, e.content ?? null]),
    );
  });

  test('a queue name too long for its history row breaks inside the row, clear of its buttons', async () => {
    const longName = 'Thermal_Label_Printer_on_the_Second_Floor_Shipping_Desk_Number_Four_Beside_The_Loading_Bay';
    await app.value(
      `const [newest] = h.jobHistoryStore.getState().jobs;
       h.jobHistoryStore.getState().addJob({ ...newest, printerName: arguments[0] });`,
      [longName],
    );
    await openScreen(app, 'Print History', 'Print History & Queue');
    await app.setWindowSize(960, 640);
    const placed = await app.waitUntil(
      `if (window.innerWidth !== 960) return null;
       const item = [...document.querySelectorAll('[data-testid=history-entry] span')].find((span) => span.textContent === arguments[0]);
       if (!item) return null;
       const row = item.closest('li');
       const buttons = [...row.querySelectorAll('button')].map((button) => button.getBoundingClientRect().left);
       return { clearOfButtons: item.getBoundingClientRect().right <= Math.min(...buttons) };`,
      [longName],
      { what: 'the long queue name in the history' },
    );
    await app.setWindowSize(1200, 800);
    assert.deepEqual(placed, { clearOfButtons: true });
  });

  test('finds a saved label in the library, duplicates, exports and deletes it', async () => {
    await app.value(
      `const d = h.designerStore.getState();
       d.loadTemplate(h.templates[5]);
       const { labelSize, elements } = h.designerStore.getState();
       h.savedLabelsStore.getState().saveLabel({
         name: arguments[0], category: 'food', description: 'Herb crates for the market stall', size: labelSize, elements });`,
      [LABEL_NAME],
    );
    await openScreen(app, 'Templates & Library', 'Template & Label Library');
    await typeInto(app, 'input[type="search"]', 'basil');
    await app.waitUntil('return document.querySelectorAll("main article").length === 1;', [], {
      what: 'one card for basil',
    });
    await shoot(app, 'app-library');

    const duplicated = await app.recordMessages();
    await app.clickElement(await inCard(app, LABEL_NAME, 'button[title="Duplicate"]'));
    await duplicated.waitFor(`Duplicated "${LABEL_NAME}"`);
    const copyName = `${LABEL_NAME} (Copy)`;
    const names = await app.value('return h.savedLabelsStore.getState().savedLabels.map((l) => l.name);');
    assert.deepEqual(names.slice(0, 2), [copyName, LABEL_NAME]);

    const exported = await app.recordMessages();
    await app.clickElement(await inCard(app, LABEL_NAME, 'button[title="Export JSON"]'));
    await exported.waitFor(`Exported "${LABEL_NAME}" as "basil-crate-tag-label.json"`);
    const { text } = await app.downloadedJson('basil-crate-tag-label.json');
    // the page's own text of the record: scripts' answers do not keep member order
    const record = await app.value(
      'return JSON.stringify(h.savedLabelsStore.getState().savedLabels.find((l) => l.name === arguments[0]), null, 2);',
      [LABEL_NAME],
    );
    assert.equal(text, record);

    // a cancelled question keeps the copy; an accepted one deletes it
    await app.clickElement(await inCard(app, copyName, 'button[title="Delete"]'));
    await app.answerConfirmation(`Delete saved label "${copyName}"?`, false);
    const deleted = await app.recordMessages();
    await app.clickElement(await inCard(app, copyName, 'button[title="Delete"]'));
    await app.answerConfirmation(`Delete saved label "${copyName}"?`);
    await deleted.waitFor(`Deleted "${copyName}"`);
    const left = await app.value('return h.savedLabelsStore.getState().savedLabels.map((l) => l.name);');
    assert.deepEqual(left, [LABEL_NAME, 'Zumeli Brand Product Tag', 'Pallet Tracking Shipping Label']);
  });

  test('adds a network printer, sets the baud rate, writes a backup, resets and restores it', async () => {
    await openScreen(app, 'Settings', 'Settings');
    // A name is refused at Connect, with nothing listed; an IPv6 address reaches its printer as typed.
    await typeInto(app, 'input[aria-label="Printer IP address"]', 'localhost');
    const refused = await app.recordMessages();
    await clickText(app, 'Connect', 'button');
    await refused.waitFor(
      '"localhost" is not an IP address: a network printer is reached by its numbers, such as 192.168.1.100 or fe80::1.',
    );
    assert.deepEqual(
      await app.value('return h.printerStore.getState().discoveredDevices.filter((d) => d.deviceType === "tcp");'),
      [],
    );
    await typeInto(app, 'input[aria-label="Printer IP address"]', '::1');
    await typeInto(app, 'input[aria-label="Port"]', String(ipv6Printer.port));
    const reachedOverIpv6 = await app.recordMessages();
    await clickText(app, 'Connect', 'button');
    await reachedOverIpv6.waitFor(`Successfully reached printer at [::1]:${ipv6Printer.port}!`);
    await app.waitForText(`Network Printer ([::1]:${ipv6Printer.port})`, { tag: 'aside//span' });

    await typeInto(app, 'input[aria-label="Printer IP address"]', '127.0.0.1');
    await typeInto(app, 'input[aria-label="Port"]', String(networkPrinter.port));
    const reached = await app.recordMessages();
    await clickText(app, 'Connect', 'button');
    await reached.waitFor(`Successfully reached printer at 127.0.0.1:${networkPrinter.port}!`);
    await app.waitForText(`Network Printer (127.0.0.1:${networkPrinter.port})`, { tag: 'aside//span' });

    const baudSet = await app.recordMessages();
    await app.clickElement(await app.waitForText('19200 baud', { tag: 'option' }));
    await baudSet.waitFor('Baud rate set to 19200');
    await clickText(app, '80mm', 'button');
    await app.clickElement((await app.findAll('button[role="switch"][aria-label="Auto-Cut Paper"]'))[0]);
    await app.waitUntil('return window.zumeliHarness.settingsStore.getState().autoCut === true;');
    restored.settings = await settingsOf(app);
    assert.deepEqual(
      [
        restored.settings.networkPrinterIp,
        restored.settings.networkPrinterPort,
        restored.settings.baudRate,
        restored.settings.paperWidth,
      ],
      ['127.0.0.1', networkPrinter.port, 19200, '80mm'],
    );
    restored.labels = await app.value('return h.savedLabelsStore.getState().savedLabels;');
    restored.jobCount = await app.value('return h.jobHistoryStore.getState().jobs.length;');
    await shoot(app, 'app-settings');

    const backedUp = await app.recordMessages();
    await clickText(app, 'Export Backup', 'button');
    await backedUp.waitFor('Backup file downloaded successfully!');
    const { file, text } = await app.downloadedJson(
      `zumeli-print-backup-${new Date().toISOString().slice(0, 10)}.json`,
    );
    const backup = JSON.parse(text);
    assert.deepEqual(JSON.parse(backup.settings), restored.settings);
    assert.deepEqual(JSON.parse(backup.customLabels), restored.labels);

    const resetDone = await app.recordMessages();
    await clickText(app, 'Reset Defaults', 'button');
    await app.answerConfirmation('Reset all settings to default values?');
    await resetDone.waitFor('Settings reset to factory defaults.');
    const reset = await settingsOf(app);
    assert.equal(reset.paperWidth, '58mm');
    assert.equal(reset.networkPrinterIp, '192.168.1.100');
    assert.equal(await app.value('return localStorage.getItem("zumeli_desktop_app_settings");'), null);

    const [fileField] = await app.findAll('input[type="file"]');
    const restoredDone = await app.recordMessages();
    await app.session.request('POST', `/element/${fileField}/value`, { text: file });
    await restoredDone.waitFor('Backup restored successfully!');
    assert.deepEqual(await settingsOf(app), restored.settings);
    assert.deepEqual(await app.value('return h.savedLabelsStore.getState().savedLabels;'), restored.labels);
  });

  test('after a restart on the same data every screen shows the restored data', async () => {
    await app.stop();
    app = undefined;
    app = await startApp({ folders });

    await openScreen(app, 'Settings', 'Settings');
    const fields = await app.value(
      `const value = (css) => document.querySelector(css).value;
       return {
         address: value('input[aria-label="Printer IP address"]'),
         port: value('input[aria-label="Port"]'),
         baud: value('select'),
         paper: document.querySelector('[aria-label="Default Paper Width"] [aria-pressed="true"]').textContent,
         autoCut: document.querySelector('[aria-label="Auto-Cut Paper"]').getAttribute('aria-checked'),
       };`,
    );
    assert.deepEqual(fields, {
      address: '127.0.0.1',
      port: String(networkPrinter.port),
      baud: '19200',
      paper: '80mm',
      autoCut: 'true',
    });
    assert.deepEqual(await settingsOf(app), restored.settings);

    await openScreen(app, 'Templates & Library', 'Template & Label Library');
    await app.waitForText(LABEL_NAME, { tag: 'h3' });
    const cards = await app.value(
      'return Array.from(document.querySelectorAll("main article"), (a) => a.getAttribute("aria-label"));',
    );
    assert.deepEqual(
      cards,
      restored.labels.map((l) => l.name),
    );

    await openScreen(app, 'Print History', 'Print History & Queue');
    await app.waitForText(`All (${restored.jobCount})`, { tag: 'button' });
  });
});
