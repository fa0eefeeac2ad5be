// What journeys that print compare against: the back end's own rendering of
// a print_document request, and a loopback port that nothing listens on.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import net from 'node:net';

/** The TSPL bytes the back end renders for one print_document request ({target, document, options}). */
export function renderedProgram(args) {
  const tool = process.env.ZUMELI_RENDER_TSPL;
  if (!tool) throw new Error('ZUMELI_RENDER_TSPL must name the rendering tool');
  const result = spawnSync(tool, { input: JSON.stringify(args) });
  assert.equal(result.status, 0, String(result.stderr));
  return result.stdout;
}

/** Asserts that the loopback `printer` received one job: the back end's rendering of `document` with `options` for it. */
export function assertPrintedOnce(printer, document, options) {
  const expected = renderedProgram({ target: { type: 'tcp', ip: '127.0.0.1', port: printer.port }, document, options });
  assert.equal(printer.jobs.length, 1);
  assert.ok(printer.jobs[0].equals(expected), `received\n${printer.jobs[0]}\nrendered\n${expected}`);
}

/** A loopback port that nothing listens on (taken and given back at once). */
export async function closedPort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}
