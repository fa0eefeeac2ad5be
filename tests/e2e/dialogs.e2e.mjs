// The connect-printer dialog and the print dialog in the real application:
// stuck jobs of a real CUPS queue are shown and flushed, and the print dialog
// reports a refused connection and then delivers the label, starting from the
// designer's default copies, to a printer on loopback; it keeps its copies
// for the next opening until the default changes.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { startApp, startLoopbackPrinter, shotsFolder } from './app.mjs';
import { assertPrintedOnce, closedPort } from './printing.mjs';
import { field } from './designerFields.mjs';
import { addStuckQueue, chooseStuckQueue, flushStuckJobs } from './stuckQueue.mjs';

const SHOTS = shotsFolder('zumeli-dialog-shots');

const dialogCopies = (app) =>
  app.session.execute('return document.querySelector("[role=dialog] input[type=number]").value;');

const dialogText = (app) => app.session.execute('return document.querySelector("[role=dialog]")?.innerText ?? null;');

const shoot = (app, name) => app.screenshots(SHOTS, name);

describe('connect-printer dialog on a real CUPS queue', () => {
  const queueName = `Zumeli_Label_Dialogs_${process.pid}`;
  let queue;
  let app;

  before(async () => {
    // jobs wait in a disabled queue, as stuck jobs do
    queue = await addStuckQueue(queueName, ['Stuck One', 'Stuck Two']);
    app = await startApp();
  });

  after(async () => {
    await app?.stop();
    queue?.remove();
  });

  test('shows the stuck jobs of the connected queue and flushes them', async () => {
    // the sidebar's printer card opens the layout's dialog, whatever the start-up scan connected
    await app.clickElement((await app.findAll('button[title="Click to configure thermal printer connection"]'))[0]);
    await chooseStuckQueue(app, queueName, 2);
    await app.waitForText('2 Stuck in Spooler');
    const rows = await app.waitUntil(
      `const rows = [...document.querySelectorAll('[role=dialog] li')].map((li) => li.innerText);
       return rows.length === 2 ? rows : null;`,
      [],
      { what: 'two job rows' },
    );
    for (const row of rows) assert.match(row, new RegExp(`^Job #\\d+: Job ${queueName}-\\d+\\s+\\S+`));
    await shoot(app, 'connect-stuck');

    await flushStuckJobs(app, queue);
    assert.doesNotMatch(await dialogText(app), /Stuck Print Queue|stuck job\(s\)|Stuck in Spooler/);
    await shoot(app, 'connect-flushed');
  });
});

describe('print dialog in the designer', () => {
  let printer;
  let app;

  before(async () => {
    printer = await startLoopbackPrinter();
    app = await startApp();
  });

  after(async () => {
    await app?.stop();
    await printer?.close();
  });

  test('reports a refused connection, then prints the default copies to a loopback printer', async () => {
    const refusedPort = await closedPort();
    await app.value(
      `await h.printerStore.getState().addTcpPrinter('127.0.0.1', arguments[0], 'Unplugged Bench');
       h.designerStore.getState().loadTemplate(h.templates[0]);
       h.designerStore.getState().setCopies(3);
       await h.router.navigate({ to: '/designer' });`,
      [refusedPort],
    );
    await app.clickText('Print Preview', { tag: 'button' });
    await app.waitForText('Print Label');
    assert.equal(await dialogCopies(app), '3');

    await app.clickText('Print Now', { tag: 'button' });
    const error = await app.waitUntil(
      `const text = document.querySelector('[role=dialog] [role=alert]')?.innerText ?? '';
       return text.startsWith('Failed to print:') ? text : null;`,
      [],
      { what: 'the print error' },
    );
    assert.ok(error.startsWith(`Failed to print: Failed to connect to printer at 127.0.0.1:${refusedPort}`), error);
    assert.ok(await dialogText(app), 'the dialog stays open after a failure');
    await shoot(app, 'print-error');

    // another printer connected while the dialog is open; one more copy
    await app.value(`await h.printerStore.getState().addTcpPrinter('127.0.0.1', arguments[0], 'Packing Bench');`, [
      printer.port,
    ]);
    await app.waitForText('Packing Bench');
    await app.clickElement((await app.findAll('[role=dialog] button[aria-label="More copies"]'))[0]);
    // The dialog shows its answer for a moment and closes.
    const printed = await app.recordMessages();
    await app.clickText('Print Now', { tag: 'button' });
    await printed.waitFor('Label printed successfully! (4 copies)');
    assert.ok(await printer.waitForJobs(1), 'the printer received the label');
    await app.waitUntil('return document.querySelector("[role=dialog]") === null;', [], {
      what: 'the dialog to close',
    });

    const document = await app.value(
      `const { labelSize, elements } = h.designerStore.getState(); return { size: labelSize, elements };`,
    );
    assertPrintedOnce(printer, document, { copies: 4, density: 10, speed: 4, paperType: 'gap', autoCut: false });

    const history = await app.value(
      'return h.jobHistoryStore.getState().jobs.map((j) => [j.status, j.copies, j.printerName]);',
    );
    assert.deepEqual(history.slice(0, 2), [
      ['success', 4, 'Packing Bench'],
      ['failed', 3, 'Unplugged Bench'],
    ]);

    // the next opening keeps the copies of the last one; a new default count sets them again
    await app.clickText('Print Preview', { tag: 'button' });
    await app.waitForText('Print Label');
    assert.equal(await dialogCopies(app), '4');
    await shoot(app, 'print-ready');
    await app.clickText('Cancel', { tag: 'button' });
    await app.waitUntil('return document.querySelector("[role=dialog]") === null;', [], {
      what: 'the dialog to close',
    });
    const defaultCopies = await field(app, 'Default Copies');
    await app.session.request('POST', `/element/${defaultCopies}/clear`, {});
    await app.session.request('POST', `/element/${defaultCopies}/value`, { text: '6' });
    await app.clickText('Print Preview', { tag: 'button' });
    await app.waitForText('Print Label');
    assert.equal(await dialogCopies(app), '6');
  });
});
