// Processes as a journey sees them through /proc, and a process followed with
// every process started under it, so that its end can wait for all of them: a
// WebKit process can outlive the program that started it, and is then no
// longer its child. Each is known by its id and its start time, since ids are
// given again within minutes here.
import fs from 'node:fs';

// The fields of /proc/<pid>/stat a journey reads, or null once the process is gone.
export function processStat(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    // From the state on: the stat's third field is fields[0], its 22nd (the start time) fields[19].
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const command = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
    return { command, state: fields[0], parent: Number(fields[1]), group: Number(fields[2]), start: fields[19] };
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

// Whether the process that started at `start` still runs as `pid` (not a zombie, not a later one given its id).
function stillRuns(pid, start) {
  const stat = processStat(pid);
  return stat !== null && stat.state !== 'Z' && stat.start === start;
}

// The command line of `pid` for a report, or `name` when it shows none.
function commandLine(pid, name) {
  try {
    const line = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').filter(Boolean).join(' ');
    return line || name;
  } catch {
    return name;
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Often enough that a process started and left an orphan between two looks is rare.
const LOOK_PAUSE_MS = 500;
// A loaded machine took up to 3 s for the last WebKit process to go; this leaves it room many times over.
export const END_LIMIT_MS = 60_000;
const KILL_LIMIT_MS = 10_000;

/**
 * Follows the process `pid` (a child just spawned, to miss none) and every
 * process started under it from now on. `running()` lists those that still
 * run; `ended()` resolves once none does (a zombie counts as gone). When
 * `limitMs` passes first, it kills what is left and throws an error naming
 * each (pid and command). `end()` first asks the process to end (SIGTERM)
 * and, once it is gone, its own children that still run, which it would have
 * ended had it been able to.
 */
export function followProcessTree({ pid: rootPid }) {
  const followed = new Map();
  const root = processStat(rootPid);
  if (root) followed.set(rootPid, { start: root.start, name: root.command, parent: root.parent });

  const look = () => {
    const stats = new Map();
    for (const pid of processIds()) {
      const stat = processStat(pid);
      if (stat) stats.set(pid, stat);
    }
    // A process's own is followed when its parent is a followed one still running;
    // passes repeat until nothing is added, as a child may be listed before its parent.
    for (let added = true; added;) {
      added = false;
      for (const [pid, stat] of stats) {
        if (followed.get(pid)?.start === stat.start) continue;
        const parent = followed.get(stat.parent);
        if (parent && stats.get(stat.parent)?.start === parent.start) {
          followed.set(pid, { start: stat.start, name: stat.command, parent: stat.parent });
          added = true;
        }
      }
    }
  };
  const timer = setInterval(look, LOOK_PAUSE_MS);
  timer.unref();

  const running = () => {
    look();
    return [...followed]
      .filter(([pid, { start }]) => stillRuns(pid, start))
      .map(([pid, { name, parent }]) => ({ pid, name, parent }));
  };
  // Only what running() has just seen is signalled, never an id since given to another process.
  const signal = (processes, name) => {
    for (const { pid } of processes) process.kill(pid, name);
  };
  const waitUntil = async (done, deadline) => {
    while (Date.now() < deadline) {
      if (done()) return true;
      await sleep(50);
    }
    return done();
  };

  const ended = async ({ limitMs = END_LIMIT_MS } = {}) => {
    const settled = await waitUntil(() => running().length === 0, Date.now() + limitMs);
    if (!settled) {
      const left = running();
      const named = left.map(({ pid, name }) => `${pid} (${commandLine(pid, name)})`);
      signal(left, 'SIGKILL');
      await waitUntil(() => running().length === 0, Date.now() + KILL_LIMIT_MS);
      const unkilled = running().map(({ pid }) => pid);
      clearInterval(timer);
      throw new Error(
        `still running ${limitMs / 1000} s after the end, then killed: ${named.join(', ')}` +
          (unkilled.length > 0 ? `; still there after the kill: ${unkilled.join(', ')}` : ''),
      );
    }
    clearInterval(timer);
  };

  return {
    running,
    ended,
    async end({ limitMs = END_LIMIT_MS } = {}) {
      const isRoot = ({ pid }) => pid === rootPid;
      signal(running().filter(isRoot), 'SIGTERM');
      await waitUntil(() => !running().some(isRoot), Date.now() + limitMs);
      signal(
        running().filter(({ parent }) => parent === rootPid),
        'SIGTERM',
      );
      await ended({ limitMs });
    },
  };
}
