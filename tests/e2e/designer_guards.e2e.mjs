// What the designer holds, it can print, in the real application: sizes the
// printer cannot take are refused in the sidebar, rotations and borders typed
// out of range print as whole numbers the host reads, an element covered by a
// box can still be picked on the canvas, and a symbol that cannot be encoded
// stops the print with nothing sent to the loopback printer.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { startApp, startLoopbackPrinter, shotsFolder } from './app.mjs';
import { assertPrintedOnce } from './printing.mjs';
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

const SHOTS = shotsFolder('zumeli-guard-shots');

const shoot = (app, name) => app.screenshots(SHOTS, name);
const PRINTED = 'Label printed successfully! (1 copies)';

/** The labels of the fields marked invalid. */
const invalidFields = (app) =>
  app.session.execute(
    `return [...document.querySelectorAll('input[aria-invalid="true"]')].map((input) => document.querySelector('label[for="' + input.id + '"]')?.innerText);`,
  );

/** Presses and releases the mouse at a point of the canvas given in millimetres, optionally dragging by (dx, dy) px. */
async function pointerOnCanvas(app, xMm, yMm, drag = { dx: 0, dy: 0 }) {
  const origin = await app.session.execute(
    `const r = document.querySelector('.konvajs-content').getBoundingClientRect(); return { x: r.left, y: r.top };`,
  );
  const { zoom } = await designer(app, '({ zoom: d.zoom })');
  const x = Math.round(origin.x + xMm * 4 * zoom);
  const y = Math.round(origin.y + yMm * 4 * zoom);
  const moves =
    drag.dx || drag.dy
      ? [1, 2, 3, 4].map((step) => ({
          type: 'pointerMove',
          origin: 'viewport',
          x: x + (drag.dx * step) / 4,
          y: y + (drag.dy * step) / 4,
          duration: 30,
        }))
      : [];
  await app.session.request('POST', '/actions', {
    actions: [
      {
        type: 'pointer',
        id: 'mouse',
        parameters: { pointerType: 'mouse' },
        actions: [
          { type: 'pointerMove', origin: 'viewport', x, y, duration: 0 },
          { type: 'pointerDown', button: 0 },
          ...moves,
          { type: 'pointerUp', button: 0 },
        ],
      },
    ],
  });
  await app.session.request('DELETE', '/actions');
}

/** Opens the print dialog, presses Print Now and gives `expected` once the dialog has answered with it. */
async function printNow(app, expected) {
  await openPrintDialog(app);
  return pressPrintNow(app, expected);
}

