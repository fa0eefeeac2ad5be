// The designer screen in the real application: a label built from the
// palette and the inspector, moved and undone by keyboard, printed to a
// network printer on loopback exactly as the back end renders it, saved,
// exported to the download folder and imported back through the file field;
// then the connect dialog takes over a real CUPS queue with stuck jobs and
// flushes them, and the printer is disconnected again.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { startApp, startLoopbackPrinter, shotsFolder } from './app.mjs';
import { assertPrintedOnce } from './printing.mjs';
import { addStuckQueue, chooseStuckQueue, flushStuckJobs } from './stuckQueue.mjs';
import {
  clickTitle,
  designer,
  field,
  openEmptyDesigner,
  openPrintDialog,
  pressPrintNow,
  printDialogClosed,
  retype,
} from './designerFields.mjs';
import { waitForEqual } from './webdriver.mjs';

const SHOTS = shotsFolder('zumeli-designer-shots');
const KEY = { control: '\uE009', shift: '\uE008', right: '\uE014', down: '\uE015', end: '\uE010', backspace: '\uE003' };

/** Presses keys (held modifiers first) on whatever has the focus, as a user at the keyboard. */
function press(app, keys, modifiers = []) {
  const actions = [
    ...modifiers.map((value) => ({ type: 'keyDown', value })),
    ...keys.flatMap((value) => [
      { type: 'keyDown', value },
      { type: 'keyUp', value },
    ]),
    ...modifiers.reverse().map((value) => ({ type: 'keyUp', value })),
  ];
  return app.session.request('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
}

/** Asserts that the designer's `expression` comes to `expected` (a key's effect may follow its action's answer). */
async function assertDesignerSettles(app, expression, expected) {
  assert.deepEqual(await waitForEqual(() => designer(app, expression), expected), expected);
}

const shoot = (app, name) => app.screenshots(SHOTS, name);

describe('designer journey', () => {
  const queueName = `Zumeli_Label_Designer_${process.pid}`;
  let printer;
  let queue;
  let app;

  before(async () => {
    printer = await startLoopbackPrinter();
    // jobs wait in a disabled queue, as stuck jobs do
    queue = await addStuckQueue(queueName, ['Stuck One', 'Stuck Two']);
    app = await startApp();
  });

  after(async () => {
    await app?.stop();
    queue?.remove();
    await printer?.close();
  });

  test('builds a label from the palette, edits and moves it, undoes and redoes by keyboard, and prints it', async () => {
    await openEmptyDesigner(app, printer.port, 'Loopback Bench');

    await clickTitle(app, 'Add Text');
    await retype(app, 'Text Content', 'Fresh Basil');
    await clickTitle(app, 'Add Barcode');
    await retype(app, 'Barcode Value', 'ZB-2041');
    await clickTitle(app, 'Add QR Code');
    await retype(app, 'QR Content (URL or Text)', 'https://example.com/basil');
    assert.deepEqual(await designer(app, 'd.elements.map((e) => [e.type, e.content])'), [
      ['text', 'Fresh Basil'],
      ['barcode', 'ZB-2041'],
      ['qrcode', 'https://example.com/basil'],
    ]);

    // the focus leaves the field; the QR code stays selected and moves one grid step
    await app.clickText('Qrcode Settings');
    const qrPlace = '[d.elements[2].x, d.elements[2].y]';
    await press(app, [KEY.right, KEY.down], [KEY.shift]);
    await assertDesignerSettles(app, qrPlace, [6, 10]);
    await press(app, ['z'], [KEY.control]);
    await assertDesignerSettles(app, qrPlace, [6, 8]);
    await press(app, ['z'], [KEY.control]);
    await assertDesignerSettles(app, qrPlace, [4, 8]);
    await press(app, ['y'], [KEY.control]);
    await assertDesignerSettles(app, qrPlace, [6, 8]);
    // Ctrl+Z typed into a field belongs to the field
    await retype(app, 'QR Content (URL or Text)', 'https://example.com/basil');
    await press(app, ['z'], [KEY.control]);
    assert.equal(await designer(app, 'd.elements[2].content'), 'https://example.com/basil');
    await shoot(app, 'designer');

    await openPrintDialog(app);
    // keys pressed in the dialog stay out of the label behind it
    assert.equal(await designer(app, 'd.selectedElementId === d.elements[2].id'), true);
    await press(app, [KEY.backspace]);
    await press(app, [KEY.right], [KEY.shift]);
    assert.deepEqual(await designer(app, 'd.elements.map((e) => [e.type, e.x, e.y])'), [
      ['text', 4, 4],
      ['barcode', 4, 16],
      ['qrcode', 6, 8],
    ]);
    await retype(app, 'Copies', '3');
    await app.clickElement(await field(app, 'Darkness (Density)'));
    await press(app, [KEY.end]);
    await app.clickElement(await app.waitForText('4.0 in/sec (Fast)', { tag: 'option' }));
    await app.clickElement(await app.waitForText('Black Mark (Bline) Labels', { tag: 'option' }));
    await app.clickElement(await field(app, 'Auto-Cut Paper'));
    await shoot(app, 'designer-print');
    await pressPrintNow(app, 'Label printed successfully! (3 copies)');
    assert.ok(await printer.waitForJobs(1), 'the printer received the label');

    const document = await designer(app, '({ size: d.labelSize, elements: d.elements })');
    assertPrintedOnce(printer, document, { copies: 3, density: 15, speed: 4, paperType: 'black', autoCut: true });
    const [entry] = await app.value('return h.jobHistoryStore.getState().jobs;');
    assert.deepEqual(
      [entry.status, entry.copies, entry.printerName, entry.elementsCount, entry.document],
      ['success', 3, 'Loopback Bench', 3, document],
    );
    await printDialogClosed(app);
  });

  test('saves the label to the library, exports it to the download folder and imports it back', async () => {
    await app.clickText('Save', { tag: 'button' });
    await retype(app, 'Label Name *', 'Basil Pot Tag');
    await shoot(app, 'designer-save');
    // Each notice clears itself after a few seconds.
    const savedNotice = await app.recordMessages();
    await app.clickText('Save Label', { tag: 'button' });
    await savedNotice.waitFor('Saved "Basil Pot Tag" to Library!');
    const document = await designer(app, '({ size: d.labelSize, elements: d.elements })');
    const [saved] = await app.value('return h.savedLabelsStore.getState().savedLabels;');
    assert.deepEqual(
      [saved.name, saved.category, saved.size, saved.elements],
      ['Basil Pot Tag', 'retail', document.size, document.elements],
    );

    const exportedNotice = await app.recordMessages();
    await clickTitle(app, 'Export label as JSON file');
    await exportedNotice.waitFor('Exported label JSON!');
    const { file, text } = await app.downloadedJson('label-58x40mm.json');
    const exported = JSON.parse(text);
    assert.equal(text, JSON.stringify(exported, null, 2));
    assert.deepEqual(Object.keys(exported), ['name', 'size', 'elements', 'exportedAt']);
    assert.deepEqual(
      [exported.name, exported.size, exported.elements],
      ['Basil Pot Tag', document.size, document.elements],
    );

    await app.value(
      'h.designerStore.getState().clearAll(); h.designerStore.getState().setLabelSize(h.sizePresets[1]);',
    );
    const [fileField] = await app.findAll('input[type="file"]');
    const importedNotice = await app.recordMessages();
    await app.session.request('POST', `/element/${fileField}/value`, { text: file });
    await importedNotice.waitFor('Imported "Basil Pot Tag"!');
    const imported = await designer(app, '({ size: d.labelSize, elements: d.elements })');
    assert.deepEqual(imported.size, document.size);
    const withoutIds = (elements) => elements.map(({ id, ...rest }) => rest);
    assert.deepEqual(withoutIds(imported.elements), withoutIds(document.elements));
    assert.equal(
      imported.elements.filter((e, i) => e.id === document.elements[i].id).length,
      0,
      'every element has a new id',
    );
  });

  test('connects a CUPS queue with stuck jobs in the connect dialog, flushes them and disconnects', async () => {
    await app.clickText('Change', { tag: 'button' });
    await chooseStuckQueue(app, queueName, 2);
    await shoot(app, 'designer-connect');
    await flushStuckJobs(app, queue);
    await app.clickText('Done', { tag: 'button' });
    await app.waitForText(`● ${queueName}`);

    // the dialog offers no disconnect; the printers screen does, once the scan it
    // starts on opening is over (with nothing connected, a scan connects again)
    await app.value(
      `const scanned = new Promise((resolve) => {
         const stop = h.printerStore.subscribe((state, before) => {
           if (before.isScanning && !state.isScanning) (stop(), resolve());
         });
       });
       await h.router.navigate({ to: '/printers' });
       await scanned;`,
    );
    await app.clickText('Disconnect', { tag: 'button' });
    await app.value(`await h.router.navigate({ to: '/designer' });`);
    await app.waitForText('● Offline');
    assert.equal(await app.value('return h.printerStore.getState().connectedDevice;'), null);
  });
});
