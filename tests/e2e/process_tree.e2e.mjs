// A journey's end of the application waits for every process it started: the
// driver, the application and its WebKit processes, which can outlive the
// application under load. Only then is its data folder free, so a file system
// mounted on it unmounts at once. A process that outlasts the bound is killed
// and named.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { makeUserFolders } from './app.mjs';
import { mountTmpfs, unmount } from './mounts.mjs';
import { startHeld } from './processTree.mjs';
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
  const { driver } = application;
  try {
    const names = driver.running().map(({ name }) => name);
    for (const name of ['WebKitWebDriver', 'zumeli-print-de', 'WebKitWebProces', 'WebKitNetworkPr'])
      assert.ok(names.includes(name), `${name} is not among ${names}`);
    await application.session.execute('localStorage.setItem("e2e-kept", "1"); return 1;');
  } finally {
    await application.close({ keepHome: true });
  }
  assert.deepEqual(driver.running(), [], 'still running after close()');
  unmount(folders.dataHome);
});

// Each shell leaves a child that outlives it, as a WebKit process outlives its
// program: one started in the background, and one whose own parent ended at
// once, which no look at who is whose child could have caught in time.
const leavers = [
  { name: 'a child in the background', script: 'sleep 600 & exit 0', left: 'sleep 600' },
  { name: 'an orphan of an orphan', script: '(sleep 601 &); exit 0', left: 'sleep 601' },
];

for (const { name, script, left } of leavers) {
  test(`${name} left running past the bound is killed and named`, async () => {
    const shell = await startHeld('sh', ['-c', script]);
    assert.equal(await shell.exited, 0);
    // Up to a minute, as a machine busy with a build may be slow to start the child.
    const sleeper = await waitFor(() => shell.running().find(({ name }) => name === 'sleep'), 600, 100);
    assert.ok(sleeper, `the shell left no sleep; under the holder: ${JSON.stringify(shell.running())}`);
    await assert.rejects(shell.ended({ limitMs: 2_000 }), (error) => {
      assert.match(
        error.message,
        new RegExp(`still running 2 s after the end, then killed: ${sleeper.pid} \\(${left}\\)$`),
      );
      return true;
    });
    assert.deepEqual(shell.running(), []);
  });
}

test('processes that come and go while they are killed are all killed, and the stop ends', async () => {
  // Children that end by themselves as others start: one may end between a look and the kill.
  const shell = await startHeld('sh', ['-c', 'while :; do sleep 0.01 & done']);
  await assert.rejects(
    shell.ended({ limitMs: 1_000 }),
    /still running 1 s after the end, then killed: \d+ \(sh -c while/,
  );
  assert.deepEqual(shell.running(), []);
});
