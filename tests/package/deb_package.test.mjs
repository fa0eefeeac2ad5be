// The Debian package as a user gets it: made by CPack, unpacked into a scratch
// root, its desktop files checked and its program started from there.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { invoke, newSession, recordingOpener, startDriver, waitFor } from '../e2e/webdriver.mjs';

const buildDir = process.env.ZUMELI_BUILD_DIR;
const packageFile = 'zumeli-print_1.0.0_amd64.deb';
const identifier = 'com.zumeli.print.desktop';
const desktopFile = `usr/share/applications/${identifier}.desktop`;
const metainfoFile = `usr/share/metainfo/${identifier}.metainfo.xml`;
const copyrightFile = 'usr/share/doc/zumeli-print/copyright';
const program = 'usr/bin/zumeli-print-desktop';
const iconSizes = [32, 128, 256];
const uiDir = path.join(import.meta.dirname, '..', '..', 'ui');

let scratch;
let deb;
let root;

function run(program, args, options = {}) {
  return execFileSync(program, args, { encoding: 'utf8', timeout: 240_000, ...options });
}

function desktopEntry() {
  const keys = {};
  for (const line of fs.readFileSync(path.join(root, desktopFile), 'utf8').split('\n')) {
    const match = /^([A-Za-z]+)=(.*)$/.exec(line);
    if (match) keys[match[1]] = match[2];
  }
  return keys;
}

// The stanzas of a Debian control-style file, each as its fields (continuation lines joined by "\n").
function stanzas(text) {
  return text
    .split(/\n\s*\n/)
    .filter((block) => block.trim())
    .map((block) => {
      const fields = {};
      let last;
      for (const line of block.split('\n').filter(Boolean)) {
        if (/^\s/.test(line) && last) fields[last] += `\n${line.trim()}`;
        else {
          const match = /^([A-Za-z-]+):\s*(.*)$/.exec(line);
          assert.ok(match, `a field line: ${line}`);
          [, last] = match;
          fields[last] = match[2];
        }
      }
      return fields;
    });
}

