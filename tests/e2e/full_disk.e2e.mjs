// A disk that fills while the application runs, in the real window. The data
// folder is a small file system of the journey's own (a tmpfs mounted here,
// so it needs root; without one the data folder is made read-only for the
// user instead). Choosing a paper width, saving a label to the library and
// printing each say what was not kept and claim nothing, and once there is
// room again a restart shows everything stored before. A start on a full or
// read-only data folder says so in a window of its own and ends with a
// failure status. The journey also prints what asking the disk costs.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { makeUserFolders, shotsFolder, startApp, startLoopbackPrinter } from './app.mjs';
import { openEmptyDesigner, openPrintDialog, pressPrintNow, retype } from './designerFields.mjs';
import { mountTmpfs, unmount } from './mounts.mjs';
import { startAlone } from './processes.mjs';
import { waitFor } from './webdriver.mjs';

const SHOTS = shotsFolder('zumeli-full-disk-shots');
const DATA_FOLDER = 'com.zumeli.print.desktop';
const KEPT_LABEL = 'Kept Shelf Tag';
const NEW_LABEL = 'Disk Full Label';
const FILLER = 'filler';
const PRINTER = 'Loopback Bench';
const SUCCESS_TEXT = `Saved "${NEW_LABEL}" to Library!`;
const WRITABLE = 'make the folder writable';

/**
 * Puts `folder` on a file system of its own with `size` room (a tmpfs; mounting
 * needs root), or leaves it on the disk where nothing can be mounted. `fill()`
 * makes it take nothing more: the tmpfs filled to its last block, or else the
 * folder, its data folder and their storage made read-only for the user.
 * `refusal` is what the window says of a change once it is filled, and
 * `startRefusal` what a start says of the data folder.
 */
function smallFileSystem(folder, { size = '4m', readOnly = false } = {}) {
  let own = true;
  try {
    const options = `size=${size},mode=0755${readOnly ? ',ro' : ''}`;
    mountTmpfs(folder, options);
  } catch (failure) {
    if (process.getuid() === 0) throw new Error(`no tmpfs could be mounted on ${folder}: ${failure.stderr}`);
    own = false;
    console.log(`# no tmpfs could be mounted: ${folder} is made read-only for the user instead`);
  }
  const dataFolder = path.join(folder, DATA_FOLDER);
  const ownFolders = () => [folder, dataFolder, path.join(dataFolder, 'localstorage')].filter((f) => fs.existsSync(f));
  const filled = {
    fill() {
      if (!own) {
        for (const each of ownFolders()) fs.chmodSync(each, 0o555);
        return;
      }
      try {
        fs.writeFileSync(path.join(folder, FILLER), Buffer.alloc(64 * 1024 * 1024));
      } catch (failure) {
        if (failure.code !== 'ENOSPC') throw failure;
      }
      assert.equal(fs.statfsSync(folder).bavail, 0, `${folder} still has room`);
    },
    makeRoom() {
      if (own) fs.rmSync(path.join(folder, FILLER), { force: true });
      else for (const each of ownFolders()) fs.chmodSync(each, 0o755);
    },
    refusal: (storageFolder) =>
      own
        ? `the disk is full. Free some space on the disk that holds ${storageFolder}, then try again.`
        : `the folder ${storageFolder} cannot be written: Permission denied (os error 13). Make it writable, then try again.`,
    /** A start on the data folder, made before (`existing`) or not. */
    startRefusal({ existing }) {
      let cause = 'written: No space left on device (os error 28)';
      let advice = 'free some space on its disk';
      if (!own) [cause, advice] = [`${existing ? 'written' : 'made'}: Permission denied (os error 13)`, WRITABLE];
      else if (readOnly) [cause, advice] = ['made: Read-only file system (os error 30)', WRITABLE];
      return (
        `the data folder ${dataFolder} cannot be ${cause}. Labels, settings and print history are kept there: ` +
        `${advice}, then start again`
      );
    },
    /** Call once the application is gone: a process still in the folder keeps it mounted, and this throws. */
    remove() {
      filled.makeRoom();
      unmount(folder);
    },
  };
  if (readOnly && !own) filled.fill();
  return filled;
}

