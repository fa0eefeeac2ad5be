// Exports through the real window: a screen reports a file as saved only once
// it is whole in the download folder, and a download that leaves no file says
// which file, where and why. The download folder is a tiny file system of the
// journey's own, filled up (a tmpfs mounted here, so it needs root; without
// one the folder is made read-only for the user instead, which fails the same
// way with another cause).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { makeUserFolders, startApp } from './app.mjs';
import { mountTmpfs, unmount } from './mounts.mjs';
import { waitFor } from './webdriver.mjs';

const LIBRARY_LABEL = 'Zumeli Brand Product Tag';
const FILLER = 'filler';

/**
 * Makes `folder` refuse every file: a 1 MiB tmpfs filled to the last block,
 * or, where nothing can be mounted, a folder the (non-root) user cannot write.
 * Gives the cause the window should name, a way to make room again and
 * remove(), to call once the application is gone.
 */
function fullFolder(folder) {
  try {
    mountTmpfs(folder, 'size=1m,mode=0755');
  } catch (failure) {
    if (process.getuid() === 0) return { skip: `no tmpfs could be mounted on the download folder: ${failure.stderr}` };
    fs.chmodSync(folder, 0o555);
    console.log('# no tmpfs could be mounted: the download folder is read-only for the user instead');
    return { cause: 'Permission denied (os error 13)', makeRoom: () => fs.chmodSync(folder, 0o755), remove() {} };
  }
  try {
    fs.writeFileSync(path.join(folder, FILLER), Buffer.alloc(2 * 1024 * 1024));
  } catch (failure) {
    if (failure.code !== 'ENOSPC') throw failure;
  }
  assert.equal(fs.statfsSync(folder).bavail, 0, 'the download folder still has room');
  return {
    cause: 'No space left on device (os error 28)',
    makeRoom: () => fs.rmSync(path.join(folder, FILLER)),
    remove: () => unmount(folder),
  };
}

// Notes each text the page offers for download from now on, as it was handed to the link.
const RECORD_OFFERS = `
  window.e2eOffers = [];
  if (!window.e2eOffersNoted) {
    window.e2eOffersNoted = true;
    const create = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      window.e2eOffers.push(blob.text());
      return create.call(URL, blob);
    };
  }
  return 1;`;

// Notes each download outcome the host tells the page from now on.
const RECORD_OUTCOMES = `
  window.e2eOutcomes = [];
  if (!window.e2eOutcomesNoted) {
    window.e2eOutcomesNoted = true;
    window.addEventListener('zumeli-download', (event) => window.e2eOutcomes.push(event.detail));
  }
  return 1;`;

// Answers once the page has drawn two frames: what it did on an event before
// now has been rendered by then.
const TWO_FRAMES = `
  const done = arguments[arguments.length - 1];
  requestAnimationFrame(() => requestAnimationFrame(() => done(1)));`;

async function openScreen(app, entry, heading) {
  await app.clickElement(await app.waitForText(entry, { tag: 'aside//span' }));
  if (heading) await app.waitForText(heading, { tag: 'h1' });
}

const NO_EXPORT_MESSAGE = `return ![...document.querySelectorAll('[role=status]')].some((area) =>
  area.textContent.startsWith('Exported "'));`;

/** The first element matching `css`, once the screen shows one. */
async function first(app, css) {
  await app.waitUntil('return !!document.querySelector(arguments[0]);', [css], { what: css });
  const [id] = await app.findAll(css);
  return id;
}

// The three exports: where each starts, its file and what it says when the file is whole.
const EXPORTS = [
  {
    what: 'the backup',
    async start(app) {
      await openScreen(app, 'Settings', 'Settings');
      await app.clickElement(await app.waitForText('Export Backup', { tag: 'button' }));
    },
    fileName: () => `zumeli-print-backup-${new Date().toISOString().slice(0, 10)}.json`,
    success: 'Backup file downloaded successfully!',
  },
  {
    what: "the designer's label",
    async start(app) {
      await openScreen(app, 'Label Designer');
      await app.clickElement(await first(app, 'button[title="Export label as JSON file"]'));
    },
    fileName: () => 'label-58x40mm.json',
    success: 'Exported label JSON!',
  },
  {
    what: 'a library label',
    async start(app) {
      await openScreen(app, 'Templates & Library', 'Template & Label Library');
      await app.clickElement(await first(app, `article[aria-label="${LIBRARY_LABEL}"] button[title="Export JSON"]`));
    },
    fileName: () => 'zumeli-brand-product-tag-label.json',
    success: `Exported "${LIBRARY_LABEL}" as "zumeli-brand-product-tag-label.json"`,
  },
];

