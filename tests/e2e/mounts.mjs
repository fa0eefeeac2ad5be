// Small file systems a journey mounts for itself (a tmpfs; mounting needs
// root), never left on the machine: a journey unmounts each once the
// application is gone, and one still mounted when the journey's process ends
// is unmounted then, or detached if something still holds it, and reported
// as a failure.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';

const mountedHere = new Set();

/** Mounts a tmpfs with `options` on `folder`; throws with mount's own words when it cannot. */
export function mountTmpfs(folder, options) {
  execFileSync('mount', ['-t', 'tmpfs', '-o', options, 'tmpfs', folder], { stdio: 'pipe' });
  mountedHere.add(folder);
}

/** Unmounts `folder`; throws with umount's own words (`target is busy`) when a process still holds it. */
export function unmount(folder) {
  if (!mountedHere.has(folder)) return;
  execFileSync('umount', [folder], { stdio: 'pipe' });
  mountedHere.delete(folder);
}

/** Unmounts what this process mounted and still holds: at its end, nothing is left mounted. */
export function unmountLeftOver() {
  for (const folder of mountedHere) {
    try {
      unmount(folder);
    } catch (failure) {
      execFileSync('umount', ['--lazy', folder], { stdio: 'pipe' });
      mountedHere.delete(folder);
      fs.writeSync(2, `${folder} was still in use at the end and was detached: ${failure.stderr}\n`);
      process.exitCode = 1;
    }
  }
}

process.on('exit', unmountLeftOver);
