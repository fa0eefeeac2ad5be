// A reload of the page while a command runs: the command the old page sent
// runs once, and the reloaded page is served as before.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { invoke, openApplication, waitFor } from './webdriver.mjs';

const LP_SECONDS = 3;

let application;
let runsLog;

// A slow `lp` first on the application's search path: each run notes its
// arguments, takes its input and answers as CUPS does after a few seconds.
function slowLp(home) {
  const bin = path.join(home, 'lp-bin');
  runsLog = path.join(home, 'lp-runs.log');
  fs.mkdirSync(bin, { recursive: true });
  fs.writeFileSync(
    path.join(bin, 'lp'),
    `#!/bin/sh\necho "$*" >> '${runsLog}'\ncat > /dev/null\nsleep ${LP_SECONDS}\necho "request id is Shelf-1 (0 file(s))"\n`,
    { mode: 0o755 },
  );
  return { PATH: `${bin}:${process.env.PATH}` };
}

const lpRuns = () => (fs.existsSync(runsLog) ? fs.readFileSync(runsLog, 'utf8').split('\n').filter(Boolean) : []);

before(async () => {
  application = await openApplication(slowLp);
});

after(() => application?.close());

test('a reload while print_raw waits on lp runs lp once', async () => {
  const { session } = application;
  await session.execute(`
    window.__ZUMELI__.invoke('print_raw', { target: { type: 'spooler', printerName: 'Shelf' }, data: [65, 10] });
    return 1;`);
  assert.ok(await waitFor(() => lpRuns().length === 1, 100), 'lp started');

  await session.request('POST', '/refresh', {});
  assert.ok(
    await waitFor(() => session.execute('return document.readyState === "complete" && !!window.__ZUMELI__;')),
    'the page came back',
  );
  // Commands run one at a time in arrival order, so this answer comes only
  // after whatever the old page had sent before it went.
  const after = await invoke(session, 'print_raw', {});
  assert.equal(after.ok, false);
  assert.match(after.error, /missing required key target/);
  assert.deepEqual(lpRuns(), ['-d Shelf -o raw -t Zumeli Label Print']);
});