/** The top-level windows of the X server titled `title`: id, geometry and the owner's process id. */
function windowsTitled(title) {
  const tree = execFileSync('xwininfo', ['-root', '-children'], { encoding: 'utf8' });
  return tree
    .split('\n')
    .filter((line) => line.includes(`"${title}"`))
    .map((line) => {
      const [, id] = line.match(/(0x[0-9a-f]+)/);
      const [, width, height, x, y] = line.match(/(\d+)x(\d+)\+(-?\d+)\+(-?\d+)/);
      const properties = execFileSync('xprop', ['-id', id, '_NET_WM_PID', '_NET_WM_WINDOW_TYPE'], {
        encoding: 'utf8',
      });
      const pid = Number(properties.match(/_NET_WM_PID\(CARDINAL\) = (\d+)/)?.[1]);
      const dialog = properties.includes('_NET_WM_WINDOW_TYPE_DIALOG');
      return { id, pid, dialog, x: Number(x), y: Number(y), width: Number(width), height: Number(height) };
    });
}

/**
 * Starts the application by itself on `folders`, waits for the window that
 * says why it cannot start, closes it as a user does (Escape) and gives the
 * exit status with what it wrote on standard error once it and every process
 * it started are gone.
 */
async function refusedStart(folders) {
  const app = await startAlone(
    {
      HOME: folders.home,
      XDG_DATA_HOME: folders.dataHome,
      XDG_CONFIG_HOME: folders.configHome,
      XDG_CACHE_HOME: path.join(folders.home, '.cache'),
    },
    process.env.ZUMELI_E2E_APP,
  );
  let ended = false;
  app.exited.then(() => {
    ended = true;
  });
  try {
    // A loaded machine may take most of a minute to show it.
    const window = await waitFor(() => windowsTitled('Zumeli Print').find((w) => w.pid === app.pid), 600, 100);
    assert.ok(window, `no window told why the start failed; standard error: ${app.errors()}`);
    assert.ok(window.dialog, 'the window is no message dialog');
    // A key that comes before the dialog takes the focus is lost, so it is pressed again, bounded. Each
    // press gives the dialog the keyboard, as a window manager would, at where it is now: a dialog
    // found just as it was made may still be resized and moved before it shows.
    let shown = window;
    for (let press = 0; press < 30; press += 1) {
      shown = windowsTitled('Zumeli Print').find((w) => w.id === window.id) ?? shown;
      const centre = [shown.x + Math.floor(shown.width / 2), shown.y + Math.floor(shown.height / 2)];
      try {
        execFileSync(process.env.ZUMELI_X_KEYS, ['--focus', shown.id, ...centre.map(String), 'Escape'], {
          timeout: 10_000,
          stdio: ['ignore', 'ignore', 'pipe'],
        });
      } catch (refusal) {
        // Not shown yet (or already gone): the next round looks again.
        if (refusal.status !== 3) throw refusal;
      }
      const status = await Promise.race([app.exited, new Promise((resolve) => setTimeout(() => resolve(null), 3_000))]);
      if (status !== null) return { status, errors: app.errors() };
    }
    const { x, y, width, height } = shown;
    const still = windowsTitled('Zumeli Print').some((w) => w.id === window.id) ? 'still shown' : 'gone';
    return {
      status: `still running after Escape on its window at ${width}x${height}+${x}+${y}, ${still}`,
      errors: app.errors(),
    };
  } finally {
    if (ended) await app.ended();
    else await app.kill();
  }
}

/** Everything the stores show of what is kept. */
const storedState = (app) =>
  app.value(`
    const { density, paperWidth } = h.settingsStore.getState();
    return {
      density,
      paperWidth,
      labels: h.savedLabelsStore.getState().savedLabels.map((label) => label.name),
      jobs: h.jobHistoryStore.getState().jobs.map((job) => job.id),
      printer: h.printerStore.getState().connectedDevice?.name ?? null,
    };`);

async function openScreen(app, entry, heading) {
  await app.clickText(entry, { tag: 'aside//span' });
  await app.waitForText(heading, { tag: 'h1' });
}

const waitForNotice = (app, text) => app.waitForText(text, { tag: 'div[@role="alert"]//span', attempts: 300 });

