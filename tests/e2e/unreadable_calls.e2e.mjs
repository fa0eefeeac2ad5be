// Calls whose arguments the host cannot read, through the real window: each
// is refused with the same text whether it went as a request or, once a fetch
// of the page's bridge has failed, as a script message, and none is left
// without an answer.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { openApplication } from './webdriver.mjs';

let application;

before(async () => {
  application = await openApplication();
});

after(async () => {
  await application?.close();
});

const NOT_JSON = 'the request body is not valid JSON';
const TOO_LARGE = 'the request is too large: a print may carry at most 16 MiB, and a request at most 65 MiB of text';
const MEBIBYTE = 1024 * 1024;

// Page script, run once: arguments marked { unreadable: TEXT } are written as
// TEXT by the bridge's JSON writer, so the page can send bodies it would never
// write itself. window.e2eCall(command, makeArguments) settles with the
// outcome's text, or 'no answer' when none came within the limit: far above a
// loaded machine's time for the largest call, and within the driver's own
// limit for a script. window.e2eLastMs is how long the last call took from
// invoke to its outcome.
const INSTALL = `
  const realStringify = JSON.stringify;
  JSON.stringify = (value, ...rest) =>
    value && typeof value.unreadable === 'string' ? value.unreadable : realStringify(value, ...rest);
  window.e2eCall = (command, makeArguments) => new Promise((resolve) => {
    const made = makeArguments();
    const started = performance.now();
    const timer = setTimeout(() => resolve('no answer'), 100000);
    const end = (outcome) => { clearTimeout(timer); window.e2eLastMs = performance.now() - started; resolve(outcome); };
    window.__ZUMELI__.invoke(command, made)
      .then((value) => end('answered ' + realStringify(value)), (error) => end(String(error)));
  });
  let unsendable = '';
  try { encodeURIComponent('\\ud800'); } catch (error) { unsendable = String(error); }
  return unsendable;`;

// Each row's command and arguments, as the page's script writes them (a lone
// surrogate would not survive the driver's JSON), and its outcome.
const rows = (unsendableName) => [
  { name: 'a lone surrogate', command: "'plugin:event|emit'", args: "({ event: 'e2e', payload: 'a\\ud800' })" },
  {
    name: 'a lone surrogate beside bytes',
    command: "'print_raw'",
    args: "({ target: { type: 'tcp', ip: '127.0.0.1', port: 9 }, data: new Uint8Array([1, 2]), note: '\\udfff' })",
  },
  { name: 'a body that is no JSON', command: "'print_raw'", args: "({ unreadable: '{not json' })" },
  {
    name: 'nesting too deep',
    command: "'plugin:opener|open_url'",
    args: "({ unreadable: '{\"url\":' + '['.repeat(600) + ']'.repeat(600) + '}' })",
    outcome: 'the JSON text nests deeper than 512 levels',
  },
  {
    name: 'a print over the limit',
    command: "'print_raw'",
    args: `new Uint8Array(70 * ${MEBIBYTE})`,
    outcome: TOO_LARGE,
  },
  {
    name: 'a text over the limit',
    command: "'plugin:event|emit'",
    args: `({ event: 'e2e', payload: 'a'.repeat(66 * ${MEBIBYTE}) })`,
    outcome: TOO_LARGE,
  },
  { name: 'no command', command: "''", args: '({})', outcome: 'the request names no command' },
  { name: 'a command name that cannot be sent', command: "'\\ud800'", args: '({})', outcome: unsendableName },
];

const outcomeOf = (row) => row.outcome ?? NOT_JSON;

// Gives each row's outcome, and prints how long each took: a figure, not a limit.
async function callAll(session, table, road) {
  const outcomes = {};
  const took = [];
  for (const row of table) {
    outcomes[row.name] = await session.executeAsync(
      `const done = arguments[arguments.length - 1];
       window.e2eCall(${row.command}, () => ${row.args}).then(done);`,
    );
    took.push(`${row.name} ${Math.round(await session.execute('return window.e2eLastMs;'))} ms`);
  }
  console.log(`# ${road}, from the call to its refusal: ${took.join(', ')}`);
  return outcomes;
}

test('every unreadable call is refused alike on both roads of the bridge', async () => {
  const { session, driver } = application;
  const unsendable = await session.execute(INSTALL);
  assert.match(unsendable, /^URIError/);
  const table = rows(unsendable);
  const expected = Object.fromEntries(table.map((row) => [row.name, outcomeOf(row)]));

  assert.deepEqual(await callAll(session, table, 'as requests'), expected, 'as requests');

  // One fetch fails; the bridge sends every later call as a script message,
  // though fetching would work again.
  const switched = await session.executeAsync(`
    const done = arguments[arguments.length - 1];
    const realFetch = window.fetch;
    window.e2eFetches = 0;
    window.fetch = (...rest) => (++window.e2eFetches === 1 ? Promise.reject(new TypeError('blocked once')) : realFetch(...rest));
    window.e2eCall('plugin:app|version', () => ({})).then(done);`);
  assert.equal(switched, 'answered "1.0.0"');

  assert.deepEqual(await callAll(session, table, 'as script messages'), expected, 'as script messages');
  assert.equal(
    await session.executeAsync(
      `const done = arguments[arguments.length - 1];
     window.e2eCall('plugin:app|version', () => ({})).then(done);`,
    ),
    'answered "1.0.0"',
  );
  assert.equal(await session.execute('return window.e2eFetches;'), 1, 'no call went as a request');
  assert.ok(!driver.errors().includes('bridge message ignored'), 'no message went unanswered');
});
