// Storage that refuses a write, in the real application: a backup larger than
// the web view can ever keep is not restored, the window says it is too large
// and never calls it done, and after a restart settings and library are as
// before; with every
// write refused (a full disk), a settings change, a duplicate in the library
// and a save from the designer each say what was not kept, show what is
// stored, and never report success.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { makeUserFolders, startApp, shotsFolder } from './app.mjs';

const SHOTS = shotsFolder('zumeli-refused-storage-shots');
const FULL = 'storage is full. Export a backup, then delete labels you no longer need or clear the print history.';
const KEPT_LABEL = 'Kept Shelf Tag';
const SUCCESS_TEXTS = ['Backup restored successfully!', 'Duplicated "', 'to Library!'];

/** A backup of 1,000 labels of 60 elements each (about 9 MB), with the density set to 3. */
function writeLargeBackup(file) {
  const elements = Array.from({ length: 60 }, (_, i) => ({
    id: `el-${i}`,
    type: 'text',
    x: i % 50,
    y: i % 30,
    rotation: 0,
    content: `Line ${i} of a label far larger than local storage keeps`,
    fontSize: '2',
    bold: false,
    width: 40,
    height: 5,
  }));
  const labels = Array.from({ length: 1000 }, (_, i) => ({
    id: `bulk-${i}`,
    name: `Bulk label ${i}`,
    category: 'inventory',
    updatedAt: '2026-09-01T08:00:00.000Z',
    size: { name: '58×40mm', width: 58, height: 40 },
    elements,
  }));
  const backup = {
    version: '1.0.0',
    exportedAt: '2026-09-01T08:00:00.000Z',
    settings: JSON.stringify({ density: 3 }, null, 2),
    customLabels: JSON.stringify(labels, null, 2),
  };
  fs.writeFileSync(file, JSON.stringify(backup, null, 2));
}

/**
 * Records, from now on, the text of every element added to the page and of
 * every text change, so a message that shows only for a while is still seen.
 */
const RECORD_SHOWN_TEXTS = `
  window.e2eShown = [];
  new MutationObserver((mutations) => {
    for (const mutation of mutations) {
      if (mutation.type === 'characterData') window.e2eShown.push(mutation.target.data);
      for (const node of mutation.addedNodes) window.e2eShown.push(node.textContent ?? '');
    }
  }).observe(document.body, { subtree: true, childList: true, characterData: true });
  return true;`;

/** Every local-storage write and removal fails as on a full disk, for this page's life. */
const REFUSE_STORAGE_WRITES = `
  const full = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
  Storage.prototype.setItem = full;
  Storage.prototype.removeItem = full;
  return true;`;

async function assertNoSuccessShown(app) {
  const shown = await app.value('return window.e2eShown;');
  for (const success of SUCCESS_TEXTS) {
    assert.ok(!shown.some((text) => text.includes(success)), `"${success}" showed for what was not kept`);
  }
}

const libraryNames = (app) => app.value('return h.savedLabelsStore.getState().savedLabels.map((l) => l.name);');
const density = (app) => app.value('return h.settingsStore.getState().density;');

async function openScreen(app, entry, heading) {
  await app.clickText(entry, { tag: 'aside//span' });
  await app.waitForText(heading, { tag: 'h1' });
}

/** Waits for the window's notice of what was not kept, and answers its text. */
async function waitForNotice(app, text) {
  await app.waitForText(text, { tag: 'div[@role="alert"]//span', attempts: 300 });
}

describe('storage that refuses a write', () => {
  const folders = makeUserFolders();
  const largeBackup = path.join(folders.root, 'large-backup.json');
  let app;
  let storedLabels;

  before(async () => {
    writeLargeBackup(largeBackup);
    app = await startApp({ folders });
    // Something of the user's own in storage, kept by a save as the designer makes it.
    await app.value(
      `h.savedLabelsStore.getState().saveLabel({ name: arguments[0], category: 'retail',
         size: h.sizePresets[0], elements: [] });
       h.settingsStore.getState().updateSettings({ density: 12 });`,
      [KEPT_LABEL],
    );
    storedLabels = await libraryNames(app);
    assert.equal(storedLabels[0], KEPT_LABEL);
  });

  after(async () => {
    await app?.stop();
  });

  test('a backup larger than storage can hold is refused as too large, and a restart shows the library and settings as before', async () => {
    await openScreen(app, 'Settings', 'Settings');
    await app.value(RECORD_SHOWN_TEXTS);
    const [fileField] = await app.findAll('input[type="file"]');
    await app.session.request('POST', `/element/${fileField}/value`, { text: largeBackup });

    const megabytes = (fs.statSync(largeBackup).size / 1_000_000).toFixed(1);
    await waitForNotice(
      app,
      `Nothing from the backup was restored: this backup file (${megabytes} MB) is too large to restore here: its settings and labels alone are more than storage can ever hold. Your settings and labels are unchanged.`,
    );
    await assertNoSuccessShown(app);
    assert.deepEqual(await libraryNames(app), storedLabels);
    assert.equal(await density(app), 12);
    await app.screenshots(SHOTS, 'backup-not-restored');

    await app.stop();
    app = undefined;
    app = await startApp({ folders });
    assert.deepEqual(await libraryNames(app), storedLabels);
    assert.equal(await density(app), 12);
  });

  test('with every write refused, no change claims to be kept and each says what was lost', async () => {
    await openScreen(app, 'Settings', 'Settings');
    await app.value(RECORD_SHOWN_TEXTS);
    await app.value(REFUSE_STORAGE_WRITES);

    // A settings change: the pill chosen before stays chosen.
    await app.clickText('80mm', { tag: 'button' });
    await waitForNotice(app, `Your settings change was not saved: ${FULL}`);
    const pressed = await app.value(
      'return [...document.querySelectorAll("button[aria-pressed=true]")].map((b) => b.textContent);',
    );
    assert.ok(pressed.includes('58mm') && !pressed.includes('80mm'), `pressed pills: ${pressed}`);

    // A duplicate in the library: no copy is listed.
    await openScreen(app, 'Templates & Library', 'Template & Label Library');
    const [duplicate] = await app.findAll(
      `article[aria-label=${JSON.stringify(KEPT_LABEL)}] button[title="Duplicate"]`,
    );
    await app.clickElement(duplicate);
    await waitForNotice(app, `The copy of "${KEPT_LABEL}" was not saved to the library: ${FULL}`);
    assert.equal((await app.findAllByText(`${KEPT_LABEL} (Copy)`)).length, 0);

    // A save from the designer: the dialog stays open with its fields.
    await app.clickText('Label Designer', { tag: 'aside//span' });
    await app.clickText('Save', { tag: 'button' });
    await app.waitForText('Save Label to Library', { tag: 'h2' });
    await app.clickText('Save Label', { tag: 'button' });
    await waitForNotice(app, `The label "Custom 58×40mm Label" was not saved to the library: ${FULL}`);
    assert.ok((await app.findAllByText('Save Label to Library', 'h2')).length > 0, 'the save dialog closed');
    await app.screenshots(SHOTS, 'save-not-kept');

    await assertNoSuccessShown(app);
    assert.deepEqual(await libraryNames(app), storedLabels);
    assert.equal(await app.value('return h.settingsStore.getState().paperWidth;'), '58mm');
  });
});
