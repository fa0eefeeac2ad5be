// What the screens need from the desktop window: keys reach the page, files
// offered for download land in the user's download folder, the file chooser
// and the page's alert and confirm dialogs are real ones.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { openApplication, waitFor } from './webdriver.mjs';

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
      ['Left', 'ArrowLeft'], ['Up', 'ArrowUp'], ['Right', 'ArrowRight'], ['Down', 'ArrowDown'],
    ];
    press(...presses.map(([key]) => key));
    const expected = presses.map(([, seen]) => seen);
    const seen = await waitFor(async () => {
      const keys = await session.execute('return window.e2eKeys;');
      return keys.length >= expected.length && keys;
    }, 30);
    assert.deepEqual(seen, expected);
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
    const pasted = await waitFor(() => session.execute('return document.getElementById("e2e-to").value;'), 30);
    assert.equal(pasted, 'label textlabel text');
    press('ctrl+z', 'Left', 'Left', 'BackSpace');
    const edited = await waitFor(async () => {
      const value = await session.execute('return document.getElementById("e2e-to").value;');
      return value !== pasted && value;
    }, 30);
    assert.equal(edited, 'label txt');  // one paste undone; the caret two back, the 'e' before it gone
  });
});