function pngSize(file) {
  const bytes = fs.readFileSync(file);
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG', file);
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

before(() => {
  if (!buildDir) throw new Error('ZUMELI_BUILD_DIR must name the build folder');
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zumeli-package-'));
  run('cpack', ['-G', 'DEB', '-B', path.join(scratch, 'out')], { cwd: buildDir });
  deb = path.join(scratch, 'out', packageFile);
  root = path.join(scratch, 'root');
  run('dpkg-deb', ['-x', deb, root]);
});

after(() => {
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

describe('package', () => {
  test('depends on the linked libraries and on the programs started by name', () => {
    const depends = run('dpkg-deb', ['-f', deb, 'Depends'])
      .split(',')
      .map((item) => item.trim().split(' ')[0]);
    for (const needed of [
      /^libgtk-3-0$/,
      /^libwebkit2gtk-4\.1-0$/,
      /^libicu\d+$/,
      /^libbrotli1$/,
      /^cups-client$/,
      /^xdg-utils$/,
    ]) {
      assert.ok(
        depends.some((name) => needed.test(name)),
        `${needed} in ${depends.join(', ')}`,
      );
    }
    assert.equal(run('dpkg-deb', ['-f', deb, 'Recommends']).trim(), 'fonts-noto-color-emoji');
    assert.deepEqual(run('dpkg-deb', ['-f', deb, 'Package', 'Version', 'Architecture']).trim().split('\n'), [
      'Package: zumeli-print',
      'Version: 1.0.0',
      'Architecture: amd64',
    ]);
  });

  test('holds only files under /usr and no scripts, so removing it leaves nothing behind', () => {
    const files = run('dpkg-deb', ['--fsys-tarfile', deb], { encoding: 'buffer', maxBuffer: 64 << 20 });
    const listed = spawnSync('tar', ['-t'], { input: files, encoding: 'utf8' }).stdout.trim().split('\n');
    assert.deepEqual(
      listed.filter((entry) => !entry.endsWith('/')).sort(),
      [
        `./${program}`,
        `./${desktopFile}`,
        `./${metainfoFile}`,
        `./${copyrightFile}`,
        './usr/share/doc/zumeli-print/changelog.gz',
        './usr/share/man/man1/zumeli-print-desktop.1.gz',
        ...iconSizes.map((size) => `./usr/share/icons/hicolor/${size}x${size}/apps/${identifier}.png`),
      ].sort(),
    );
    assert.ok(listed.includes('./usr/share/zumeli-print/'), 'the resource directory ships');
    const control = path.join(scratch, 'control');
    run('dpkg-deb', ['-e', deb, control]);
    assert.deepEqual(fs.readdirSync(control).sort(), ['control', 'md5sums']);
  });

  test('has a valid desktop entry that starts the installed program with its icon', () => {
    const validated = spawnSync('desktop-file-validate', [path.join(root, desktopFile)], { encoding: 'utf8' });
    assert.equal(validated.status, 0, validated.stdout + validated.stderr);
    // Not even a hint: a second main category, for one, lists the application twice.
    assert.equal(validated.stdout + validated.stderr, '');
    const entry = desktopEntry();
    assert.equal(entry.Name, 'Zumeli Print');
    assert.equal(entry.Type, 'Application');
    assert.deepEqual(entry.Categories.split(';').filter(Boolean), ['Office']);
    assert.equal(entry.StartupWMClass, identifier);
    assert.ok(fs.statSync(path.join(root, 'usr/bin', entry.Exec)).mode & 0o111, 'Exec names the installed program');
    for (const size of iconSizes) {
      const icon = path.join(root, `usr/share/icons/hicolor/${size}x${size}/apps`, `${entry.Icon}.png`);
      assert.deepEqual(pngSize(icon), [size, size], icon);
    }
  });
});

describe('package checks', () => {
  test('lintian finds no error and no warning', () => {
    const checked = spawnSync('lintian', ['--no-cfg', deb], { encoding: 'utf8', timeout: 240_000 });
    // Lintian's own warning that it runs as root says nothing of the package.
    const findings = (checked.stdout + checked.stderr)
      .split('\n')
      .filter((line) => line.trim() && !/running with root privileges/.test(line));
    assert.deepEqual(
      findings.filter((line) => /^[EW]: /.test(line)),
      [],
      findings.join('\n'),
    );
    assert.equal(checked.status, 0, findings.join('\n'));
  });

  test('software centres can list it: its AppStream metainfo validates and names the desktop entry', () => {
    // No network: the tests reach only loopback.
    const validated = spawnSync('appstreamcli', ['validate', '--no-net', '--pedantic', path.join(root, metainfoFile)], {
      encoding: 'utf8',
    });
    assert.equal(validated.status, 0, validated.stdout + validated.stderr);
    const metainfo = fs.readFileSync(path.join(root, metainfoFile), 'utf8');
    assert.match(metainfo, new RegExp(`<id>${identifier.replaceAll('.', '\\.')}</id>`));
    assert.ok(metainfo.includes(`<launchable type="desktop-id">${path.basename(desktopFile)}</launchable>`), metainfo);
  });

  test('its copyright file is machine-readable and names the licence of every library the front end bundles', () => {
    const [header, ...rest] = stanzas(fs.readFileSync(path.join(root, copyrightFile), 'utf8'));
    assert.equal(header.Format, 'https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/');
    const files = rest.filter((stanza) => stanza.Files);
    const texts = new Set(rest.filter((stanza) => !stanza.Files).map((stanza) => stanza.License.split('\n')[0]));
    const debianName = { MIT: 'Expat', ISC: 'ISC', '0BSD': '0BSD', 'OFL-1.1': 'OFL-1.1' };
    const dependencies = Object.keys(
      JSON.parse(fs.readFileSync(path.join(uiDir, 'package.json'), 'utf8')).dependencies,
    );
    for (const name of dependencies) {
      const { license } = JSON.parse(fs.readFileSync(path.join(uiDir, 'node_modules', name, 'package.json'), 'utf8'));
      const stanza = files.find((entry) => entry.Files.split(/\s+/).includes(`ui/node_modules/${name}/*`));
      assert.ok(stanza, `${name} is named`);
      assert.ok(stanza.Copyright.trim(), `${name} has its copyright holders`);
      assert.ok(debianName[license], `${name}: ${license} is a licence the file knows`);
      assert.ok(stanza.License.split(' and ').includes(debianName[license]), `${name} is under ${license}`);
    }
    // Each short name has its text, as none of these is in /usr/share/common-licenses.
    for (const stanza of files) {
      for (const name of stanza.License.split('\n')[0].split(' and ')) {
        assert.ok(texts.has(name) || stanza.License.includes('\n'), `the text of ${name}`);
      }
    }
  });

  test('has a manual page that names its options, environment and files', () => {
    const page = run('man', ['-l', path.join(root, 'usr/share/man/man1/zumeli-print-desktop.1.gz')], {
      env: { ...process.env, MANWIDTH: '80', MAN_KEEP_FORMATTING: '', LC_ALL: 'C.UTF-8' },
    });
    for (const heading of ['NAME', 'SYNOPSIS', 'OPTIONS', 'ENVIRONMENT', 'FILES']) {
      assert.match(page, new RegExp(`^${heading}$`, 'm'));
    }
    for (const word of ['--help', '--version', 'XDG_DATA_HOME', 'XDG_ACTIVATION_TOKEN', identifier]) {
      assert.ok(page.includes(word), word);
    }
  });
});

describe('installed program from the command line', () => {
  // No display at all: a launch that started the window would fail and say so.
  const bare = () => {
    const environment = { ...process.env, XDG_DATA_HOME: path.join(scratch, 'data-command-line') };
    delete environment.DISPLAY;
    delete environment.WAYLAND_DISPLAY;
    return environment;
  };
  const cases = [
    { argument: '--version', output: 'Zumeli Print 1.0.0\n' },
    { argument: '--help', output: /^Usage: zumeli-print-desktop \[--help \| --version\]\n(.*\n)*  --help +\S.*\n/ },
  ];
  for (const { argument, output } of cases) {
    test(`answers ${argument} on standard output and ends without starting`, () => {
      const answered = spawnSync(path.join(root, program), [argument], {
        encoding: 'utf8',
        env: bare(),
        timeout: 30_000,
      });
      assert.equal(answered.status, 0, answered.stderr);
      assert.equal(answered.stderr, '');
      if (typeof output === 'string') assert.equal(answered.stdout, output);
      else assert.match(answered.stdout, output);
      assert.ok(!fs.existsSync(path.join(scratch, 'data-command-line')), 'no data folder was made');
    });
  }
});

// Starts `command` as the first process of a PID namespace of its own: when it
// ends, the kernel ends everything it started, and unshare leaves only once
// all are gone. Should this test die, unshare is killed with it, and so the rest.
function namespaced(command, args, options) {
  const child = spawn(
    'setpriv',
    ['--pdeathsig', 'KILL', 'unshare', '--pid', '--fork', '--kill-child', command, ...args],
    options,
  );
  const ended = new Promise((resolve) => child.once('exit', resolve));
  return {
    // Asks the namespace's first process to end (unshare itself takes no SIGTERM while it waits).
    stop: async () => {
      if (child.exitCode === null && child.signalCode === null) {
        const children = `/proc/${child.pid}/task/${child.pid}/children`;
        const [first] = fs.existsSync(children) ? fs.readFileSync(children, 'utf8').trim().split(' ') : [];
        if (first) process.kill(Number(first), 'SIGTERM');
        else child.kill('SIGKILL');
      }
      await ended;
    },
  };
}

// Debian's weston as a headless Wayland desktop, logging every request its clients make.
async function startWeston(runtime) {
  const log = path.join(runtime, 'weston.log');
  const socket = 'zumeli-wayland';
  const weston = namespaced(
    'weston',
    [
      '--backend=headless-backend.so',
      `--socket=${socket}`,
      '--idle-time=0',
      '--debug',
      '--logger-scopes=proto',
      `--log=${log}`,
    ],
    { env: { ...process.env, XDG_RUNTIME_DIR: runtime }, stdio: 'ignore' },
  );
  if (!(await waitFor(() => fs.existsSync(path.join(runtime, socket)), 600))) {
    await weston.stop();
    throw new Error('weston did not listen');
  }
  return {
    socket,
    requests: () => (fs.existsSync(log) ? fs.readFileSync(log, 'utf8') : ''),
    stop: weston.stop,
  };
}

describe('installed program on a Wayland desktop', () => {
  let runtime;
  let weston;

  before(async () => {
    runtime = fs.mkdtempSync(path.join(scratch, 'runtime-'));
    fs.chmodSync(runtime, 0o700);
    weston = await startWeston(runtime);
  });

  after(() => weston?.stop());

  test('names its window with the desktop entry’s id', async () => {
    const environment = { ...process.env, XDG_RUNTIME_DIR: runtime, WAYLAND_DISPLAY: weston.socket };
    Object.assign(environment, { GDK_BACKEND: 'wayland', NO_AT_BRIDGE: '1' });
    environment.XDG_DATA_HOME = path.join(scratch, 'data-wayland');
    delete environment.DISPLAY;
    // Headless weston has no seat: GTK's complaints about it are left out.
    const app = namespaced(path.join(root, program), [], { env: environment, stdio: 'ignore' });
    try {
      const appIds = () =>
        [...weston.requests().matchAll(/xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)/g)].map((match) => match[1]);
      assert.ok(await waitFor(() => appIds().length > 0, 1200), 'the window was mapped');
      assert.deepEqual(appIds(), [path.basename(desktopFile, '.desktop')]);
    } finally {
      await app.stop();
    }
  });
});

describe('installed program', () => {
  let driver;
  let session;
  let opener;

  before(async () => {
    opener = recordingOpener(scratch);
    const dataHome = path.join(scratch, 'data');
    fs.mkdirSync(dataHome);
    // The desktop's icon theme sees the package's icons, as once it is installed.
    const dataDirs = `${path.join(root, 'usr/share')}:${process.env.XDG_DATA_DIRS ?? '/usr/local/share:/usr/share'}`;
    driver = await startDriver({ XDG_DATA_HOME: dataHome, XDG_DATA_DIRS: dataDirs, PATH: opener.path });
    session = await newSession(driver, path.join(root, 'usr/bin/zumeli-print-desktop'));
    await waitFor(() => session.execute('return document.readyState === "complete" && !!window.__ZUMELI__;'));
  });

  after(async () => {
    await session?.close();
    driver?.stop();
  });

  test('opens its window under the identity the desktop entry is named after', async () => {
    assert.equal(await session.title(), 'Zumeli Print');
    const identifier = await invoke(session, 'plugin:app|identifier', {});
    assert.equal(`usr/share/applications/${identifier.value}.desktop`, desktopFile);
  });

  test('maps its window with the class the desktop entry announces', () => {
    const tree = run('xwininfo', ['-root', '-tree']);
    const window = tree.split('\n').find((line) => line.includes('"Zumeli Print": ('));
    assert.ok(window, tree);
    const [, instance, windowClass] = /\("([^"]*)" "([^"]*)"\)/.exec(window);
    // Both halves of WM_CLASS are the entry's id, as a Wayland window's app id is.
    assert.deepEqual([instance, windowClass], [desktopEntry().StartupWMClass, desktopEntry().StartupWMClass]);
  });

  test('shows its own icon in the About dialog', async () => {
    const clickAt = (x, y) => run(process.env.ZUMELI_X_KEYS, [String(x), String(y), 'click'], { timeout: 10_000 });
    const windows = () =>
      run('xwininfo', ['-root', '-tree'])
        .split('\n')
        .map((line) => /^\s*(0x[0-9a-f]+) "([^"]*)": \(.*\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)/.exec(line))
        .filter(Boolean)
        .map(([, id, name, width, height, x, y]) => ({ id, name, width: +width, height: +height, x: +x, y: +y }));
    const main = windows().find((window) => window.name === 'Zumeli Print');
    // The application menu is the menu bar's first; About is its first item.
    clickAt(main.x + 20, main.y + 10);
    const menu = await waitFor(() =>
      windows().find(
        (window) => window.x === main.x && window.y > main.y && window.y < main.y + 60 && window.width < 400,
      ),
    );
    assert.ok(menu, 'the application menu opened');
    clickAt(menu.x + 40, menu.y + 12);
    const about = await waitFor(() => windows().find((window) => window.name === 'About Zumeli Print'));
    assert.ok(about, 'the About dialog opened');
    // The icon's own colour, the one most of its opaque pixels have, must show in the dialog.
    const pixels = (tool, args, channels) => {
      const bytes = run(tool, args, { encoding: 'buffer', maxBuffer: 64 << 20 });
      return Array.from({ length: bytes.length / channels }, (_, i) =>
        bytes.subarray(i * channels, i * channels + channels),
      );
    };
    const icon = path.join(root, `usr/share/icons/hicolor/128x128/apps/${identifier}.png`);
    const counts = new Map();
    for (const [r, g, b, a] of pixels('convert', [icon, '-depth', '8', 'rgba:-'], 4)) {
      if (a === 255) counts.set(`${r},${g},${b}`, (counts.get(`${r},${g},${b}`) ?? 0) + 1);
    }
    const colour = [...counts.entries()]
      .sort((a, b) => b[1] - a[1])[0][0]
      .split(',')
      .map(Number);
    const shown = await waitFor(() => {
      // Where the dialog is now: it may still grow and move to its centre after it maps.
      const dialog = windows().find((window) => window.name === 'About Zumeli Print');
      const area = `${dialog.width}x${dialog.height}+${dialog.x}+${dialog.y}`;
      const screen = pixels('import', ['-window', 'root', '-crop', area, '-depth', '8', 'rgb:-'], 3);
      const matching = screen.filter((pixel) => pixel.every((value, i) => Math.abs(value - colour[i]) <= 6)).length;
      // A 48-pixel logo is the least a dialog shows; GTK's missing-image stand-in has none of the colour.
      return matching > 0.5 * 48 * 48 && matching;
    });
    assert.ok(shown, `the icon's colour ${colour} in the About dialog`);
  });

  test('hands the opener the driver image from its installed resource directory', async () => {
    const image = path.join(root, 'usr/share/zumeli-print/printer-driver-mac.dmg');
    fs.writeFileSync(image, 'image');
    assert.deepEqual(await invoke(session, 'install_printer_driver', {}), { ok: true, value: null });
    const opened = await waitFor(() => opener.opened().length > 0 && opener.opened());
    assert.deepEqual(opened, [image]);
  });
});