describe('a disk that fills while the application runs', () => {
  const folders = makeUserFolders();
  const disk = smallFileSystem(folders.dataHome);
  const storageFolder = path.join(folders.dataHome, DATA_FOLDER, 'localstorage');
  let printer;
  let app;
  let stored;

  before(async () => {
    printer = await startLoopbackPrinter();
    app = await startApp({ folders });
    // What the user kept while there was room: a printer, a setting, a label and a print.
    await openEmptyDesigner(app, printer.port, PRINTER);
    await app.value(
      `h.settingsStore.getState().updateSettings({ density: 12 });
       h.savedLabelsStore.getState().saveLabel({ name: arguments[0], category: 'retail',
         size: h.sizePresets[0], elements: [] });
       await h.printerStore.getState().printDocument({ size: h.sizePresets[0], elements: [] }, { copies: 1 });`,
      [KEPT_LABEL],
    );
    assert.ok(await printer.waitForJobs(1), 'the first print never arrived');
    // Seen again after a restart, so it is on the disk and not only in the page.
    const kept = await storedState(app);
    await app.stop();
    app = await startApp({ folders });
    stored = await storedState(app);
    assert.deepEqual(stored, kept);
    assert.equal(stored.labels[0], KEPT_LABEL);
    assert.equal(stored.jobs.length, 3, 'the print and the two demo entries');
  });

  after(async () => {
    try {
      await app?.stop();
      await printer?.close();
    } finally {
      disk.remove();
    }
  });

  test('a settings change, a save to the library and a print tell what was not kept', async () => {
    disk.fill();
    const refusal = disk.refusal(storageFolder);
    const messages = await app.recordMessages();

    await openScreen(app, 'Settings', 'Settings');
    await app.clickText('80mm', { tag: 'button' });
    await waitForNotice(app, `Your settings change was not saved: ${refusal}`);
    const pressed = await app.value(
      'return [...document.querySelectorAll("button[aria-pressed=true]")].map((b) => b.textContent);',
    );
    assert.ok(pressed.includes('58mm') && !pressed.includes('80mm'), `pressed pills: ${pressed}`);
    await app.screenshots(SHOTS, 'settings-not-kept');

    await app.clickText('Label Designer', { tag: 'aside//span' });
    await app.clickText('Save', { tag: 'button' });
    await retype(app, 'Label Name *', NEW_LABEL);
    await app.clickText('Save Label', { tag: 'button' });
    await waitForNotice(app, `The label "${NEW_LABEL}" was not saved to the library: ${refusal}`);
    assert.ok((await app.findAllByText('Save Label to Library', 'h2')).length > 0, 'the save dialog closed');
    await app.clickText('Cancel', { tag: 'button' });

    // The label reaches the printer; only its history entry is not kept.
    await openPrintDialog(app);
    await pressPrintNow(app, 'Label printed successfully! (1 copies)');
    assert.ok(await printer.waitForJobs(2), 'the second print never arrived');
    const title = await app.value('return h.designerStore.getState().labelSize.name;');
    await waitForNotice(app, `The print of "${title}" was not added to the print history: ${refusal}`);
    await app.screenshots(SHOTS, 'print-not-kept');

    assert.ok(!(await messages.shown()).some((text) => text.includes(SUCCESS_TEXT)), `"${SUCCESS_TEXT}" showed`);
    assert.deepEqual(await storedState(app), stored);
  });

  test('a start on the full disk says so, and with room again everything kept before is there', async () => {
    await app.stop();
    app = undefined;
    const { status, errors } = await refusedStart(folders);
    assert.equal(status, 1);
    assert.ok(errors.includes(disk.startRefusal({ existing: true })), errors);

    disk.makeRoom();
    app = await startApp({ folders });
    assert.deepEqual(await storedState(app), stored);
  });
});

describe('a start on a data folder that takes nothing', () => {
  for (const [what, readOnly] of [
    ['full', false],
    ['read-only', true],
  ]) {
    test(`a ${what} one is told in a window, and the start fails`, async () => {
      const folders = makeUserFolders();
      const disk = smallFileSystem(folders.dataHome, { size: '256k', readOnly });
      try {
        if (!readOnly) disk.fill();
        const { status, errors } = await refusedStart(folders);
        assert.equal(status, 1);
        assert.ok(errors.includes(disk.startRefusal({ existing: false })), errors);
      } finally {
        disk.remove();
      }
    });
  }
});

