// The window's right-click menu, clicked through the X server as a mouse
// would: nothing outside text fields, the editing entries inside them.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { openApplication, waitFor } from './webdriver.mjs';

let application;
let session;
let pageOrigin; // the page's top left corner on the screen

// Moves the pointer to the page's (x, y) and sends `keys` (see x_keys.c).
function xInput(x, y, ...keys) {
  execFileSync(process.env.ZUMELI_X_KEYS, [String(pageOrigin.x + x), String(pageOrigin.y + y), ...keys], {
    timeout: 10_000,
  });
}

before(async () => {
  application = await openApplication();
  ({ session } = application);
  const rect = await session.windowRect();
  const [width, height] = await session.execute('return [window.innerWidth, window.innerHeight];');
  // The menu bar sits above the page; there is no frame without a window manager.
  pageOrigin = { x: rect.x + rect.width - width, y: rect.y + rect.height - height };
  await session.execute(`
    window.e2eRightClicks = 0;
    window.addEventListener('contextmenu', () => { window.e2eRightClicks++; });
    const field = document.createElement('input');
    field.id = 'e2e-field';
    field.style = 'position:fixed;left:100px;top:100px;width:200px;z-index:99999';
    document.body.appendChild(field);
    return 1;`);
  await session.sendKeys('#e2e-field', 'label text');
});

after(() => application?.close());

const rightClicks = (count) =>
  waitFor(() => session.execute('return window.e2eRightClicks === arguments[0];', [count]), 100);
const field = () =>
  session.execute(`const f = document.getElementById('e2e-field');
  return { value: f.value, start: f.selectionStart, end: f.selectionEnd };`);

test('a right click outside text fields shows no menu; in a field it offers Undo first and Select All last', async () => {
  xInput(700, 60, 'rightclick');
  assert.ok(await rightClicks(1), 'the page saw the first right click');
  // An open menu would take the next click to close itself, and the page would never see it.
  xInput(150, 110, 'rightclick');
  assert.ok(await rightClicks(2), 'the right click in the field reached the page: no menu was open');

  // Up from no entry picks the last one.
  xInput(150, 110, 'Up', 'Return');
  const selected = await waitFor(async () => {
    const now = await field();
    return now.start === 0 && now.end === now.value.length && now;
  }, 100);
  assert.deepEqual(selected, { value: 'label text', start: 0, end: 10 });

  xInput(150, 110, 'rightclick');
  assert.ok(await rightClicks(3));
  xInput(150, 110, 'Down', 'Return');
  const undone = await waitFor(async () => (await field()).value === '', 100);
  assert.ok(undone, `Undo took the typing back: ${JSON.stringify(await field())}`);
});
