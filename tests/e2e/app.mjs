// Journeys through the whole application: starts the full-application test
// build (its page mounts the product and hands the stores to scripts as
// window.zumeliHarness) under WebKitWebDriver with its own data, home and
// download folders, and gives small helpers over the session.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { unmountLeftOver } from './mounts.mjs';
import { ELEMENT_KEY, openSession, waitFor } from './webdriver.mjs';

const SHOWN = 'document.readyState === "complete" && !!window.zumeliHarness && !!document.querySelector("#root main")';
const READY = `return ${SHOWN};`;

// The page's animations that come to an end; endless ones (a spinner) never settle and are left out.
const FINITE_ANIMATIONS = `document.getAnimations()
  .filter((animation) => Number.isFinite(animation.effect?.getComputedTiming().endTime))`;

// True once no finite animation runs: a dialog still rising moves its buttons
// between the driver's hit test and its click, so the click could land on the
// backdrop and dismiss it.
const SETTLED = `return ${FINITE_ANIMATIONS}.every((animation) => animation.playState !== 'running');`;

/** The window sizes every screen is looked at in. */
const SCREEN_SIZES = [
  [1200, 800],
  [960, 640],
];

/** Where a journey's screenshots go: ZUMELI_SHOTS_DIR when set, else a folder `name` in the temporary folder. */
export const shotsFolder = (name) => process.env.ZUMELI_SHOTS_DIR ?? path.join(process.env.TMPDIR ?? '/tmp', name);

// Installs a recorder of the texts the page's status and alert areas show and
// gives its key in window.e2eMessages. What the areas already show is taken as
// seen, so only what comes after counts. The observer's callback runs before
// the page paints again, so even a message gone within a frame is noted.
const RECORD_MESSAGES = `
  const fold = (node) => node.textContent.replace(/\\s+/g, ' ').trim();
  const areas = '[role=status], [role=alert]';
  window.e2eMessages ??= [];
  const notes = [];
  const key = window.e2eMessages.push(notes) - 1;
  const last = new WeakMap();
  const look = (record) => {
    for (const area of document.querySelectorAll(areas)) {
      const text = fold(area);
      if (last.get(area) === text) continue;
      last.set(area, text);
      if (!record) continue;
      for (const part of [area, ...area.querySelectorAll('*')]) {
        const partText = fold(part);
        if (partText && !notes.includes(partText)) notes.push(partText);
      }
    }
  };
  look(false);
  new MutationObserver(() => look(true)).observe(document.documentElement, { subtree: true, childList: true, characterData: true });
  return key;`;

// A text as an XPath literal (texts with both quote kinds are split with concat).
function xpathLiteral(text) {
  if (!text.includes("'")) return `'${text}'`;
  if (!text.includes('"')) return `"${text}"`;
  return `concat('${text.split("'").join(`', "'", '`)}')`;
}

// The deepest elements (of `tag`) whose whole text, blanks folded, is `text`.
function byTextXpath(text, tag) {
  const literal = xpathLiteral(text);
  return `//${tag}[normalize-space(.)=${literal}][not(.//*[normalize-space(.)=${literal}])]`;
}

// Folders made for this journey, removed when its process ends: a restart
// reuses them, so no single stop() may take them away. What the journey
// mounted in them goes first; a folder that cannot be removed is reported.
const userFolderRoots = new Set();
process.on('exit', () => {
  unmountLeftOver();
  for (const root of userFolderRoots) {
    try {
      fs.rmSync(root, { recursive: true, force: true });
    } catch (failure) {
      fs.writeSync(2, `the journey's folder ${root} could not be removed: ${failure.message}\n`);
      process.exitCode = 1;
    }
  }
});