describe('a start on a data folder the web view keeps nothing in', () => {
  const keptThere = '. Labels, settings and print history are kept there: ';
  const linkAdvice = `${keptThere}make the link point to a folder, or remove it, then start again`;
  const fileAdvice = `${keptThere}move the file elsewhere, or remove it, then start again`;
  const storageFile = (dataFolder) => path.join(dataFolder, 'localstorage', 'zumeli_localhost_0.localstorage');
  for (const [what, arrange, refusal] of [
    [
      'a storage folder that is a plain file',
      (dataFolder) => {
        fs.mkdirSync(dataFolder, { recursive: true });
        fs.writeFileSync(path.join(dataFolder, 'localstorage'), '{}');
      },
      (dataFolder) =>
        `the storage folder ${path.join(dataFolder, 'localstorage')} is a file, not a folder${fileAdvice}`,
    ],
    [
      'a data folder that is a plain file',
      (dataFolder) => fs.writeFileSync(dataFolder, '{}'),
      (dataFolder) => `the data folder ${dataFolder} is a file, not a folder${fileAdvice}`,
    ],
    [
      'a data folder that is a link to a missing place',
      (dataFolder) => fs.symlinkSync(`${dataFolder}-gone`, dataFolder),
      (dataFolder) =>
        `the data folder ${dataFolder} is a link to ${dataFolder}-gone, which does not exist${linkAdvice}`,
    ],
    [
      'a data folder that is the first of a chain of links to a missing place',
      (dataFolder) => {
        fs.symlinkSync(`${dataFolder}-hop2`, dataFolder);
        fs.symlinkSync(`${dataFolder}-hop3`, `${dataFolder}-hop2`);
        fs.symlinkSync(`${dataFolder}-missing`, `${dataFolder}-hop3`);
      },
      (dataFolder) =>
        `the data folder ${dataFolder} is a link to ${dataFolder}-hop2 that leads on to ${dataFolder}-missing, ` +
        `which does not exist${linkAdvice}`,
    ],
    [
      'a data folder that is a link in a loop of links',
      (dataFolder) => {
        fs.symlinkSync(`${dataFolder}-other`, dataFolder);
        fs.symlinkSync(dataFolder, `${dataFolder}-other`);
      },
      (dataFolder) =>
        `the data folder ${dataFolder} is a link in a loop of links, which leads to no folder${linkAdvice}`,
    ],
    [
      'a folder where the web view keeps its storage file',
      (dataFolder) => fs.mkdirSync(storageFile(dataFolder), { recursive: true }),
      (dataFolder) =>
        `the storage file ${storageFile(dataFolder)} cannot be written: Is a directory (os error 21)${keptThere}` +
        'move the folder that stands in its place elsewhere, or remove it, then start again',
    ],
  ]) {
    test(`${what} is named in a window, and the start fails`, async () => {
      const folders = makeUserFolders();
      const dataFolder = path.join(folders.dataHome, DATA_FOLDER);
      arrange(dataFolder);
      const { status, errors } = await refusedStart(folders);
      assert.equal(status, 1);
      assert.ok(errors.includes(refusal(dataFolder)), errors);
    });
  }
});

// What asking the disk adds to every kept change, through the real window with
// the data folder on the machine's own disk: a figure, not a limit.
test('asking the disk before a change is kept takes', async () => {
  const app = await startApp();
  try {
    const [small, large] = await app.value(`
      const median = (characters) => {
        const times = [];
        for (let i = 0; i < 21; i += 1) {
          const start = performance.now();
          window.__ZUMELI__.storageRoom(characters);
          times.push(performance.now() - start);
        }
        return times.sort((a, b) => a - b)[10];
      };
      return [median(400), median(1_000_000)];`);
    console.log(`asking the disk: ${small} ms for 400 characters, ${large} ms for 1,000,000 (medians of 21)`);
  } finally {
    await app.stop();
  }
});
