// A journey's end of the application waits for every process it started: the
// driver, the application and its WebKit processes, which can outlive the
// application under load. Only then is its data folder free, so a file system
// mounted on it unmounts at once. A process that outlasts the bound is killed
// and named.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { makeUserFolders } from './app.mjs';
import { mountTmpfs, unmount } from './mounts.mjs';
import { followProcessTree } from './processTree.mjs';
import { openApplication, waitFor } from './webdriver.mjs';

/**
 * User folders whose data folder is a tmpfs of the journey's own. Mounting
 * needs root; without it the folder stays on the disk, the unmounts are left
 * out and only the processes are checked.
 */
function foldersOnTmpfs() {
  const folders = makeUserFolders();
  if (process.getuid() === 0) mountTmpfs(folders.dataHome, 'size=4m,mode=0755');
  else console.log('# not root: no tmpfs is mounted, and only the processes are checked');
  return folders;
}

test('closing the application leaves none of its processes, and its data folder unmounts at once', async () => {
  const folders = foldersOnTmpfs();
  const application = await openApplication(() => ({ XDG_DATA_HOME: folders.dataHome }), folders.home);
  let tree;
  try {
    tree = followProcessTree(application.driver);
    const names = tree.running().map(({ name }) => name);
    for (const name of ['WebKitWebDriver', 'zumeli-print-de', 'WebKitWebProces', 'WebKitNetworkPr'])
      assert.ok(names.includes(name), `${name} is not among ${names}`);
    await application.session.execute('localStorage.setItem("e2e-kept", "1"); return 1;');
  } finally {
    await application.close({ keepHome: true });
  }
  assert.deepEqual(tree.running(), [], 'still running after close()');
  unmount(folders.dataHome);
});

test('a process left running past the bound is killed and named', async () => {
  // The shell's child lives on after the shell is killed, as a WebKit process outlives its program.
  const shell = spawn('sh', ['-c', 'sleep 600 & wait'], { stdio: 'ignore', detached: true });
  const started = new Promise((resolve) => shell.once('spawn', () => resolve(null)).once('error', resolve));
  try {
    assert.equal(await started, null, 'the shell could not be started');
    const tree = followProcessTree(shell);
    // Up to a minute, as a machine busy with a build may be slow to start the child.
    const sleeper = await waitFor(() => tree.running().find(({ name }) => name === 'sleep'), 600, 100);
    assert.ok(sleeper, `the shell started no child; followed: ${JSON.stringify(tree.running())}`);
    shell.kill('SIGKILL');
    await assert.rejects(tree.ended({ limitMs: 2_000 }), (error) => {
      assert.match(
        error.message,
        new RegExp(`still running 2 s after the end, then killed: ${sleeper.pid} \\(sleep 600\\)$`),
      );
      return true;
    });
    assert.deepEqual(tree.running(), []);
  } finally {
    // A failed step must not leave the shell (and its child) to hold the run for ten minutes.
    // The shell has a process group of its own, which its child shares.
    try {
      process.kill(-shell.pid, 'SIGKILL');
    } catch {
      // Already gone.
    }
  }
});
