// What the screens need from the desktop window: keys reach the page, files
// offered for download land in the user's download folder, the file chooser
// and the page's alert and confirm dialogs are real ones.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { openApplication, waitFor, waitForEqual } from './webdriver.mjs';

// Keys go through the X server, as from a keyboard: WebDriver's own key
// actions reach the page past the window's accelerators. The pointer rests on
// the window (centred on the screen), so the window has the focus.
function press(...keys) {
  execFileSync(process.env.ZUMELI_X_KEYS, ['640', '512', ...keys], { timeout: 10_000 });
}

let application;
let session;

before(async () => {
  // The download folder is the test's: XDG user dirs under a home of its own.
  application = await openApplication((home) => {
    fs.mkdirSync(path.join(home, 'config'), { recursive: true });
    fs.writeFileSync(path.join(home, 'config', 'user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="$HOME/Downloads"\n');
    return { HOME: home, XDG_CONFIG_HOME: path.join(home, 'config') };
  });
  ({ session } = application);
});

after(() => application?.close());

describe('keys', () => {
  test('the designer keys reach the page instead of the menu', async () => {
    await session.execute(`
      window.e2eKeys = [];
      document.activeElement?.blur();
      window.addEventListener('keydown', (event) => {
        if (event.key === 'Control' || event.key === 'Shift') return;
        window.e2eKeys.push((event.ctrlKey ? 'Ctrl+' : '') + (event.shiftKey ? 'Shift+' : '') + event.key);
      });
      return 1;`);
    const presses = [
      ['ctrl+z', 'Ctrl+z'],
      ['ctrl+y', 'Ctrl+y'],
      ['ctrl+shift+z', 'Ctrl+Shift+Z'],
      ['ctrl+d', 'Ctrl+d'],
      ['Delete', 'Delete'],
      ['BackSpace', 'Backspace'],
      ['Left', 'ArrowLeft'],
      ['Up', 'ArrowUp'],
      ['Right', 'ArrowRight'],
      ['Down', 'ArrowDown'],
    ];
    press(...presses.map(([key]) => key));
    const expected = presses.map(([, seen]) => seen);
    assert.deepEqual(await waitForEqual(() => session.execute('return window.e2eKeys;'), expected), expected);
  });

  test('text fields keep their editing keys: select all, copy, paste, undo, backspace, arrows', async () => {
    await session.execute(`
      for (const id of ['e2e-from', 'e2e-to']) {
        const field = document.createElement('input');
        field.id = id;
        field.style = 'position:fixed;left:0;z-index:99999;top:' + (id === 'e2e-from' ? 0 : 40) + 'px';
        document.body.appendChild(field);
      }
      return 1;`);
    await session.sendKeys('#e2e-from', 'label text');
    await session.click('#e2e-from');
    press('ctrl+a', 'ctrl+c');
    await session.click('#e2e-to');
    press('ctrl+v', 'ctrl+v');
    // Each key changes the field on its own, so the waits name the value they expect.
    const target = () => session.execute('return document.getElementById("e2e-to").value;');
    assert.equal(await waitForEqual(target, 'label textlabel text'), 'label textlabel text');
    press('ctrl+z', 'Left', 'Left', 'BackSpace');
    // one paste undone; the caret two back, the 'e' before it gone
    assert.equal(await waitForEqual(target, 'label txt'), 'label txt');
  });
});

describe('downloads', () => {
  test('land in the download folder under the offered name, never over an existing file', async () => {
    const downloads = path.join(application.home, 'Downloads');
    fs.mkdirSync(downloads, { recursive: true });
    fs.writeFileSync(path.join(downloads, 'label-58x40mm.json'), 'kept');
    const offer = (text) =>
      session.execute(
        `
      const link = document.createElement('a');
      link.download = 'label-58x40mm.json';
      link.href = URL.createObjectURL(new Blob([arguments[0]], { type: 'application/json' }));
      document.body.appendChild(link);
      link.click();
      link.remove();
      return 1;`,
        [text],
      );
    const expected = { 'label-58x40mm.json': 'kept' };
    for (const [index, text] of ['{\n  "first": 1\n}', '{\n  "second": 2\n}'].entries()) {
      await offer(text);
      const name = `label-58x40mm (${index + 1}).json`;
      expected[name] = text;
      await waitFor(
        () => fs.existsSync(path.join(downloads, name)) && fs.readFileSync(path.join(downloads, name), 'utf8') === text,
      );
    }
    const saved = Object.fromEntries(
      fs
        .readdirSync(downloads)
        .sort()
        .map((name) => [name, fs.readFileSync(path.join(downloads, name), 'utf8')]),
    );
    assert.deepEqual(saved, expected);
    assert.match(await session.url(), /^zumeli:\/\/localhost\//);
  });
});

describe('dialogs and files', () => {
  test('alert and confirm show dialogs that answer the page', async () => {
    const cases = [
      { script: 'confirm("Delete this label?")', answer: 'accept', result: true },
      { script: 'confirm("Delete this label?")', answer: 'dismiss', result: false },
      { script: 'alert("Label saved")', answer: 'accept', result: null },
    ];
    for (const c of cases) {
      await session.execute(`window.e2eDialog = 'open';
        setTimeout(() => { window.e2eDialog = ${c.script} ?? null; });
        return 1;`);
      const text = await waitFor(() => session.alertText().catch(() => false));
      assert.equal(text, c.script.match(/"(.*)"/)[1]);
      await (c.answer === 'accept' ? session.acceptAlert() : session.dismissAlert());
      assert.equal(
        await waitFor(async () => {
          const result = await session.execute('return window.e2eDialog;');
          return result !== 'open' && { result };
        }).then((settled) => settled.result),
        c.result,
        c.script + ' ' + c.answer,
      );
    }
  });

  test('a hidden .json file field takes the chosen file', async () => {
    const file = path.join(application.home, 'label-58x40mm.json');
    fs.writeFileSync(file, '{\n  "name": "Shelf"\n}');
    await session.execute(`
      const field = document.createElement('input');
      field.type = 'file';
      field.accept = '.json';
      field.id = 'e2e-file';
      field.style.display = 'none';
      field.addEventListener('change', () => field.files[0].text().then((text) => { window.e2eFile = field.files[0].name + ':' + text; }));
      document.body.appendChild(field);
      return 1;`);
    await session.sendKeys('#e2e-file', file);
    assert.equal(
      await waitFor(() => session.execute('return window.e2eFile;')),
      'label-58x40mm.json:{\n  "name": "Shelf"\n}',
    );
  });
});
