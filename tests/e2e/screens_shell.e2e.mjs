// The page shell, the dashboard and the printers screen in the real
// application: a first start connects the recommended CUPS queue by itself and
// a catalog template prints to it; every route survives a reload; a screen
// that cannot render shows the error view while the sidebar keeps working.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { addRawQueue, startLoopbackPrinter, withApp } from './app.mjs';
import { renderedProgram } from './printing.mjs';

const ERROR_TITLE = 'Something went wrong in this view';

// The lines of a program that draw the label: from the one after CLS up to PRINT.
function drawingLines(program) {
  const lines = program.split('\r\n');
  return lines.slice(
    lines.indexOf('CLS') + 1,
    lines.findIndex((line) => line.startsWith('PRINT ')),
  );
}

const mainHeading = 'const h = document.querySelector("main h1, main h2, main h3"); return h ? h.textContent : null;';
const activeEntry =
  'const a = document.querySelector("aside a[data-active]"); return a ? a.querySelector("span").textContent : null;';

// Each sidebar entry, its address and the first heading its screen shows. The
// address changes before the screen is drawn, so a wait for a screen looks
// for its own heading, not just any.
const SCREENS = [
  { entry: 'Dashboard', path: '/', heading: '^Good (morning|afternoon|evening)$' },
  { entry: 'Label Designer', path: '/designer', heading: '^Label Size & Feed$' },
  { entry: 'Templates & Library', path: '/templates', heading: '^Template & Label Library$' },
  { entry: 'Print History', path: '/history', heading: '^Print History & Queue$' },
  { entry: 'Printers & Hardware', path: '/printers', heading: '^Printers & Hardware$' },
  { entry: 'Settings', path: '/settings', heading: '^Settings$' },
];
const screenAt = (path) => SCREENS.find((screen) => screen.path === path);

/** Waits until the screen of `path` is drawn (its own heading first in the main area); gives the heading. */
function waitForScreen(app, path) {
  return app.waitUntil(
    `const h = document.querySelector("main h1, main h2, main h3");
     return h && new RegExp(arguments[0]).test(h.textContent) ? h.textContent : null;`,
    [screenAt(path).heading],
    { what: `the screen of ${path}` },
  );
}

test('a first start connects the recommended queue, and a catalog template opened in the designer prints to it', async () => {
  const printer = await startLoopbackPrinter();
  const queue = addRawQueue(`zumeli_label_shell_${process.pid}`, printer.port);
  try {
    await withApp({}, async (app) => {
      // The dashboard's scan found the queue and, with nothing connected, took the recommended record.
      await app.waitUntil(
        'return window.zumeliHarness.printerStore.getState().connectedDevice?.printerName === arguments[0];',
        [queue.name],
        { what: `${queue.name} connected` },
      );
      const card = await app.waitForText(queue.name, { tag: 'aside//span' });
      assert.ok(card);
      await app.waitForText('Direct Driver • Ready');
      await app.waitForText('Direct System Driver');
      const stored = await app.value('return JSON.parse(localStorage.getItem("zumeli_printer_last_device"));');
      assert.equal(stored.printerName, queue.name);
      assert.equal(stored.isRecommended, true);

      const template = await app.value('return h.templates[1];');
      const customize = await app.findAllByText('Customize & Print', 'button');
      assert.equal(customize.length, 12);
      await app.clickElement(customize[1]);
      await app.waitUntil('return location.pathname === "/designer";');
      const loaded = await app.value(
        'const s = h.designerStore.getState(); return { size: s.labelSize, elements: s.elements };',
      );
      assert.deepEqual(loaded, { size: template.size, elements: template.elements });

      await app.clickText('Print Preview', { tag: 'button' });
      // The dialog shows its answer for a moment and closes.
      const messages = await app.recordMessages();
      await app.clickText('Print Now', { tag: 'button', attempts: 50 });
      // The lasting effect first: a job that never came means the press did nothing.
      assert.ok(await printer.waitForJobs(1, 600), 'the queue delivered nothing to the printer');
      await messages.waitFor('Label printed successfully! (1 copies)');

      const received = printer.jobs[0].toString('latin1');
      const expected = renderedProgram({
        target: { type: 'spooler', printerName: queue.name },
        document: { size: template.size, elements: template.elements },
        options: null,
      }).toString('latin1');
      assert.equal(received.split('\r\n')[0], expected.split('\r\n')[0]);
      assert.deepEqual(drawingLines(received), drawingLines(expected));
      assert.match(received, /\r\nPRINT 1(,1)?\r\n/);

      const [entry] = await app.value('return h.jobHistoryStore.getState().jobs;');
      assert.deepEqual(
        { status: entry.status, printerName: entry.printerName, title: entry.title },
        { status: 'success', printerName: stored.name, title: template.size.name },
      );
    });
  } finally {
    queue.remove();
    await printer.close();
  }
});

test('a reload on each of the six routes shows the same screen', async () => {
  await withApp({}, async (app) => {
    for (const { entry, path } of SCREENS) {
      await app.clickText(entry, { tag: 'aside//a//span' });
      await app.waitUntil('return location.pathname === arguments[0];', [path], { what: `on ${path}` });
      const heading = await waitForScreen(app, path);
      await app.reload();
      // The reloaded page must come back to this screen by itself.
      await waitForScreen(app, path);
      assert.equal(await app.pathname(), path);
      assert.equal(await app.session.execute(activeEntry), entry);
      assert.equal(await app.session.execute(mainHeading), heading, `the screen of ${path}`);
    }
  });
});

