// Middle and modified clicks through the X server, as a mouse and keyboard
// make them: on the application's own links they move the window in place (a
// browser would open a new tab, and the window would load the whole page
// again, losing the label being designed); external links still go to the
// desktop's opener.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { makeUserFolders, startApp } from './app.mjs';
import { recordingOpener, waitFor } from './webdriver.mjs';

const CLICKS = [
  ['a middle click', 'middleclick'],
  ['a Ctrl+click', 'ctrl+click'],
  ['a Shift+click', 'shift+click'],
];

describe('middle and modified clicks on links', () => {
  let app;
  let opener;
  let pageOrigin; // the page's top left corner on the screen

  // Clicks the middle of the element `selector` names, through the X server.
  async function xClick(selector, click) {
    const centre = await app.session.execute(
      `const box = document.querySelector(arguments[0]).getBoundingClientRect();
       return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };`,
      [selector],
    );
    execFileSync(process.env.ZUMELI_X_KEYS, [String(pageOrigin.x + centre.x), String(pageOrigin.y + centre.y), click], {
      timeout: 10_000,
    });
  }

  const samePage = () => app.session.execute('return window.e2eSamePage === true;');
  const labelElements = () => app.value('return JSON.stringify(h.designerStore.getState().elements);');

  before(async () => {
    const folders = makeUserFolders();
    opener = recordingOpener(folders.root);
    app = await startApp({ folders, environment: { PATH: opener.path } });
    const rect = await app.session.windowRect();
    const [width, height] = await app.session.execute('return [window.innerWidth, window.innerHeight];');
    // The menu bar sits above the page; there is no frame without a window manager.
    pageOrigin = { x: rect.x + rect.width - width, y: rect.y + rect.height - height };
  });

  after(() => app?.stop());

  test('on "Print History" open the history in place, and the designed label stays', async () => {
    await app.value(
      `const d = h.designerStore.getState();
       d.loadTemplate(h.templates[0]);
       d.addElement({
         type: 'text', x: 2, y: 2, rotation: 0, content: 'Kept through the click', fontSize: '2', bold: false, width: 30, height: 5,
       });
       window.e2eSamePage = true;`,
    );
    const designed = await labelElements();
    assert.match(designed, /Kept through the click/);

    for (const [name, click] of CLICKS) {
      await app.value("await h.router.navigate({ to: '/designer' });");
      await app.waitUntil("return location.pathname === '/designer' && !!document.querySelector('canvas');", [], {
        what: `the designer before ${name}`,
      });
      await xClick('nav a[href="/history"]', click);
      await app.waitUntil(
        `return location.pathname === '/history' &&
           document.querySelector('main h1')?.textContent === 'Print History & Queue';`,
        [],
        { attempts: 200, what: `the history screen after ${name}` },
      );
      assert.equal(await samePage(), true, `${name} loaded the page again`);
      assert.equal(await labelElements(), designed, name);
      const active = await app.session.execute("return document.querySelector('nav a[data-active]').textContent;");
      assert.equal(active.replace(/\d+$/, ''), 'Print History', name);
    }
  });

  test('on an own link the page leaves alone, load nothing in the window', async () => {
    await app.session.execute(`
      window.e2eSamePage = true;
      const link = document.createElement('a');
      link.id = 'e2e-own-link';
      link.href = '/printers';
      link.textContent = 'printers';
      link.style = 'position:fixed;left:600px;top:300px;font-size:40px;z-index:99999';
      document.body.appendChild(link);
      return 1;`);
    const refusals = () => app.errors().split('refused: zumeli://localhost/printers\n').length - 1;
    const earlier = refusals();
    for (const [index, [name, click]] of CLICKS.entries()) {
      const expected = earlier + index + 1;
      await xClick('#e2e-own-link', click);
      assert.ok(await waitFor(() => refusals() === expected, 200), `the window refused ${name}`);
      assert.equal(await samePage(), true, `${name} loaded the page again`);
      assert.equal(await app.pathname(), '/history', name);
    }
    await app.session.execute("document.getElementById('e2e-own-link').remove(); return 1;");
  });

  test('on the web-site link reach the desktop opener, and the page stays', async () => {
    const address = await app.session.execute(
      "window.e2eSamePage = true; return document.querySelector('aside a[target=_blank]').href;",
    );
    for (const [index, [name, click]] of CLICKS.entries()) {
      const expected = index + 1;
      await xClick('aside a[target=_blank]', click);
      assert.ok(await waitFor(() => opener.opened().length === expected, 200), `${name} reached the opener`);
      assert.equal(await samePage(), true, `${name} loaded the page again`);
    }
    assert.deepEqual(
      opener.opened(),
      CLICKS.map(() => address),
    );
    assert.equal(await app.pathname(), '/history');
    assert.deepEqual(await app.session.windowHandles().then((handles) => handles.length), 1);
  });
});
