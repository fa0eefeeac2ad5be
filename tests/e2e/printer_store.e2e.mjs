// PrinterStore in the application's page, through the real host: catalog
// labels reach a network printer on loopback as the back end renders them,
// and their history entries outlast a restart.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import { renderedProgram } from './printing.mjs';
import { temporaryDataHome, waitFor, withApplication } from './webdriver.mjs';

const OPTIONS = { copies: 2, density: 12, speed: 3, paperType: 'black', autoCut: true };

// A printer on 127.0.0.1 keeping the bytes of every connection that sent some
// (the store's health checks connect and send nothing).
async function startPrinter() {
  const jobs = [];
  const server = net.createServer((socket) => {
    const chunks = [];
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('end', () => {
      if (chunks.length > 0) jobs.push(Buffer.concat(chunks));
    });
    socket.on('error', () => {});
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { port: server.address().port, jobs, close: () => server.close() };
}

// Runs `work` against the test build's page with the given user data folder.
function withHarnessPage(dataHome, work) {
  return withApplication(
    dataHome,
    work,
    'return document.readyState === "complete" && !!window.zumeliHarness && !!window.__ZUMELI__;',
  );
}

// Awaits a page action; gives its value or the text it rejected with.
function runInPage(session, body, args) {
  return session.executeAsync(
    `const done = arguments[arguments.length - 1];
     const { printerStore, jobHistoryStore, templates } = window.zumeliHarness;
     (async () => { ${body} })().then((value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error) }));`,
    args,
  );
}

test('printDocument sends each catalog label as the back end renders it and keeps its history', async () => {
  const dataHome = temporaryDataHome();
  const printer = await startPrinter();
  try {
    const target = { type: 'tcp', ip: '127.0.0.1', port: printer.port };
    const templates = await withHarnessPage(dataHome, async (session) => {
      const added = await runInPage(
        session,
        'return printerStore.getState().addTcpPrinter(arguments[0], arguments[1]);',
        [target.ip, target.port],
      );
      assert.deepEqual(added, { ok: true, value: true });

      const catalog = await session.execute('return window.zumeliHarness.templates;');
      assert.equal(catalog.length, 12);
      for (const [index, template] of catalog.entries()) {
        // Every other label without options, so both the defaults and every option are rendered.
        const options = index % 2 === 1 ? OPTIONS : undefined;
        const outcome = await runInPage(
          session,
          `const template = templates[arguments[0]];
           await printerStore.getState().printDocument({ size: template.size, elements: template.elements }, arguments[1] ?? undefined);
           const { lastError, lastSuccessMessage, isPrinting } = printerStore.getState();
           return { lastError, lastSuccessMessage, isPrinting };`,
          [index, options ?? null],
        );
        assert.deepEqual(
          outcome,
          {
            ok: true,
            value: {
              lastError: null,
              lastSuccessMessage: `Printed successfully to Network Printer (127.0.0.1:${target.port})!`,
              isPrinting: false,
            },
          },
          template.id,
        );
        await waitFor(() => printer.jobs.length > index);
        const expected = renderedProgram({
          target,
          document: { size: template.size, elements: template.elements },
          options: options ?? null,
        });
        assert.ok(expected.length > 0, template.id);
        assert.equal(printer.jobs.length, index + 1, template.id);
        assert.ok(
          printer.jobs[index].equals(expected),
          `${template.id}: received\n${printer.jobs[index]}\nrendered\n${expected}`,
        );
      }
      return catalog;
    });

    const kept = await withHarnessPage(dataHome, (session) =>
      session.execute(`return {
        stored: localStorage.getItem("zumeli_print_job_history"),
        loaded: window.zumeliHarness.jobHistoryStore.getState().jobs.length,
        connected: window.zumeliHarness.printerStore.getState().connectedDevice?.id ?? null,
      };`),
    );
    const history = JSON.parse(kept.stored);
    // Newest first, ahead of the two demo entries that were shown before the first print.
    assert.equal(history.length, templates.length + 2);
    assert.equal(kept.loaded, history.length);
    assert.equal(kept.connected, `tcp-127.0.0.1-${target.port}`);
    const newestFirst = [...templates].reverse();
    for (const [position, template] of newestFirst.entries()) {
      const entry = history[position];
      const printedWithOptions = templates.indexOf(template) % 2 === 1;
      assert.ok(template.size.name, template.id);
      assert.deepEqual(
        {
          title: entry.title,
          status: entry.status,
          printerName: entry.printerName,
          printerType: entry.printerType,
          copies: entry.copies,
          elementsCount: entry.elementsCount,
          document: entry.document,
        },
        {
          title: template.size.name,
          status: 'success',
          printerName: `Network Printer (127.0.0.1:${target.port})`,
          printerType: 'tcp',
          copies: printedWithOptions ? OPTIONS.copies : 1,
          elementsCount: template.elements.length,
          document: { size: template.size, elements: template.elements },
        },
        template.id,
      );
      assert.match(entry.id, /^[0-9a-f-]{36}$/);
    }
  } finally {
    printer.close();
    fs.rmSync(dataHome, { recursive: true, force: true });
  }
});