describe('designer guards', () => {
  let printer;
  let app;

  before(async () => {
    printer = await startLoopbackPrinter();
    app = await startApp();
    await openEmptyDesigner(app, printer.port, 'Guard Bench');
  });

  after(async () => {
    await app?.stop();
    await printer?.close();
  });

  test('a custom size outside 0 to 1000 mm is shown as invalid and the label keeps its size', async () => {
    await app.clickElement(await app.waitForText('Custom', { tag: 'option' }));
    assert.deepEqual(await designer(app, 'd.labelSize'), { name: 'Custom', width: 80, height: 60 });
    for (const [width, height, problem] of [
      ['0', '-5', 'Above 0 mm'],
      ['5000', '5000', 'Max 1000 mm'],
    ]) {
      await retype(app, 'W (mm)', `${width}${TAB}`);
      await retype(app, 'H (mm)', `${height}${TAB}`);
      assert.deepEqual(await invalidFields(app), ['W (mm)', 'H (mm)']);
      assert.equal((await app.findAllByText(problem)).length, 2);
      assert.deepEqual(await designer(app, 'd.labelSize'), { name: 'Custom', width: 80, height: 60 });
      await app.waitForText('80 × 60 mm • landscape');
    }
    await shoot(app, 'sidebar-invalid-size');
    await retype(app, 'W (mm)', `70${TAB}`);
    await retype(app, 'H (mm)', `45${TAB}`);
    assert.deepEqual(await invalidFields(app), []);
    assert.deepEqual(await designer(app, 'd.labelSize'), { name: 'Custom', width: 70, height: 45 });
  });

  test('a rotation of −90 and a border of −3 typed in the inspector print as 270 and 1', async () => {
    await clickTitle(app, 'Add Text');
    await retype(app, 'Rotation (°)', `-90${TAB}`);
    assert.equal(await designer(app, 'd.elements[0].rotation'), 270);
    const rotation = await field(app, 'Rotation (°)');
    assert.equal(await app.session.request('GET', `/element/${rotation}/property/value`), '270');
    await shoot(app, 'inspector-rotation');
    await clickTitle(app, 'Add Rectangle Box');
    await retype(app, 'Border (px)', `-3${TAB}`);
    assert.equal(await designer(app, 'd.elements[1].thickness'), 1);

    assert.equal(await printNow(app, PRINTED), PRINTED);
    assert.ok(await printer.waitForJobs(1), 'the printer received the label');
    const document = await designer(app, '({ size: d.labelSize, elements: d.elements })');
    assertPrintedOnce(printer, document, { copies: 1, density: 10, speed: 4, paperType: 'gap', autoCut: false });
    const program = printer.jobs[0].toString('latin1');
    assert.match(program, /^SIZE 70 mm,45 mm\r\n/);
    assert.match(program, /\r\nTEXT \d+,\d+,"\d+",270,/);
    await printDialogClosed(app);
  });

  test('a text under the box is picked and dragged on the canvas; the box takes its outline', async () => {
    await clickTitle(app, 'Add Text');
    await app.clickText('Send to Back', { tag: 'button' });
    const [text, box] = await designer(app, "[d.elements[0].id, d.elements.find((e) => e.type === 'box').id]");
    await app.value('h.designerStore.getState().setSelectedElement(arguments[0]);', [box]);
    // inside the box, on the text's first letters
    await pointerOnCanvas(app, 6, 6);
    assert.equal(await designer(app, 'd.selectedElementId'), text);
    await pointerOnCanvas(app, 6, 6, { dx: 40, dy: 20 });
    const [textX, textY] = await designer(app, '[d.elements[0].x, d.elements[0].y]');
    assert.ok(textX > 10 && textY > 6, `the text moved to ${textX}, ${textY}`);
    assert.deepEqual(await designer(app, '[d.elements[2].type, d.elements[2].x, d.elements[2].y]'), ['box', 2, 2]);
    // on the box's top edge
    await pointerOnCanvas(app, 30, 2);
    assert.equal(await designer(app, 'd.selectedElementId'), box);
  });

  test('an EAN-13 of letters is refused with nothing sent, and prints once it holds digits', async () => {
    await clickTitle(app, 'Add Barcode');
    await app.clickElement(await app.waitForText('EAN-13 (Retail)', { tag: 'option' }));
    await retype(app, 'Barcode Value', `ABC123${TAB}`);

    const refusal = 'Failed to print: the EAN-13 barcode "ABC123" cannot be encoded';
    assert.equal(await printNow(app, refusal), refusal);
    const [entry] = await app.value('return h.jobHistoryStore.getState().jobs;');
    assert.deepEqual(
      [entry.status, entry.errorMessage, entry.printerName],
      ['failed', 'the EAN-13 barcode "ABC123" cannot be encoded', 'Guard Bench'],
    );
    assert.equal(printer.jobs.length, 1, 'nothing more reached the printer');
    await shoot(app, 'print-refused');
    await closePrintDialog(app);

    await retype(app, 'Barcode Value', `590123412345${TAB}`);
    assert.equal(await printNow(app, PRINTED), PRINTED);
    assert.ok(await printer.waitForJobs(2), 'the printer received the mended label');
    assert.equal(printer.jobs.length, 2);
  });
});
