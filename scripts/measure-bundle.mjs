// Sizes of the front-end files the application embeds: each file raw and as
// the Brotli stream stored for it (maximum quality, as the embedding step
// compresses), files with the same bytes stored once. Prints the figures and
// the targets beside them; it passes or fails nothing.
// Usage: node scripts/measure-bundle.mjs DIST_DIR
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const KB = 1000;
const MAIN_MODULE_TARGET = 600 * KB;
const BARCODE_MODULE_TARGET = 300 * KB;
const TABLE_TARGET = 450 * KB;

const dist = process.argv[2];
if (!dist || !fs.existsSync(path.join(dist, 'index.html'))) {
  console.error('usage: node scripts/measure-bundle.mjs DIST_DIR (a front-end build with index.html)');
  process.exit(2);
}

function filesUnder(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(dir, entry.name);
    return entry.isDirectory() ? filesUnder(full) : [full];
  });
}

const compress = (bytes) =>
  zlib.brotliCompressSync(bytes, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_LGWIN]: zlib.constants.BROTLI_MAX_WINDOW_BITS,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  }).length;

const seen = new Map();
const rows = filesUnder(dist)
  .map((file) => {
    const bytes = fs.readFileSync(file);
    const digest = crypto.createHash('sha256').update(bytes).digest('hex');
    const shared = seen.has(digest);
    if (!shared) seen.set(digest, compress(bytes));
    return { url: `/${path.relative(dist, file).split(path.sep).join('/')}`, raw: bytes.length, stored: seen.get(digest), shared };
  })
  .sort((a, b) => b.raw - a.raw);

const page = fs.readFileSync(path.join(dist, 'index.html'), 'utf8');
const mainUrl = page.match(/<script[^>]+src="([^"]+)"/)?.[1];
// The module with the barcode encoders is loaded on first use; it carries bwip-js.
const barcode = rows.find((row) => row.url.endsWith('.js') && fs.readFileSync(path.join(dist, row.url)).includes('bwip-js'));

const kb = (n) => `${(n / KB).toFixed(1)} KB`.padStart(10);
console.log(`${'file'.padEnd(58)} ${'raw'.padStart(10)} ${'stored'.padStart(10)}`);
for (const row of rows) console.log(`${row.url.padEnd(58)} ${kb(row.raw)} ${row.shared ? '  (shared)' : kb(row.stored)}`);
const table = rows.filter((row) => !row.shared).reduce((sum, row) => sum + row.stored, 0);
const rawTotal = rows.reduce((sum, row) => sum + row.raw, 0);
console.log(`${`${rows.length} files`.padEnd(58)} ${kb(rawTotal)} ${kb(table)}`);

const main = rows.find((row) => row.url === mainUrl);
const line = (what, value, target) =>
  console.log(`${what.padEnd(56)} ${kb(value)}   target under ${kb(target).trim()}  (${(value / target).toFixed(2)} of it)`);
if (main) line(`main script module ${main.url}`, main.raw, MAIN_MODULE_TARGET);
if (barcode) line(`barcode module ${barcode.url}`, barcode.raw, BARCODE_MODULE_TARGET);
line('whole embedded table, compressed', table, TABLE_TARGET);
