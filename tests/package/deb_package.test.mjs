// The Debian package as a user gets it: made by CPack, unpacked into a scratch
// root, its desktop files checked and its program started from there.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { invoke, newSession, recordingOpener, startDriver, waitFor } from '../e2e/webdriver.mjs';

const buildDir = process.env.ZUMELI_BUILD_DIR;
const packageFile = 'zumeli-print_1.0.0_amd64.deb';
const desktopFile = 'usr/share/applications/com.zumeli.print.desktop.desktop';
const iconSizes = [32, 128, 256];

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
        './usr/bin/zumeli-print-desktop',
        `./${desktopFile}`,
        ...iconSizes.map((size) => `./usr/share/icons/hicolor/${size}x${size}/apps/com.zumeli.print.desktop.png`),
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
    // Hints (two main categories) are advice; errors and warnings are not allowed.
    assert.doesNotMatch(validated.stdout + validated.stderr, /error:|warning:/);
    const entry = desktopEntry();
    assert.equal(entry.Name, 'Zumeli Print');
    assert.equal(entry.Type, 'Application');
    assert.deepEqual(entry.Categories.split(';').filter(Boolean), ['Office', 'Graphics']);
    assert.ok(fs.statSync(path.join(root, 'usr/bin', entry.Exec)).mode & 0o111, 'Exec names the installed program');
    for (const size of iconSizes) {
      const icon = path.join(root, `usr/share/icons/hicolor/${size}x${size}/apps`, `${entry.Icon}.png`);
      assert.deepEqual(pngSize(icon), [size, size], icon);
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
    driver = await startDriver({ XDG_DATA_HOME: dataHome, PATH: opener.path });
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
    assert.ok([instance, windowClass].includes(desktopEntry().StartupWMClass), window);
  });

  test('hands the opener the driver image from its installed resource directory', async () => {
    const image = path.join(root, 'usr/share/zumeli-print/printer-driver-mac.dmg');
    fs.writeFileSync(image, 'image');
    assert.deepEqual(await invoke(session, 'install_printer_driver', {}), { ok: true, value: null });
    const opened = await waitFor(() => opener.opened().length > 0 && opener.opened());
    assert.deepEqual(opened, [image]);
  });
});