// A user folder for one application instance: data, home (with the XDG
// configuration naming its own download folder).
export function makeUserFolders(root = fs.mkdtempSync(path.join(os.tmpdir(), 'zumeli-app-e2e-'))) {
  userFolderRoots.add(root);
  const dataHome = path.join(root, 'data');
  const home = path.join(root, 'home');
  const downloadDir = path.join(root, 'downloads');
  const configHome = path.join(home, '.config');
  for (const dir of [dataHome, home, downloadDir, configHome]) fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(configHome, 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${downloadDir}"\n`);
  return { root, dataHome, home, downloadDir, configHome };
}

/**
 * Starts the application. `folders` (from makeUserFolders) may come from an
 * earlier run, so a restart finds the same stored data. Resolves once the page
 * shows the layout and the harness; the caller ends it with `stop()`.
 * `environment` is added to the application's.
 */
export async function startApp({
  folders = makeUserFolders(),
  binary = process.env.ZUMELI_E2E_APP,
  environment = {},
} = {}) {
  if (!binary) throw new Error('ZUMELI_E2E_APP must name the full-application test build');
  const { driver, session, close } = await openSession({
    binary,
    environment: {
      HOME: folders.home,
      XDG_DATA_HOME: folders.dataHome,
      XDG_CONFIG_HOME: folders.configHome,
      XDG_CACHE_HOME: path.join(folders.home, '.cache'),
      ...environment,
    },
    ready: READY,
    unready: 'the application did not show its page',
  });
  return makeApp(driver, session, folders, close);
}

/** Runs `work(app)` on a started application and always ends it. */
export async function withApp(options, work) {
  const app = await startApp(options);
  try {
    return await work(app);
  } finally {
    await app.stop();
  }
}

function makeApp(driver, session, folders, close) {
  const elementsBy = async (xpath) =>
    (await session.request('POST', '/elements', { using: 'xpath', value: xpath })).map(
      (element) => element[ELEMENT_KEY],
    );

  const app = {
    session,
    folders,
    /** What the application and the driver wrote on standard error so far. */
    errors: () => driver.errors(),

    /** Awaits `body` (an async function body) in the page with `h` = window.zumeliHarness; gives {ok, value} or {ok: false, error}. */
    run: (body, args = []) =>
      session.executeAsync(
        `const done = arguments[arguments.length - 1];
         const h = window.zumeliHarness;
         (async () => { ${body} })().then((value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error) }));`,
        args,
      ),

    /** Like run, but throws on a rejection and gives the value. */
    async value(body, args = []) {
      const outcome = await app.run(body, args);
      if (!outcome.ok) throw new Error(`page script failed: ${outcome.error}`);
      return outcome.value;
    },

    /** Element ids of the deepest `tag` elements whose text is exactly `text`. */
    findAllByText: (text, tag = '*') => elementsBy(byTextXpath(text, tag)),
    findAll: (css) =>
      session
        .request('POST', '/elements', { using: 'css selector', value: css })
        .then((found) => found.map((e) => e[ELEMENT_KEY])),

    /** The first such element, waiting for it; throws when it never shows. */
    async waitForText(text, { tag = '*', attempts = 100, pauseMs = 100 } = {}) {
      const found = await waitFor(async () => (await app.findAllByText(text, tag))[0], attempts, pauseMs);
      if (!found) throw new Error(`"${text}" did not show`);
      return found;
    },

    /** Polls until `condition` (sync script body) returns a truthy value; gives it or throws. */
    async waitUntil(condition, args = [], { attempts = 100, pauseMs = 100, what = condition } = {}) {
      const value = await waitFor(() => session.execute(condition, args), attempts, pauseMs);
      if (!value) throw new Error(`timed out waiting for: ${what}`);
      return value;
    },

    /**
     * Starts noting, in the page, every text a status or alert area comes to
     * show from now on (the area's whole text and each of its parts', blanks
     * folded). A message that clears itself or a dialog that closes may be gone
     * before any poll looks, so set this up before the action that shows it and
     * wait on the notes: `(await app.recordMessages()).waitFor(text)`.
     */
    async recordMessages() {
      const key = await session.execute(RECORD_MESSAGES);
      const shown = () => session.execute('return window.e2eMessages[arguments[0]];', [key]);
      return {
        /** Every text noted so far. */
        shown,
        /** Gives `text` once an area has shown it; throws with what the areas showed instead. */
        // A print on a busy machine may take most of a minute to answer.
        async waitFor(text, { attempts = 600, pauseMs = 100 } = {}) {
          const seen = await waitFor(async () => (await shown()).includes(text), attempts, pauseMs);
          if (!seen)
            throw new Error(`"${text}" was never shown; the messages shown were ${JSON.stringify(await shown())}`);
          return text;
        },
      };
    },

    /**
     * Sends the element command (click, clear, value) once the element can
     * take it: on a busy machine a control may still be laid out, or a closing
     * dialog still cover it, when it is found. A refused command does nothing,
     * so it is tried again, bounded. A click first waits for animations to end.
     */
    async onElement(id, command, body = {}) {
      if (command === 'click') await app.waitUntil(SETTLED, [], { attempts: 300, what: 'running animations to end' });
      let refusal;
      const done = await waitFor(async () => {
        try {
          await session.request('POST', `/element/${id}/${command}`, body);
          return true;
        } catch (error) {
          if (!String(error.message).includes('element not interactable')) throw error;
          refusal = error;
          return false;
        }
      });
      if (!done) throw refusal;
    },

    clickElement: (id) => app.onElement(id, 'click'),

    /** Clicks the element showing `text` (a WebDriver click: real pointer events). */
    async clickText(text, options) {
      await app.clickElement(await app.waitForText(text, options));
    },

    /** Waits for the page's confirmation question, checks its text and answers it. */
    async answerConfirmation(question, accept = true) {
      const text = await waitFor(() => session.request('GET', '/alert/text').catch(() => null), 50, 100);
      if (text !== question) throw new Error(`the page asked ${JSON.stringify(text)}, not ${JSON.stringify(question)}`);
      await session.request('POST', accept ? '/alert/accept' : '/alert/dismiss', {});
      // the page takes pointer input again once the dialog has gone
      const gone = await waitFor(
        () =>
          session.request('GET', '/alert/text').then(
            () => false,
            () => true,
          ),
        50,
        100,
      );
      if (!gone) throw new Error('the confirmation stayed open');
    },

    elementText: (id) => session.request('GET', `/element/${id}/text`),
    isEnabled: (id) => session.request('GET', `/element/${id}/enabled`),
    pathname: () => session.execute('return location.pathname;'),

    /** Reloads the page; resolves once a new page, ready as at the start, has replaced the marked old one. */
    async reload() {
      await session.execute('window.e2eOldPage = true; return 1;');
      await session.request('POST', '/refresh', {});
      await app.waitUntil(`return !window.e2eOldPage && ${SHOWN};`, [], {
        attempts: 300,
        what: 'the reloaded page',
      });
    },

    /** The text of `name` in the download folder once it holds a whole JSON text (a download may land in parts). */
    async downloadedJson(name) {
      const file = path.join(folders.downloadDir, name);
      const whole = () => {
        try {
          const text = fs.readFileSync(file, 'utf8');
          JSON.parse(text);
          return text;
        } catch {
          return null;
        }
      };
      const text = await waitFor(whole, 100, 100);
      if (!text) throw new Error(`${file} did not arrive whole`);
      return { file, text };
    },
    setWindowSize: (width, height) => session.request('POST', '/window/rect', { width, height }),

    /** Saves a PNG of the window at each [width, height] of `sizes` as `{dir}/{name}-{w}x{h}.png`, then returns to 1200 × 800. */
    async screenshots(dir, name, sizes = SCREEN_SIZES) {
      for (const [width, height] of sizes) {
        await app.setWindowSize(width, height);
        await app.waitUntil('return window.innerWidth === arguments[0];', [width], { what: `a ${width} px wide page` });
        // Transitions and opening animations run out, then two frames draw the layout at this size.
        await app.value(
          `await Promise.all(${FINITE_ANIMATIONS}.map((animation) => animation.finished.catch(() => {})));
           await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));`,
        );
        await app.screenshot(path.join(dir, `${name}-${width}x${height}.png`));
      }
      await app.setWindowSize(1200, 800);
    },

    /** Saves a PNG of the window to `file`. */
    async screenshot(file) {
      const base64 = await session.request('GET', '/screenshot');
      fs.mkdirSync(path.dirname(file), { recursive: true });
      fs.writeFileSync(file, Buffer.from(base64, 'base64'));
      return file;
    },

    stop: () => close(),
  };
  return app;
}

/**
 * A printer on 127.0.0.1 (or `host`, such as ::1): keeps the bytes of every connection
 * that sent some (health checks connect and send nothing). `waitForJobs(n)` polls, bounded.
 */
export async function startLoopbackPrinter({ host = '127.0.0.1' } = {}) {
  const jobs = [];
  const sockets = new Set();
  const server = net.createServer((socket) => {
    sockets.add(socket);
    const chunks = [];
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('close', () => {
      sockets.delete(socket);
      if (chunks.length > 0) jobs.push(Buffer.concat(chunks));
    });
    socket.on('error', () => {});
  });
  await new Promise((resolve) => server.listen(0, host, resolve));
  return {
    port: server.address().port,
    jobs,
    waitForJobs: (count, attempts = 150) => waitFor(() => jobs.length >= count, attempts, 100),
    close() {
      for (const socket of sockets) socket.destroy();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

function run(command, args, input) {
  const result = spawnSync(command, args, { encoding: 'utf8', input });
  if (result.status !== 0) throw new Error(`${command} ${args.join(' ')}: ${result.stderr || result.error}`);
  return result.stdout;
}

/**
 * A raw CUPS queue whose device is socket://127.0.0.1:`port`, on the private
 * scheduler CUPS_SERVER names (the test run's, never the machine's).
 * `holdJobs(titles)` disables it and queues one small job per title, so they
 * wait as stuck jobs do; `waitingJobs()` gives `lpstat -o` for it. Remove it
 * (and its jobs) with `remove()`.
 */
export function addRawQueue(name, port) {
  if (!process.env.CUPS_SERVER?.startsWith('/')) {
    throw new Error(
      "CUPS_SERVER must name a private scheduler (scripts/test-cupsd.sh); queues never go to the machine's",
    );
  }
  run('lpadmin', ['-p', name, '-E', '-v', `socket://127.0.0.1:${port}`]);
  return {
    name,
    holdJobs(titles) {
      run('cupsdisable', [name]);
      for (const title of titles) run('lp', ['-d', name, '-t', title], `${title}\n`);
    },
    waitingJobs: () => run('lpstat', ['-o', name]),
    remove() {
      spawnSync('cancel', ['-a', name]);
      spawnSync('lpadmin', ['-x', name]);
    },
  };
}
