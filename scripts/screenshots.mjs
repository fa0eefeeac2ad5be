// Pictures of the real application for the README: docs/dashboard.png (the
// dashboard with a connected printer) and docs/designer.png (a catalog label
// in the designer), both at the window's default 1200 × 800. With a second
// folder it also saves the dashboard and printers screens at 1200 × 800 and
// 960 × 640 there, with a few printers on the list.
// Usage: node scripts/screenshots.mjs OUT_DIR [REVIEW_DIR]  (ZUMELI_E2E_APP names the test build)
import fs from 'node:fs';
import path from 'node:path';
import { addRawQueue, startLoopbackPrinter, withApp } from '../tests/e2e/app.mjs';

const [outDir = 'docs', reviewDir] = process.argv.slice(2);
const settle = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const SIZES = [
  [1200, 800],
  [960, 640],
];

const printer = await startLoopbackPrinter();
const queues = [addRawQueue('Zumeli_Label_Printer', printer.port), addRawQueue('Office_Laser', printer.port)];
try {
  await withApp({}, async (app) => {
    await app.waitUntil(
      'return window.zumeliHarness.printerStore.getState().connectedDevice?.printerName === "Zumeli_Label_Printer";',
      [],
      { what: 'the label printer connected' },
    );
    await app.value('await h.printerStore.getState().addTcpPrinter("127.0.0.1", arguments[0], "Warehouse Network Printer");', [printer.port]);
    await app.value('h.printerStore.getState().connectToDevice(h.printerStore.getState().discoveredDevices.find((d) => d.printerName === "Zumeli_Label_Printer"));');
    await app.value('h.printerStore.getState().clearSuccessMessage(); h.printerStore.getState().clearError();');
    await app.setWindowSize(1200, 800);
    await settle(800);
    fs.mkdirSync(outDir, { recursive: true });
    await app.screenshot(path.join(outDir, 'dashboard.png'));

    if (reviewDir) {
      await app.screenshots(reviewDir, 'dashboard', SIZES);
      await app.clickText('Printers & Hardware', { tag: 'aside//a//span' });
      await app.waitUntil('return !window.zumeliHarness.printerStore.getState().isScanning;');
      await app.value('await h.printerStore.getState().addTcpPrinter("127.0.0.1", arguments[0], "Warehouse Network Printer");', [printer.port]);
      await app.value('h.printerStore.getState().connectToDevice(h.printerStore.getState().discoveredDevices.find((d) => d.printerName === "Zumeli_Label_Printer")); h.printerStore.getState().clearSuccessMessage();');
      await app.screenshots(reviewDir, 'printers', SIZES);
      await app.clickText('Dashboard', { tag: 'aside//a//span' });
    }

    // The first catalog template, opened from its card.
    await app.waitForText('Blank Canvas Presets');
    await app.clickElement((await app.findAllByText('Customize & Print', 'button'))[0]);
    await app.waitForText('Print Preview', { tag: 'button' });
    await settle(1500);
    await app.screenshot(path.join(outDir, 'designer.png'));
  });
} finally {
  for (const queue of queues) queue.remove();
  await printer.close();
}
