// A journey leaves nothing behind however it ends. A stand-in journey
// (standInJourney.mjs), started as CTest starts the journeys (under
// zumeli-hold --namespace, with flock -o around it as the journeys that share
// the CUPS scheduler have), mounts a tmpfs and leaves a process running in it;
// it is then killed in each way a journey can end early. Afterwards no
// process of its namespaces runs, nothing is mounted on its folder, its lock
// is free, and a next run on the same folder passes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { mountTmpfs, unmountLeftOver } from './mounts.mjs';
import { journeyHolder, processIds } from './processTree.mjs';
import { waitFor } from './webdriver.mjs';

const STAND_IN = fileURLToPath(new URL('./standInJourney.mjs', import.meta.url));
// What outlives the stand-in's own end is given this long before it is named and killed:
// far longer than the holder of what the stand-in started takes to kill it once the stand-in is gone.
const GRACE_SECONDS = 20;
// Long enough for the stand-in to be set up on a loaded machine before CTest ends it.
const CTEST_LIMIT_SECONDS = 30;

const holder = process.env.FAULT_HOLDER ?? journeyHolder();

/** The stand-in's command line: as CTest runs a journey. */
const journeyCommand = (place, mode) => [
  holder,
  '--namespace',
  String(GRACE_SECONDS),
  'flock',
  '-o',
  '--nonblock',
  path.join(place, 'lock'),
  process.execPath,
  STAND_IN,
  path.join(place, 'disk'),
  mode,
];

/** A folder for one stand-in: its disk (the mount point) and its lock. */
function makePlace() {
  const place = fs.mkdtempSync(path.join(os.tmpdir(), 'zumeli-killed-journey-'));
  fs.mkdirSync(path.join(place, 'disk'));
  return place;
}

const commandLine = (pid) => {
  try {
    return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').filter(Boolean).join(' ');
  } catch {
    return '';
  }
};

// Every process of a stand-in's run carries its folder in the environment, inherited whatever it does.
const RUN_MARK = 'ZUMELI_STAND_IN_RUN';

const environmentOf = (pid) => {
  try {
    return fs.readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0');
  } catch {
    return [];
  }
};

/** The processes of the stand-in's run in `place`, as this test sees them: pid and command line. */
const processesOf = (place) =>
  processIds()
    .filter((pid) => environmentOf(pid).includes(`${RUN_MARK}=${place}`))
    .map((pid) => ({ pid, command: commandLine(pid) }));

const readState = (place) => {
  try {
    return JSON.parse(fs.readFileSync(path.join(place, 'state.json'), 'utf8'));
  } catch {
    return null;
  }
};