describe('downloads', () => {
  const folders = makeUserFolders();
  const downloads = folders.downloadDir;
  let folder;
  let app;

  before(async () => {
    folder = fullFolder(downloads);
    if (folder.skip) return;
    app = await startApp({ folders });
    await app.value(
      'h.designerStore.getState().setLabelSize(h.sizePresets.find((p) => p.width === 58 && p.height === 40));',
    );
  });

  after(async () => {
    try {
      await app?.stop();
    } finally {
      folder?.remove?.();
    }
  });

  test('into a full folder, each export names its file, the folder and the cause, and never says it was saved', async (t) => {
    if (folder.skip) return t.skip(folder.skip);
    const before = fs.readdirSync(downloads).sort();
    // One recorder for the whole run, from before the first click: a success
    // shown after its refusal, even once the next export has begun, is noted.
    const messages = await app.recordMessages();
    for (const entry of EXPORTS) {
      await app.session.execute(RECORD_OUTCOMES);
      await entry.start(app);
      const outcome = await app.waitUntil(
        'return window.e2eOutcomes.find((outcome) => outcome.fileName === arguments[0]);',
        [entry.fileName()],
        { attempts: 600, what: `the outcome of ${entry.what}` },
      );
      assert.equal(outcome.saved, false, `${entry.what}: the host said the file was saved`);
      await messages.waitFor(`The file "${entry.fileName()}" was not saved in ${downloads}: ${folder.cause}`);
      await app.session.executeAsync(TWO_FRAMES);
      assert.ok(!(await messages.shown()).includes(entry.success), `${entry.what}: ${entry.success} was shown`);
      const shots = process.env.ZUMELI_SHOTS_DIR;
      if (shots) await app.screenshots(shots, `not-saved-${EXPORTS.indexOf(entry) + 1}`);
    }
    const shown = await messages.shown();
    const saidSaved = EXPORTS.filter(({ success }) => shown.includes(success)).map(({ what }) => what);
    assert.deepEqual(saidSaved, [], 'a refused export was said to be saved');
    assert.deepEqual(fs.readdirSync(downloads).sort(), before, 'a failed download left a file behind');
  });

  test('with room again, each export says it was saved once the whole file is there', async (t) => {
    if (folder.skip) return t.skip(folder.skip);
    folder.makeRoom();
    for (const entry of EXPORTS) {
      await app.session.execute(RECORD_OFFERS);
      const messages = await app.recordMessages();
      await entry.start(app);
      await messages.waitFor(entry.success);
      // No waiting for the file: the message came after it.
      const saved = fs.readFileSync(path.join(downloads, entry.fileName()), 'utf8');
      const offered = await app.value('return Promise.all(window.e2eOffers);');
      assert.deepEqual(offered, [saved], `${entry.what}: the file differs from what the page offered`);
    }
  });
});

