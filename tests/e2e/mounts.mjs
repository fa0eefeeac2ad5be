// Small file systems a journey mounts for itself (a tmpfs; mounting needs
// root). They are mounted only in the journey's own mount namespace (it runs
// under zumeli-hold --namespace), so they never reach the machine and go with
// the journey however it ends. A journey unmounts each once the application
// is gone; one still mounted when the journey's process ends is unmounted
// then, or detached if something still holds it, and reported as a failure.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { journeyHolder } from './processTree.mjs';

const mountedHere = new Set();

/** Mounts a tmpfs with `options` on `folder`; throws with mount's own words when it cannot. */
export function mountTmpfs(folder, options) {
  journeyHolder();
  execFileSync('mount', ['-t', 'tmpfs', '-o', options, 'tmpfs', folder], { stdio: 'pipe' });
  mountedHere.add(folder);
}

/** Unmounts `folder`; throws with umount's own words (`target is busy`) when a process still holds it. */
export function unmount(folder) {
  if (!mountedHere.has(folder)) return;
  execFileSync('umount', [folder], { stdio: 'pipe' });
  mountedHere.delete(folder);
}

const mounted = (folder) => {
  try {
    execFileSync('findmnt', ['--mountpoint', folder], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
};

/** Unmounts what this process mounted and still holds, each on its own: one that fails keeps none of the others mounted. */
export function unmountLeftOver() {
  for (const folder of mountedHere) {
    mountedHere.delete(folder);
    try {
      execFileSync('umount', [folder], { stdio: 'pipe' });
      continue;
    } catch (failure) {
      // Unmounted already, by the journey or another way: nothing was left.
      if (!mounted(folder)) continue;
      try {
        execFileSync('umount', ['--lazy', folder], { stdio: 'pipe' });
        fs.writeSync(2, `${folder} was still in use at the end and was detached: ${failure.stderr}\n`);
      } catch (detaching) {
        fs.writeSync(2, `${folder} was still in use at the end and could not be detached: ${detaching.stderr}\n`);
      }
      process.exitCode = 1;
    }
  }
}

process.on('exit', unmountLeftOver);
