import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

// The front end's folders are layers: each imports only the folders before it
// in this order, and the widgets, the building blocks, use no store.

const LAYERS = ['model', 'stores', 'widgets', 'printing', 'designer', 'screens', 'shell'];
const NOT_USED_BY: Record<string, string[]> = { widgets: ['stores'] };

const UI_ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..');

const SPECIFIER_PATTERNS = [
  // import … from '…', export … from '…', across lines and with `type`
  /^\s*(?:import|export)\s+(?:type\s+)?[\w*\s{},$]*?\s*from\s*['"]([^'"]+)['"]/gm,
  // import '…' for its effect alone
  /^\s*import\s*['"]([^'"]+)['"]/gm,
  // import('…'), loaded when first needed
  /\bimport\s*\(\s*['"]([^'"]+)['"]\s*\)/g,
  // a style module's composes: … from '…'
  /\bcomposes\s*:[^;]*?\bfrom\s*['"]([^'"]+)['"]/g,
];

function importSpecifiers(text: string): string[] {
  return SPECIFIER_PATTERNS.flatMap((pattern) => Array.from(text.matchAll(pattern), (match) => match[1]));
}

function sourceFiles(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return sourceFiles(path);
    return /\.(tsx?|css)$/.test(entry.name) ? [path] : [];
  });
}

/** The folder of ui/ a path lies in, or null for one outside ui/ (the product data beside it). */
function uiFolderOf(path: string): string | null {
  const inUi = relative(UI_ROOT, path);
  return inUi.startsWith('..') ? null : inUi.split(sep)[0];
}

function mayUse(layer: string, target: string | null): boolean {
  if (target === null || target === layer) return true;
  const before = LAYERS.indexOf(target);
  return before >= 0 && before < LAYERS.indexOf(layer) && !(NOT_USED_BY[layer] ?? []).includes(target);
}

/** Every relative import in the layers that runs the wrong way, as "file -> specifier". */
function wrongImports(): string[] {
  return LAYERS.flatMap((layer) =>
    sourceFiles(join(UI_ROOT, layer)).flatMap((file) =>
      importSpecifiers(readFileSync(file, 'utf8'))
        .filter((specifier) => specifier.startsWith('.'))
        .filter((specifier) => !mayUse(layer, uiFolderOf(resolve(dirname(file), specifier))))
        .map((specifier) => `${relative(UI_ROOT, file)} -> ${specifier}`),
    ),
  );
}

describe('import specifiers', () => {
  it.each([
    ["import { a } from '../stores/a';", ['../stores/a']],
    ["import {\n  b,\n  type C,\n} from './b';", ['./b']],
    ["import type { D } from '../stores/types';", ['../stores/types']],
    ['import E, { f } from "./e";', ['./e']],
    ["import * as g from '../model/g';", ['../model/g']],
    [
      "export { h } from '../stores/h';\nexport * from './i';\nexport type { J } from './j';",
      ['../stores/h', './i', './j'],
    ],
    ["import './global.css';", ['./global.css']],
    ["const page = lazy(() => import('../designer/DesignerPage'));", ['../designer/DesignerPage']],
    ["const k = await import (\n  '../screens/K'\n);", ['../screens/K']],
    [".field {\n  composes: field from '../widgets/TextInput.module.css';\n}", ['../widgets/TextInput.module.css']],
    ["const text = 'taken from ../stores';\nexport const from = 1;\nexport function l() {}", []],
  ])('finds the modules %j names', (text, expected) => {
    expect(importSpecifiers(text)).toEqual(expected);
  });
});

describe('layers', () => {
  it.each([
    ['stores', 'model', true],
    ['printing', 'widgets', true],
    ['shell', 'screens', true],
    ['model', null, true],
    ['widgets', 'stores', false],
    ['model', 'stores', false],
    ['designer', 'screens', false],
    ['printing', 'designer', false],
    ['stores', 'tests', false],
  ])('%s may use %s: %s', (layer, target, allowed) => {
    expect(mayUse(layer, target)).toBe(allowed);
  });

  it('every import in the front end runs towards an earlier layer', () => {
    expect(wrongImports()).toEqual([]);
  });
});