// A library label's export tells the file the host wrote, which is not always
// the name offered: a taken name is numbered, folders are dropped and a name
// longer than the folder takes is cut. A name typed with a lone surrogate is
// kept, and exported, with U+FFFD in its place.
describe('export names', () => {
  const folders = makeUserFolders();
  const downloads = folders.downloadDir;
  const longestName = Number(execFileSync('getconf', ['NAME_MAX', downloads], { encoding: 'utf8' }));
  let app;

  before(async () => {
    app = await startApp({ folders });
  });

  after(async () => {
    await app?.stop();
  });

  /** Exports the library card `name` and gives the file named in the message once it is there. */
  async function exportFromLibrary(name) {
    // The library's message pushes the cards down while it shows: an earlier
    // export's message clearing between finding the button and the click
    // would move the button from under the pointer.
    await app.waitUntil(NO_EXPORT_MESSAGE, [], { attempts: 300, what: "an earlier export's message to clear" });
    await app.session.execute(RECORD_OFFERS);
    const messages = await app.recordMessages();
    await app.clickElement(await first(app, `article[aria-label="${name}"] button[title="Export JSON"]`));
    const prefix = `Exported "${name}" as "`;
    const told = () => messages.shown().then((shown) => shown.find((text) => text.startsWith(prefix)));
    const message = await waitFor(told, 600, 100);
    assert.ok(message, `the export of ${name.slice(0, 20)} was never told; shown: ${await messages.shown()}`);
    return message.slice(prefix.length, -1);
  }

  test('a name typed with a lone surrogate is stored and exported with U+FFFD', async () => {
    await openScreen(app, 'Label Designer');
    await app.clickText('Save', { tag: 'button' });
    // WebDriver's typing drops a lone surrogate; the page's own editing
    // command puts it in place of the suggested name, as a paste does.
    await app.waitForText('Save Label to Library', { tag: 'h2' });
    await app.value(
      `const field = [...document.querySelectorAll('label')].find((label) => label.textContent === 'Label Name *').control;
       field.select();
       document.execCommand('insertText', false, 'Name' + String.fromCharCode(0xd800) + 'X');`,
    );
    if (process.env.ZUMELI_SHOTS_DIR) await app.screenshots(process.env.ZUMELI_SHOTS_DIR, 'save-lone-surrogate');
    const saved = await app.recordMessages();
    await app.clickText('Save Label', { tag: 'button' });
    await saved.waitFor('Saved "Name\uFFFDX" to Library!');
    const stored = await app.value('return localStorage.getItem("zumeli_saved_custom_labels");');
    assert.equal(JSON.parse(stored)[0].name, 'Name\uFFFDX');
    assert.doesNotMatch(stored, /\\ud[89a-f]/i, 'the stored library holds an escaped surrogate');

    await openScreen(app, 'Templates & Library', 'Template & Label Library');
    const written = await exportFromLibrary('Name\uFFFDX');
    assert.equal(written, 'name\uFFFDx-label.json');
    const text = fs.readFileSync(path.join(downloads, written), 'utf8');
    assert.equal(JSON.parse(text).name, 'Name\uFFFDX');
    assert.doesNotMatch(text, /\\ud[89a-f]/i, 'the exported file holds an escaped surrogate');
  });

  test('each export says the name of the file written: numbered when taken, without folders, cut to fit', async () => {
    // Two bytes a character: a name of 200 is 400 bytes, more than a folder takes.
    const long = '\u00DC'.repeat(200);
    const fitting = (number) => {
      const ending = `-label${number}.json`;
      return '\u00FC'.repeat(Math.floor((longestName - Buffer.byteLength(ending)) / 2)) + ending;
    };
    await app.value(
      `const labels = h.savedLabelsStore.getState();
       for (const name of arguments[0]) labels.saveLabel({ name, category: 'other', size: h.sizePresets[0], elements: [] });`,
      [['Same', '../../x', long]],
    );
    await openScreen(app, 'Templates & Library', 'Template & Label Library');
    const cases = [
      ['Same', 'same-label.json'],
      ['Same', 'same-label (1).json'],
      ['../../x', 'x-label.json'],
      [long, fitting('')],
      [long, fitting(' (1)')],
    ];
    for (const [name, fileName] of cases) {
      assert.equal(await exportFromLibrary(name), fileName, `the export of ${name.slice(0, 20)}`);
      const shots = process.env.ZUMELI_SHOTS_DIR;
      if (shots && name === long)
        await app.screenshots(shots, `exported-long-name${fileName.includes('(1)') ? '-1' : ''}`);
      const offered = await app.value('return Promise.all(window.e2eOffers);');
      assert.deepEqual([fs.readFileSync(path.join(downloads, fileName), 'utf8')], offered, fileName);
    }
    assert.ok(fitting('').length < long.length && Buffer.byteLength(fitting(' (1)')) <= longestName);
  });
});
