// Steps the designer journeys share: opening an empty designer with a
// printer connected, reading the designer's state, finding a form control by
// its label, typing into it as a user does, pressing a titled tool button,
// and opening the print dialog and pressing its Print Now.
import assert from 'node:assert/strict';
import { ELEMENT_KEY, waitFor } from './webdriver.mjs';

/** Evaluates `expression` in the page, with `d` the designer store's state. */
export const designer = (app, expression) => app.value(`const d = h.designerStore.getState(); return ${expression};`);

/** Connects the loopback printer on `port` as `name`, empties the designer at the first size preset and opens it. */
export async function openEmptyDesigner(app, port, name) {
  await app.value(
    `await h.printerStore.getState().addTcpPrinter('127.0.0.1', arguments[0], arguments[1]);
     const d = h.designerStore.getState();
     d.setLabelSize(h.sizePresets[0]);
     d.clearAll();
     await h.router.navigate({ to: '/designer' });`,
    [port, name],
  );
  await app.waitForText(`● ${name}`);
}

/** The WebDriver key that moves the focus to the next control. */
export const TAB = '\uE004';

/** The form control a label names (by its `for`), in the page or the open dialog. */
export async function field(app, label) {
  const literal = JSON.stringify(label);
  const found = await waitFor(
    async () => {
      const [element] = await app.session.request('POST', '/elements', {
        using: 'xpath',
        value: `//*[@id = //label[normalize-space(.)=${literal}]/@for]`,
      });
      return element?.[ELEMENT_KEY];
    },
    50,
    100,
  );
  assert.ok(found, `no field labelled ${label}`);
  return found;
}

/** Types `text` into the field labelled `label` after emptying it. */
export async function retype(app, label, text) {
  const id = await field(app, label);
  await app.onElement(id, 'clear');
  await app.onElement(id, 'value', { text });
}

export async function clickTitle(app, title) {
  const [id] = await app.findAll(`button[title="${title}"]`);
  assert.ok(id, `no button titled ${title}`);
  await app.clickElement(id);
}

/** Opens the print dialog from the designer's toolbar. */
export async function openPrintDialog(app) {
  await app.clickText('Print Preview', { tag: 'button' });
  await app.waitForText('Print Label');
}

/**
 * Presses Print Now in the open print dialog and gives `expected` once the
 * dialog has answered with it. The answer is caught from the press on: a
 * success shows only until the dialog closes itself, and a reopened dialog
 * may still show the answer to the last print.
 */
export async function pressPrintNow(app, expected) {
  const answers = await app.recordMessages();
  await app.clickText('Print Now', { tag: 'button' });
  return answers.waitFor(expected);
}

/** Waits until the print dialog has closed. */
export const printDialogClosed = (app) =>
  app.waitUntil('return document.querySelector("[role=dialog]") === null;', [], {
    what: 'the print dialog to close',
  });

/** Cancels the print dialog and waits until it has closed. */
export async function closePrintDialog(app) {
  await app.clickText('Cancel', { tag: 'button' });
  await printDialogClosed(app);
}