test('a screen opened from the sidebar starts at its top, wherever the last one was scrolled', async () => {
  await withApp({}, async (app) => {
    // Both screens are taller than the window, so a kept scroll offset would show.
    const moves = [
      ['Dashboard', '/', 'Settings', '/settings'],
      ['Settings', '/settings', 'Dashboard', '/'],
    ];
    for (const [fromEntry, fromPath, toEntry, toPath] of moves) {
      await app.clickText(fromEntry, { tag: 'aside//a//span' });
      await waitForScreen(app, fromPath);
      const scrolled = await app.waitUntil(
        'const m = document.querySelector("main"); m.scrollTop = m.scrollHeight; return m.scrollTop > 200 ? m.scrollTop : null;',
        [],
        { what: `${fromPath} scrolled down` },
      );
      assert.ok(scrolled > 200);
      await app.clickText(toEntry, { tag: 'aside//a//span' });
      await waitForScreen(app, toPath);
      const top = await app.session.execute(
        'const m = document.querySelector("main"); return { offset: m.scrollTop, room: m.scrollHeight - m.clientHeight };',
      );
      assert.ok(top.room > 200, `${toPath} is too short to show a kept offset`);
      assert.equal(top.offset, 0, `${toPath} opened scrolled`);
    }
  });
});

test('a screen that cannot render shows the error view while the sidebar keeps working', async () => {
  await withApp({}, async (app) => {
    await app.clickText('Printers & Hardware', { tag: 'aside//a//span' });
    await app.waitForText('Printers & Hardware', { tag: 'h1' });
    // Both scans, the dashboard's at the start and the one this screen starts on opening, are over:
    // a later one would redraw the list and take a printer.
    await app.waitUntil(
      'const { started, ended } = window.zumeliHarness.scans; return started >= 2 && ended === started;',
      [],
      {
        what: 'the scans to end',
      },
    );
    // A discovered record whose name is no text: the device list cannot draw it.
    await app.value(
      `h.printerStore.setState({ discoveredDevices: [{ id: 'broken', name: { not: 'text' }, detail: '', deviceType: 'spooler' }] });`,
    );
    await app.waitForText(ERROR_TITLE);
    if (process.env.ZUMELI_SHOTS_DIR) await app.screenshots(process.env.ZUMELI_SHOTS_DIR, 'error-view', [[1200, 800]]);

    // The sidebar still navigates and follows the stores; the error view stays until Try Again.
    await app.clickText('Dashboard', { tag: 'aside//a//span' });
    await app.waitUntil('return location.pathname === "/";');
    assert.equal(await app.session.execute(activeEntry), 'Dashboard');
    assert.ok((await app.findAllByText(ERROR_TITLE)).length === 1);
    await app.value('h.jobHistoryStore.getState().clearHistory();');
    await app.waitUntil('return !document.querySelector("aside a[href=\\"/history\\"] span + span");', [], {
      what: 'the history badge gone',
    });

    await app.value('h.printerStore.setState({ discoveredDevices: [] });');
    await app.clickText('Try Again', { tag: 'button' });
    await app.waitUntil(
      'return /^Good (morning|afternoon|evening)$/.test(document.querySelector("main h1")?.textContent ?? "");',
    );
    assert.equal((await app.findAllByText(ERROR_TITLE)).length, 0);

    // A long device name stays on one line of the printer card, cut with an ellipsis.
    await app.value(
      `h.printerStore.setState({ connectedDevice: { id: 'long', name: 'Thermal Label Printer on the Second Floor Shipping Desk (USB)', detail: '', deviceType: 'tcp' } });`,
    );
    const name = await app.waitUntil(`
      const card = document.querySelector('aside [title="Click to configure thermal printer connection"]');
      const line = card && [...card.querySelectorAll('span')].find((span) => span.children.length === 0 && span.textContent.startsWith('Thermal Label Printer on'));
      if (!line) return null;
      const style = getComputedStyle(line);
      return { clipped: line.scrollWidth > line.clientWidth, oneLine: line.getBoundingClientRect().height < 2 * parseFloat(style.fontSize),
               ellipsis: style.textOverflow, status: line.nextElementSibling.textContent };`);
    assert.deepEqual(name, { clipped: true, oneLine: true, ellipsis: 'ellipsis', status: 'TCP Network • Ready' });

    // On the dashboard's status card, in a small window, a queue name too long for the card stays beside
    // its status dot, cut to the card.
    await app.value(
      `h.printerStore.setState({ connectedDevice: { id: 'long', name: 'Thermal_Label_Printer_on_the_Second_Floor_Shipping_Desk_Number_Four_Beside_The_Loading_Bay', detail: '', deviceType: 'spooler' } });`,
    );
    await app.setWindowSize(960, 640);
    const row = await app.waitUntil(`
      if (window.innerWidth !== 960) return null;
      const name = [...document.querySelectorAll('main section[aria-label="Printer status"] span')].find((span) => span.textContent.startsWith('Thermal_Label_Printer_on'));
      if (!name) return null;
      const dot = name.previousElementSibling.getBoundingClientRect();
      const box = name.getBoundingClientRect();
      const card = name.closest('section').getBoundingClientRect();
      return { besideDot: box.top < dot.bottom && dot.top < box.bottom, insideCard: box.right <= card.right, cut: name.scrollWidth > name.clientWidth };`);
    await app.setWindowSize(1200, 800);
    assert.deepEqual(row, { besideDot: true, insideCard: true, cut: true });
  });
});
