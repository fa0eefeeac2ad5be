// A journey in small, for the test of how a killed journey ends
// (killed_journey.e2e.mjs): run as `node standInJourney.mjs FOLDER MODE`
// under zumeli-hold --namespace, it mounts a tmpfs on FOLDER and starts a
// held process that leaves a child running in it, as WebKit processes do,
// and a stray process of its own that no holder holds, as a careless journey
// could; then it writes FOLDER/../state.json: whether the mount shows there.
// MODE "wait" then runs until it is killed; "fail" fails a step, as a
// journey's exception does, once FOLDER/../fail is there; "finish" starts no stray, ends what it started,
// unmounts and ends well.
import fs from 'node:fs';
import path from 'node:path';
import { spawn } from 'node:child_process';
import { mountTmpfs, unmount } from './mounts.mjs';
import { startHeld } from './processTree.mjs';

const [folder, mode] = process.argv.slice(2);
mountTmpfs(folder, 'size=1m,mode=0755');
// The orphan's working folder is on the tmpfs, so it holds it as an open file would.
const held = await startHeld('sh', ['-c', 'cd "$0" && (sleep 600 &) && exec sleep 600', folder], {
  stdio: ['ignore', 'ignore', 'inherit'],
});
if (mode !== 'finish') {
  // In a session of its own, and its shell gone at once: nothing of the journey's leads to it.
  const stray = spawn('sh', ['-c', 'cd "$0" && (exec sleep 601 &)', folder], { detached: true, stdio: 'ignore' });
  await new Promise((resolve) => stray.on('exit', resolve));
}
const state = { mounted: fs.readFileSync('/proc/self/mountinfo', 'utf8').includes(` ${folder} `) };
const stateFile = path.join(path.dirname(folder), 'state.json');
fs.writeFileSync(`${stateFile}.part`, JSON.stringify(state));
fs.renameSync(`${stateFile}.part`, stateFile);

if (mode === 'fail') {
  // The step fails once the test has seen everything run (FOLDER/../fail appears), so it sees what the failure ends.
  const signal = path.join(path.dirname(folder), 'fail');
  for (let waited = 0; !fs.existsSync(signal) && waited < 300_000; waited += 50) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('a step of the stand-in journey failed');
}
if (mode === 'finish') {
  await held.kill();
  unmount(folder);
} else {
  setInterval(() => {}, 60_000);
}
