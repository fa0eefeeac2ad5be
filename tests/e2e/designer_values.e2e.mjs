// What the designer shows is what it prints, in the real application: the
// print dialog's copies field keeps real keystrokes as typed and sends the
// count it then shows; a label file whose text holds a lone surrogate prints;
// a barcode too large to draw is refused for its size, not for its content.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startApp, startLoopbackPrinter, shotsFolder } from './app.mjs';
import { assertPrintedOnce, renderedProgram } from './printing.mjs';
import {
  clickTitle,
  closePrintDialog,
  designer,
  field,
  openEmptyDesigner,
  openPrintDialog,
  pressPrintNow,
  printDialogClosed,
  retype,
  TAB,
} from './designerFields.mjs';
import { waitForEqual } from './webdriver.mjs';

const SHOTS = shotsFolder('zumeli-values-shots');
const BACKSPACE = '\uE003';
const OPTIONS = { density: 10, speed: 4, paperType: 'gap', autoCut: false };
const SIZE = { name: '58×40mm (Retail / Barcode)', width: 58, height: 40 };

const shoot = (app, name) => app.screenshots(SHOTS, name);

/** Real keystrokes sent to the field labelled `label`, after what it holds (the caret goes to its end). */
async function typeInto(app, label, keys) {
  const id = await field(app, label);
  await app.onElement(id, 'value', { text: keys });
  return id;
}

/** What the copies field shows (found afresh: the dialog's fields are made anew at each opening). */
const copiesShown = async (app) => app.session.request('GET', `/element/${await field(app, 'Copies')}/property/value`);

/** The print dialog's banner once it reads `expected`, or the last text it showed. */
const dialogBanner = (app, expected) =>
  waitForEqual(
    () =>
      app.session.execute(
        `return document.querySelector('[role=dialog] [role=alert], [role=dialog] [role=status]')?.innerText.trim() ?? null;`,
      ),
    expected,
    // The check loads the symbol encoders and tries them; a busy machine takes its time.
    600,
  );

/** Presses Print Now and waits for its success, seen by a recorder set up before the press. */
async function printAndSucceed(app, printer, copies) {
  const jobs = printer.jobs.length;
  await pressPrintNow(app, `Label printed successfully! (${copies} copies)`);
  assert.ok(await printer.waitForJobs(jobs + 1), 'the printer received the label');
  await printDialogClosed(app);
}

/** Opens a label file through the designer's file field, as a user choosing it does. */
async function importLabel(app, dir, name, elements) {
  const file = path.join(dir, `${name}.json`);
  fs.writeFileSync(file, JSON.stringify({ name, size: SIZE, elements }));
  const [fileField] = await app.findAll('input[type="file"]');
  const messages = await app.recordMessages();
  await app.session.request('POST', `/element/${fileField}/value`, { text: file });
  await messages.waitFor(`Imported "${name}"!`);
}

describe('designer values', () => {
  let printer;
  let app;
  let files;

  before(async () => {
    printer = await startLoopbackPrinter();
    files = fs.mkdtempSync(path.join(os.tmpdir(), 'zumeli-values-'));
    app = await startApp();
    await openEmptyDesigner(app, printer.port, 'Values Bench');
  });

  after(async () => {
    await app?.stop();
    await printer?.close();
    if (files) fs.rmSync(files, { recursive: true, force: true });
  });

  test('the copies field keeps the keys as typed and prints the count it then shows', async () => {
    await clickTitle(app, 'Add Text');
    await openPrintDialog(app);
    await typeInto(app, 'Copies', BACKSPACE);
    assert.equal(await copiesShown(app), '');
    await typeInto(app, 'Copies', '5');
    assert.equal(await copiesShown(app), '5');
    await shoot(app, 'print-dialog-copies');
    await printAndSucceed(app, printer, 5);
    const document = await designer(app, '({ size: d.labelSize, elements: d.elements })');
    assertPrintedOnce(printer, document, { copies: 5, ...OPTIONS });
    assert.match(printer.jobs[0].toString('latin1'), /\r\nPRINT 1,5\r\n/);

    // a number written with an exponent is read as the number it is, once the field is left
    await openPrintDialog(app);
    assert.equal(await copiesShown(app), '5');
    await typeInto(app, 'Copies', `${BACKSPACE}1e9`);
    assert.equal(await copiesShown(app), '1e9');
    await typeInto(app, 'Copies', TAB);
    assert.equal(await copiesShown(app), '1000000000');
    await printAndSucceed(app, printer, 1000000000);
    assert.match(printer.jobs[1].toString('latin1'), /\r\nPRINT 1,1000000000\r\n/);

    // an emptied field sends 1, and shows it when the dialog opens again
    await openPrintDialog(app);
    await typeInto(app, 'Copies', BACKSPACE.repeat(10));
    assert.equal(await copiesShown(app), '');
    await printAndSucceed(app, printer, 1);
    assert.match(printer.jobs[2].toString('latin1'), /\r\nPRINT 1,1\r\n/);
    await openPrintDialog(app);
    assert.equal(await copiesShown(app), '1');
    await closePrintDialog(app);
  });

  test('a label file whose text holds a lone surrogate prints, with U+FFFD in its place', async () => {
    const text = { type: 'text', id: 't1', x: 4, y: 4, content: 'Basil \ud800 pot', fontSize: '3', bold: false };
    await importLabel(app, files, 'Broken Text', [text]);
    assert.equal(await designer(app, 'd.elements[0].content'), 'Basil \ufffd pot');
    await openPrintDialog(app);
    await printAndSucceed(app, printer, 1);
    const document = await designer(app, '({ size: d.labelSize, elements: d.elements })');
    const target = { type: 'tcp', ip: '127.0.0.1', port: printer.port };
    const expected = renderedProgram({ target, document, options: { copies: 1, ...OPTIONS } });
    assert.ok(printer.jobs.at(-1).equals(expected), `received\n${printer.jobs.at(-1)}\nrendered\n${expected}`);
  });

  test('a barcode too large to draw is refused for its size; one 500 mm wide and 300 mm tall prints', async () => {
    const barcode = { type: 'barcode', id: 'b1', x: 4, y: 4, content: '123', barcodeType: 'CODE128', showText: true };
    await importLabel(app, files, 'Huge Barcode', [{ ...barcode, width: 1e308, height: 12 }]);
    const jobs = printer.jobs.length;
    await openPrintDialog(app);
    await app.clickText('Print Now', { tag: 'button' });
    const wide = 'Failed to print: the Code 128 barcode "123" is too large to draw (1e+308 mm wide)';
    assert.equal(await dialogBanner(app, wide), wide);
    await shoot(app, 'print-dialog-too-large');
    await closePrintDialog(app);

    await importLabel(app, files, 'Tall Barcode', [{ ...barcode, width: 500, height: 12 }]);
    await app.value('const d = h.designerStore.getState(); d.setSelectedElement(d.elements[0].id);');
    await retype(app, 'Height (mm)', `99999999${TAB}`);
    await openPrintDialog(app);
    await app.clickText('Print Now', { tag: 'button' });
    const tall = 'Failed to print: the Code 128 barcode "123" is too large to draw (99999999 mm tall)';
    assert.equal(await dialogBanner(app, tall), tall);
    await closePrintDialog(app);
    assert.equal(printer.jobs.length, jobs, 'nothing reached the printer');

    await retype(app, 'Height (mm)', `300${TAB}`);
    await openPrintDialog(app);
    await printAndSucceed(app, printer, 1);
    assert.equal(printer.jobs.length, jobs + 1);
  });
});