/** Starts the stand-in by itself; `ended` gives its exit code or signal and what it wrote on standard error. */
function startStandIn(place, mode) {
  const [command, ...args] = journeyCommand(place, mode);
  const child = spawn(command, args, {
    env: { ...process.env, [RUN_MARK]: place },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let errors = '';
  child.stderr.on('data', (chunk) => {
    errors += chunk;
  });
  // Its standard error closes only once every process that holds it is gone: a stray one must not hang the test.
  const closed = new Promise((resolve) => child.on('close', resolve));
  const ended = new Promise((resolve) => child.on('exit', (code, signal) => resolve(code ?? signal))).then(
    async (status) => {
      await Promise.race([closed, new Promise((resolve) => setTimeout(resolve, 10_000))]);
      return { status, errors };
    },
  );
  return { child, ended };
}

const running = (place, command) => processesOf(place).filter((each) => each.command === command).length;

/** Waits until the stand-in is set up: its state is written, its held shell and the orphan it left run, and its stray. */
async function setUp(place) {
  const state = await waitFor(() => readState(place), 600, 100);
  assert.ok(state, 'the stand-in never wrote its state');
  assert.ok(state.mounted, 'the stand-in mounted nothing');
  const disk = path.join(place, 'disk');
  assert.equal(spawnSync('findmnt', ['--mountpoint', disk]).status, 1, `the stand-in's mount on ${disk} shows outside`);
  const all = () => running(place, 'sleep 600') === 2 && running(place, 'sleep 601') === 1;
  assert.ok(await waitFor(all, 600, 100), `the stand-in's processes: ${JSON.stringify(processesOf(place))}`);
}

/** The stand-in journey's own process (node), as this test sees it. */
function journeyProcess(place) {
  const [journey] = processesOf(place).filter(({ command }) => command.startsWith(`${process.execPath} ${STAND_IN}`));
  assert.ok(journey, `no journey process among ${JSON.stringify(processesOf(place))}`);
  return journey.pid;
}

/** Runs the stand-in under CTest, with a time limit it outlasts; `ended` gives CTest's output. */
function underCtestTimeLimit(place) {
  const quoted = journeyCommand(place, 'wait').map((word) => JSON.stringify(word));
  fs.writeFileSync(
    path.join(place, 'CTestTestfile.cmake'),
    `add_test(stand_in ${quoted.join(' ')})\nset_tests_properties(stand_in PROPERTIES TIMEOUT ${CTEST_LIMIT_SECONDS})\n`,
  );
  const ctest = spawn('ctest', ['--output-on-failure'], {
    cwd: place,
    env: { ...process.env, [RUN_MARK]: place },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  for (const stream of [ctest.stdout, ctest.stderr])
    stream.on('data', (chunk) => {
      output += chunk;
    });
  return { child: ctest, ended: new Promise((resolve) => ctest.on('close', () => resolve(output))) };
}

/** Asserts that nothing of the run in `place` is left, and that a next run there passes. */
async function assertNothingLeft(place) {
  assert.ok(
    await waitFor(() => processesOf(place).length === 0, (GRACE_SECONDS + 60) * 10, 100),
    `left running: ${JSON.stringify(processesOf(place))}`,
  );
  const disk = path.join(place, 'disk');
  assert.equal(spawnSync('findmnt', ['--mountpoint', disk]).status, 1, `${disk} is still mounted`);
  fs.rmSync(path.join(place, 'state.json'));
  const next = startStandIn(place, 'finish');
  const outcome = await next.ended;
  assert.deepEqual(outcome, { status: 0, errors: '' }, 'the next run failed');
  fs.rmSync(place, { recursive: true, force: true });
}

/**
 * Ends the stand-in's own process with `signal`: what it started held ends
 * with it, while its stray still runs (as the namespace gives it its time).
 */
async function endJourney(place, signal) {
  process.kill(journeyProcess(place), signal);
  assert.ok(await waitFor(() => running(place, 'sleep 600') === 0, 600, 100), 'what the journey held outlived it');
  assert.equal(running(place, 'sleep 601'), 1, 'the stray was ended before its time');
}

const ways = [
  {
    name: 'a SIGTERM to the journey',
    end: (standIn, place) => endJourney(place, 'SIGTERM'),
  },
  {
    name: 'a SIGKILL to the journey',
    end: (standIn, place) => endJourney(place, 'SIGKILL'),
  },
  {
    name: 'a SIGTERM to the command CTest started',
    async end(standIn) {
      standIn.child.kill('SIGTERM');
      return standIn.ended;
    },
  },
  {
    name: 'a SIGKILL to the command CTest started',
    async end(standIn) {
      standIn.child.kill('SIGKILL');
      return standIn.ended;
    },
  },
  {
    name: 'a failed step',
    mode: 'fail',
    async end(standIn, place) {
      fs.writeFileSync(path.join(place, 'fail'), '');
      const outcome = await standIn.ended;
      // The journey's own clean-up could only detach its folder; its stray, which nothing
      // held, is named and killed, and only it: what it held ended with it.
      assert.equal(outcome.status, 1, outcome.errors);
      assert.match(outcome.errors, /a step of the stand-in journey failed/);
      assert.match(outcome.errors, /was still in use at the end and was detached/);
      assert.match(
        outcome.errors,
        new RegExp(`still running ${GRACE_SECONDS} s after the command ended, then killed: \\d+ \\(sleep 601\\)\\n$`),
      );
      return outcome;
    },
  },
];

for (const way of ways) {
  test(`a journey ended by ${way.name} leaves nothing running or mounted, and the next run passes`, async () => {
    const place = makePlace();
    const standIn = startStandIn(place, way.mode ?? 'wait');
    try {
      await setUp(place);
      await way.end(standIn, place);
      await assertNothingLeft(place);
    } finally {
      standIn.child.kill('SIGKILL');
    }
  });
}

test('a journey ended by the CTest time limit leaves nothing running or mounted, and the next run passes', async () => {
  const place = makePlace();
  const ctest = underCtestTimeLimit(place);
  try {
    await setUp(place);
    assert.match(await ctest.ended, /\*\*\*Timeout/, 'CTest did not end the stand-in at its limit');
    await assertNothingLeft(place);
  } finally {
    ctest.child.kill('SIGKILL');
  }
});

test("the journey's own clean-up unmounts every folder still mounted, though one was unmounted another way", async () => {
  const place = makePlace();
  const folders = ['first', 'second'].map((name) => path.join(place, name));
  try {
    for (const folder of folders) {
      fs.mkdirSync(folder);
      mountTmpfs(folder, 'size=1m,mode=0755');
    }
    spawnSync('umount', [folders[0]]);
    unmountLeftOver();
    for (const folder of folders)
      assert.equal(spawnSync('findmnt', ['--mountpoint', folder]).status, 1, `${folder} is still mounted`);
    assert.equal(process.exitCode, undefined, 'a folder that was no longer mounted was taken as left over');
  } finally {
    for (const folder of folders) spawnSync('umount', [folder]);
    fs.rmSync(place, { recursive: true, force: true });
  }
});
