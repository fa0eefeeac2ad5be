// The application's process and the processes it starts, as a journey sees
// them through /proc: children by name, a launch of its own, whether its data
// folder's lock is free, stand-ins for the CUPS tools that note each run, and
// prints that hold them.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { processEnded, processIds, processStat, startHeld } from './processTree.mjs';
import { waitFor } from './webdriver.mjs';

// Process ids whose parent is `parent` and whose command name is `name`.
export function childrenNamed(parent, name) {
  return processIds().filter((pid) => {
    const stat = processStat(pid);
    return stat?.parent === parent && stat.command.startsWith(name.slice(0, 15));
  });
}

/**
 * Starts the application `binary` by itself, held (processTree.mjs), with
 * `environment` added to the journey's: gives startHeld's handle, with
 * `errors()`, what it wrote on standard error so far.
 */
export async function startAlone(environment, binary = process.env.ZUMELI_APP) {
  const app = await startHeld(binary, [], { env: { ...process.env, ...environment } });
  let errors = '';
  app.stderr.on('data', (chunk) => {
    errors += chunk;
  });
  return { ...app, errors: () => errors };
}

// Starts the application binary by itself; gives its exit status (or the
// signal that ended it) and its standard error once it and every process it
// started are gone; the status is null when it still ran after `waitMs` and
// was ended by the test.
export async function launch(environment, waitMs) {
  const app = await startAlone(environment);
  let endedByTest = false;
  const timer = setTimeout(() => {
    endedByTest = true;
    app.askToEnd();
  }, waitMs);
  const ending = await app.exited;
  clearTimeout(timer);
  await app.ended();
  return { status: endedByTest ? null : ending, errors: app.errors() };
}

// Whether the application's data folder under `dataHome` is free: its lock
// file is there (a launch made it) and no process holds the lock on it.
export function dataFolderLockFree(dataHome) {
  const lockFile = path.join(dataHome, 'com.zumeli.print.desktop', 'instance.lock');
  if (!fs.existsSync(lockFile)) return false;
  return spawnSync('flock', ['--nonblock', '--exclusive', lockFile, 'true']).status === 0;
}

// Stand-ins for CUPS tools, first on the application's search path: each
// script body runs after the run is noted as "pid tool arguments" in
// `home`/cups-runs.log. `runs()` gives the notes; `ended(pid)` tells whether a
// run's process is gone (or a zombie left for init to collect).
export function stubCupsTools(home, bodies) {
  const bin = `${home}/cups-bin`;
  const log = `${home}/cups-runs.log`;
  fs.mkdirSync(bin, { recursive: true });
  for (const [tool, body] of Object.entries(bodies)) {
    fs.writeFileSync(`${bin}/${tool}`, `#!/bin/sh\necho "$$ ${tool} $*" >> '${log}'\n${body}\n`, { mode: 0o755 });
  }
  return {
    environment: { PATH: `${bin}:${process.env.PATH}` },
    runs: () =>
      (fs.existsSync(log) ? fs.readFileSync(log, 'utf8').split('\n').filter(Boolean) : []).map((line) => {
        const [pid, ...command] = line.split(' ');
        return { pid: Number(pid), command: command.join(' ') };
      }),
    ended: processEnded,
  };
}

// Whether no process of the process group `group` runs any more (a zombie
// left for its parent to collect has ended).
export function groupEnded(group) {
  return !processIds().some((pid) => {
    const stat = processStat(pid);
    return stat?.group === group && stat.state !== 'Z';
  });
}

/**
 * Asks the open application for two prints to the queue "Shelf": the first
 * holds the stub lp, the second waits behind it. Gives the first lp's run.
 */
export async function queueTwoPrints(session, tools) {
  await session.execute(`
    for (const data of [[65], [66]]) {
      window.__ZUMELI__.invoke('print_raw', { target: { type: 'spooler', printerName: 'Shelf' }, data });
    }
    return 1;`);
  assert.ok(await waitFor(() => tools.runs().length === 1), 'lp started for the first print');
  return tools.runs()[0];
}
