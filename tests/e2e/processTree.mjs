// Processes as a journey sees them through /proc, and a process started held
// with every process started under it. A journey runs as the first process's
// command in a PID and a mount namespace of their own (zumeli-hold
// --namespace, hold.c), so whatever it starts or mounts ends with it however
// it ends; each process it starts under zumeli-hold, whose end is the end of
// all it started: a WebKit process can outlive the program that started it,
// and is then no longer its child, but still the holder's.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';

// The fields of /proc/<pid>/stat a journey reads, or null once the process is gone.
export function processStat(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    // From the state on: the stat's third field is fields[0].
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const command = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
    return { command, state: fields[0], parent: Number(fields[1]), group: Number(fields[2]) };
  } catch {
    return null;
  }
}

export const processIds = () =>
  fs
    .readdirSync('/proc')
    .filter((entry) => /^\d+$/.test(entry))
    .map(Number);

// Whether `pid` is gone, or a zombie left for its parent to collect.
export const processEnded = (pid) => {
  const stat = processStat(pid);
  return stat === null || stat.state === 'Z';
};

/**
 * The holder this journey runs under, to start others with: the first process
 * of its PID namespace is zumeli-hold. Its program is taken through /proc, so
 * a build that replaces the file meanwhile changes nothing. Throws when the
 * journey was started some other way, as what it starts or mounts could then
 * outlive it.
 */
export function journeyHolder() {
  let first = null;
  try {
    first = fs.readlinkSync('/proc/1/exe');
  } catch {
    // Not ours to read: the machine's own first process.
  }
  if (first === null || path.basename(first.replace(/ \(deleted\)$/, '')) !== 'zumeli-hold')
    throw new Error(
      'a journey runs under zumeli-hold --namespace (see tests/e2e/CMakeLists.txt), so that nothing it starts or mounts outlives it',
    );
  return '/proc/1/exe';
}

// A loaded machine took up to 3 s for the last WebKit process to go; this leaves it room many times over.
export const END_LIMIT_MS = 60_000;
const KILL_LIMIT_MS = 10_000;

const signalName = (number) => Object.keys(os.constants.signals).find((name) => os.constants.signals[name] === number);

const timeout = (ms) =>
  new Promise((resolve) => {
    setTimeout(() => resolve(false), ms).unref();
  });

/**
 * Starts `command` with `args` under zumeli-hold. `stdio` gives the command's
 * standard input, output and error as spawn takes them. Resolves once the
 * command runs, with:
 * - `pid`, the command's process id, and `stderr` when it is piped;
 * - `exited`, the command's own end: its exit code, or the signal's name;
 * - `running()`, every process under the holder that still runs;
 * - `ended({ limitMs })`, once the command and every process started under it
 *   are gone; when `limitMs` passes first, it kills what is left and throws
 *   an error naming each (pid and command line);
 * - `askToEnd()`, which asks the command to end (SIGTERM) and, once it is
 *   gone, the children it had then; `end({ limitMs })` asks and waits as
 *   `ended` does;
 * - `kill()`, which kills them all and waits until they are gone.
 * Only the holder is ever signalled, and only while it is not yet collected,
 * so no process that was given a gone one's id is.
 */
export async function startHeld(command, args, { env = process.env, stdio = ['ignore', 'ignore', 'pipe'] } = {}) {
  const holder = spawn(journeyHolder(), ['--', command, ...args], { env, stdio: [...stdio, 'pipe'] });
  const killed = [];
  let tellStarted;
  let tellExited;
  const started = new Promise((resolve, reject) => {
    tellStarted = resolve;
    holder.once('error', reject);
  });
  const exited = new Promise((resolve) => {
    tellExited = resolve;
  });
  readline.createInterface({ input: holder.stdio[3] }).on('line', (line) => {
    const [word, ...rest] = line.split(' ');
    if (word === 'started') tellStarted(Number(rest[0]));
    else if (word === 'ended') tellExited(rest[0] === 'exit' ? Number(rest[1]) : signalName(Number(rest[1])));
    else if (word === 'killed') killed.push(`${rest[0]} (${rest.slice(1).join(' ')})`);
  });
  // Its output closes once the last process that holds any of it is gone, and every report is read.
  let gone = false;
  const closed = new Promise((resolve) => {
    holder.once('close', (code, signal) => {
      gone = true;
      tellStarted(null);
      tellExited(code ?? signal);
      resolve(true);
    });
  });
  const pid = await started;
  if (pid === null) throw new Error(`zumeli-hold could not start ${command}`);

  const running = () => {
    if (gone) return [];
    const stats = new Map(processIds().map((each) => [each, processStat(each)]));
    const under = new Set([holder.pid]);
    for (let added = true; added;) {
      added = false;
      for (const [each, stat] of stats)
        if (stat && stat.state !== 'Z' && !under.has(each) && under.has(stat.parent)) {
          under.add(each);
          added = true;
        }
    }
    under.delete(holder.pid);
    return [...under].map((each) => ({ pid: each, name: stats.get(each).command, parent: stats.get(each).parent }));
  };

  const ended = async ({ limitMs = END_LIMIT_MS } = {}) => {
    if (await Promise.race([closed, timeout(limitMs)])) return;
    holder.kill('SIGUSR1');
    let failure = `still running ${limitMs / 1000} s after the end, then killed: `;
    if (!(await Promise.race([closed, timeout(KILL_LIMIT_MS)]))) {
      const left = running().map((each) => each.pid);
      holder.kill('SIGKILL');
      failure += `${killed.join(', ')}; still there after the kill: ${left.join(', ')}`;
    } else {
      failure += killed.join(', ');
    }
    throw new Error(failure);
  };

  return {
    pid,
    stderr: holder.stderr,
    exited,
    running,
    ended,
    askToEnd: () => holder.kill('SIGTERM'),
    end: (options) => {
      holder.kill('SIGTERM');
      return ended(options);
    },
    async kill() {
      holder.kill('SIGUSR1');
      await ended({ limitMs: KILL_LIMIT_MS });
    },
  };
}
