// Local storage lives in the user's data folder and outlasts the application.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { temporaryDataHome, withApplication } from './webdriver.mjs';

test('a value written to local storage is there after a restart', async () => {
  const dataHome = temporaryDataHome();
  try {
    await withApplication(dataHome, (session) =>
      session.execute('localStorage.setItem("e2e-kept", "42"); return true;'),
    );
    assert.ok(fs.existsSync(path.join(dataHome, 'com.zumeli.print.desktop')));
    const kept = await withApplication(dataHome, (session) =>
      session.execute('return localStorage.getItem("e2e-kept");'),
    );
    assert.equal(kept, '42');
  } finally {
    fs.rmSync(dataHome, { recursive: true, force: true });
  }
});
