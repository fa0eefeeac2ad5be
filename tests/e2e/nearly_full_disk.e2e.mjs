// A disk with room, but little, under a large library, in the real window.
// The data folder is a tmpfs of the journey's own (mounting needs root). With
// 3 MiB free a small label still joins a library of about 1.1 million
// characters and is there after a restart; with 1.5 MiB free the save is
// refused with what the change needs and what the disk has free, not called
// a full disk, and nothing is claimed; a backup larger than storage can ever
// hold is told as too large there, as on a disk with room.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { makeUserFolders, startApp } from './app.mjs';
import { retype } from './designerFields.mjs';
import { mountTmpfs, unmount } from './mounts.mjs';
import { waitFor } from './webdriver.mjs';

const DATA_FOLDER = 'com.zumeli.print.desktop';
const LIBRARY = 'Warehouse Library';
const MiB = 1024 * 1024;

/** A label of text elements whose stored JSON is about `characters` long. */
const largeLabel = (characters) => ({
  name: LIBRARY,
  category: 'inventory',
  size: { name: '58×40mm', width: 58, height: 40 },
  elements: Array.from({ length: Math.ceil(characters / 420) }, (_, i) => ({
    id: `bulk-${i}`,
    type: 'text',
    x: i % 50,
    y: i % 30,
    rotation: 0,
    content: `Shelf ${i} `.padEnd(300, 'x'),
    fontSize: '2',
    bold: false,
    width: 40,
    height: 5,
  })),
});

const libraryNames = (app) => app.value('return h.savedLabelsStore.getState().savedLabels.map((label) => label.name);');

/** Saves the label in the designer as a user does; gives the text the page's alert or status area showed. */
async function saveFromDesigner(app, name, expected) {
  const messages = await app.recordMessages();
  await app.clickText('Label Designer', { tag: 'aside//span' });
  await app.clickText('Save', { tag: 'button' });
  await retype(app, 'Label Name *', name);
  await app.clickText('Save Label', { tag: 'button' });
  const shown = await waitFor(async () => (await messages.shown()).find((text) => expected.test(text)), 600, 100);
  assert.ok(shown, `nothing like ${expected} showed; the messages were ${JSON.stringify(await messages.shown())}`);
  return { shown, messages };
}

describe('a disk with little room under a large library', () => {
  const folders = makeUserFolders();
  const storageFolder = path.join(folders.dataHome, DATA_FOLDER, 'localstorage');
  const freeBytes = () => {
    const disk = fs.statfsSync(folders.dataHome);
    return disk.bavail * disk.bsize;
  };
  let fillers = 0;
  /** Takes room until the disk has exactly `bytes` free (a tmpfs counts whole pages). */
  const leaveFree = (bytes) => {
    fillers += 1;
    fs.writeFileSync(path.join(folders.dataHome, `filler-${fillers}`), Buffer.alloc(freeBytes() - bytes));
    assert.equal(freeBytes(), bytes);
  };
  let app;

  before(async () => {
    mountTmpfs(folders.dataHome, 'size=16m,mode=0755');
    app = await startApp({ folders });
    const stored = await app.value(
      `h.savedLabelsStore.getState().saveLabel(arguments[0]);
       return localStorage.getItem(arguments[1]).length;`,
      [largeLabel(1_100_000), 'zumeli_saved_custom_labels'],
    );
    assert.ok(stored > 1_050_000 && stored < 1_200_000, `the library holds ${stored} characters`);
    // Seen again after a restart, so the library is on the disk and not only in the page.
    await app.stop();
    app = await startApp({ folders });
    assert.ok((await libraryNames(app)).includes(LIBRARY), 'the large library was not kept');
  });

  after(async () => {
    try {
      await app?.stop();
    } finally {
      // The stop returns once every process of the application is gone, so nothing holds the mount.
      unmount(folders.dataHome);
    }
  });

  test('with 3 MiB free a small label joins the library and is there after a restart', async () => {
    leaveFree(3 * MiB);
    await saveFromDesigner(app, 'Small Shelf Tag', /^Saved "Small Shelf Tag" to Library!$/);
    await app.stop();
    app = await startApp({ folders });
    assert.deepEqual(
      (await libraryNames(app)).filter((name) => name !== LIBRARY && name.includes('Shelf')),
      ['Small Shelf Tag'],
    );
  });

  test('with 1.5 MiB free the save says what it needs and what is free', async () => {
    leaveFree(1.5 * MiB);
    const before = await libraryNames(app);
    const refusal =
      /^The label "Too Large Tag" was not saved to the library: the change needs about (\d+\.\d) MB and the disk that holds (.+) has (\d+\.\d) MB free\. Free some space on it, then try again\.$/;
    const { shown, messages } = await saveFromDesigner(app, 'Too Large Tag', refusal);
    const [, needed, folder, free] = shown.match(refusal);
    assert.equal(folder, storageFolder);
    assert.equal(free, (Math.floor((1.5 * MiB) / 100_000) / 10).toFixed(1));
    // The library's text twice over, as the web view writes it, and less than 3 MiB: it fitted there.
    assert.ok(Number(needed) > 2.2 && Number(needed) < (3 * MiB) / 1e6, `needs ${needed} MB`);
    assert.ok(!(await messages.shown()).some((text) => text.includes('to Library!')), 'a success showed');
    assert.deepEqual(await libraryNames(app), before);
  });

  test('with 1 MiB free a backup larger than storage can ever hold is told as too large, not as short of room', async () => {
    // One label of about 5.5 million characters: more than the web view's 5 MiB of storage whatever the disk holds.
    const backup = path.join(folders.root, 'too-large-backup.json');
    fs.writeFileSync(
      backup,
      JSON.stringify({
        version: '1.0.0',
        customLabels: JSON.stringify([{ ...largeLabel(5_500_000), id: 'too-large' }]),
      }),
    );
    leaveFree(MiB);
    const before = await libraryNames(app);
    // The refused save keeps its dialog open.
    if ((await app.findAllByText('Save Label to Library', 'h2')).length > 0)
      await app.clickText('Cancel', { tag: 'button' });
    await app.clickText('Settings', { tag: 'aside//span' });
    await app.waitForText('Settings', { tag: 'h1' });
    const messages = await app.recordMessages();
    const [field] = await app.findAll('input[type="file"]');
    await app.session.request('POST', `/element/${field}/value`, { text: backup });
    const megabytes = (fs.statSync(backup).size / 1_000_000).toFixed(1);
    await messages.waitFor(
      `Nothing from the backup was restored: this backup file (${megabytes} MB) is too large to restore here: its settings and labels alone are more than storage can ever hold. Your settings and labels are unchanged.`,
    );
    const shown = await messages.shown();
    assert.ok(!shown.some((text) => text.includes('free. Free some space')), `told as short of room: ${shown}`);
    assert.ok(!shown.some((text) => text.includes('restored successfully')), 'a success showed');
    assert.deepEqual(await libraryNames(app), before);
  });
});
