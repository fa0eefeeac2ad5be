// @vitest-environment node
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseSync, Visitor, type ESTree } from 'vite';
import { describe, expect, it } from 'vitest';

// The front end's folders are layers in the order that the README's Layout
// section draws as `ui/a` → `ui/b` → …: each imports only the folders before
// it, and a line "`ui/a` imports nothing from `ui/b`" takes one of those away.

const UI_ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..');

interface LayerRules {
  order: string[];
  notUsedBy: Record<string, string[]>;
}

function readLayerRules(readme: string): LayerRules {
  const layout = readme.split(/^## /m).find((section) => section.startsWith('Layout')) ?? '';
  const prose = layout.replace(/\s+/g, ' ');
  const chain = prose.match(/`ui\/\w+`(?: → `ui\/\w+`)+/)?.[0] ?? '';
  const notUsedBy: Record<string, string[]> = {};
  for (const [, layer, target] of prose.matchAll(/`ui\/(\w+)` imports nothing from `ui\/(\w+)`/g)) {
    (notUsedBy[layer] ??= []).push(target);
  }
  return { order: Array.from(chain.matchAll(/`ui\/(\w+)`/g), (match) => match[1]), notUsedBy };
}

const RULES = readLayerRules(readFileSync(join(UI_ROOT, '..', 'README.md'), 'utf8'));

/** A module an import names, or null for one computed while the page runs, which no check can follow. */
type Specifier = string | null;

function literalText(node: ESTree.Expression): Specifier {
  if (node.type === 'Literal' && typeof node.value === 'string') return node.value;
  if (node.type === 'TemplateLiteral' && node.expressions.length === 0) return node.quasis[0].value.cooked ?? null;
  return null;
}

/** Every module a script names, in every form TypeScript takes, read by the bundler's own parser. */
function scriptSpecifiers(fileName: string, text: string): Specifier[] {
  const { program, errors } = parseSync(fileName, text);
  if (errors.length > 0) throw new Error(`${fileName} cannot be read: ${errors[0].message}`);
  const found: Specifier[] = [];
  new Visitor({
    ImportDeclaration: (node) => void found.push(node.source.value),
    ExportNamedDeclaration: (node) => void (node.source && found.push(node.source.value)),
    ExportAllDeclaration: (node) => void found.push(node.source.value),
    ImportExpression: (node) => void found.push(literalText(node.source)),
    TSImportType: (node) => void found.push(node.source.value),
    TSExternalModuleReference: (node) => void found.push(node.expression.value),
  }).visit(program);
  return found;
}

// A style module names others in its composes and @import rules.
const STYLE_PATTERNS = [/\bcomposes\s*:[^;]*?\bfrom\s*['"]([^'"]+)['"]/g, /@import\s+(?:url\(\s*)?['"]([^'"]+)['"]/g];

function importSpecifiers(fileName: string, text: string): Specifier[] {
  if (fileName.endsWith('.css')) {
    return STYLE_PATTERNS.flatMap((pattern) => Array.from(text.matchAll(pattern), (match) => match[1]));
  }
  return scriptSpecifiers(fileName, text);
}

function sourceFiles(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return sourceFiles(path);
    return /\.(tsx?|css)$/.test(entry.name) ? [path] : [];
  });
}

/** The path a specifier leads to from `file`, or null for a package's module. */
function importedPath(file: string, specifier: string): string | null {
  const path = specifier.replace(/[?#].*$/, '');
  if (path.startsWith('.')) return resolve(dirname(file), path);
  if (path.startsWith('/')) return join(UI_ROOT, path);
  return null;
}

/** The source file an imported path is, as the bundler finds it, or null for none of ours. */
function importedFile(path: string): string | null {
  const candidates = [path, `${path}.ts`, `${path}.tsx`, join(path, 'index.ts'), join(path, 'index.tsx')];
  return candidates.find((candidate) => existsSync(candidate) && statSync(candidate).isFile()) ?? null;
}

/** The folder of ui/ a path lies in, or null for one outside ui/ (the product data beside it). */
function uiFolderOf(path: string): string | null {
  const inUi = relative(UI_ROOT, path);
  return inUi.startsWith('..') ? null : inUi.split(sep)[0];
}

function mayUse(rules: LayerRules, layer: string, target: string | null): boolean {
  if (target === null || target === layer) return true;
  const before = rules.order.indexOf(target);
  return before >= 0 && before < rules.order.indexOf(layer) && !(rules.notUsedBy[layer] ?? []).includes(target);
}

interface LayerImport {
  file: string;
  specifier: Specifier;
  path: string | null;
}

function layerImports(layer: string): LayerImport[] {
  return sourceFiles(join(UI_ROOT, layer)).flatMap((file) =>
    importSpecifiers(file, readFileSync(file, 'utf8')).map((specifier) => ({
      file,
      specifier,
      path: specifier === null ? null : importedPath(file, specifier),
    })),
  );
}

/** Every import in the layers that runs the wrong way or cannot be followed, as "file -> specifier". */
function wrongImports(rules: LayerRules): string[] {
  return rules.order.flatMap((layer) =>
    layerImports(layer)
      .filter(({ specifier, path }) => specifier === null || (path !== null && !mayUse(rules, layer, uiFolderOf(path))))
      .map(({ file, specifier }) => `${relative(UI_ROOT, file)} -> ${specifier ?? 'a module computed at run time'}`),
  );
}

/** The files that reach themselves through their imports, sorted. */
function filesOnCircles(imports: ReadonlyMap<string, readonly string[]>): string[] {
  const reachesItself = (start: string) => {
    const seen = new Set<string>();
    const waiting = [...(imports.get(start) ?? [])];
    while (waiting.length > 0) {
      const file = waiting.pop()!;
      if (file === start) return true;
      if (seen.has(file)) continue;
      seen.add(file);
      waiting.push(...(imports.get(file) ?? []));
    }
    return false;
  };
  return [...imports.keys()].filter(reachesItself).sort();
}

function importGraph(rules: LayerRules): Map<string, string[]> {
  const graph = new Map<string, string[]>();
  for (const layer of rules.order) {
    for (const { file, path } of layerImports(layer)) {
      const target = path === null ? null : importedFile(path);
      const from = relative(UI_ROOT, file);
      graph.set(from, [...(graph.get(from) ?? []), ...(target === null ? [] : [relative(UI_ROOT, target)])]);
    }
  }
  return graph;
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
    ["const text = 'taken from ../stores';\nexport const from = 1;\nexport function l() {}", []],
    ["import {\n  m, // kept for the dialog\n  /* n */ n,\n} from '../stores/m';", ['../stores/m']],
    ["export {\n  // the same record\n  type O,\n} from '../stores/o';", ['../stores/o']],
    ["type P = import('../stores/p').P;\nlet q: typeof import('./q');", ['../stores/p', './q']],
    ['const r = await import(`../screens/R`);\nconst s = await import(`../${folder}/S`);', ['../screens/R', null]],
    ["// import t from '../stores/t';\n/* export * from '../stores/u'; */\nconst v = 1;", []],
  ])('finds the modules %j names', (text, expected) => {
    expect(importSpecifiers('example.ts', text)).toEqual(expected);
  });

  it('reads a component with markup', () => {
    const text = "import { w } from '../stores/w';\nexport const X = () => <div title=\"import '../y'\">{w}</div>;";
    expect(importSpecifiers('X.tsx', text)).toEqual(['../stores/w']);
  });

  it("reads a style module's composes and @import", () => {
    const text = ".field {\n  composes: field from '../widgets/TextInput.module.css';\n}\n@import url('./base.css');";
    expect(importSpecifiers('Form.module.css', text)).toEqual(['../widgets/TextInput.module.css', './base.css']);
  });
});

describe('layers', () => {
  it('reads the order and its exceptions from the README, across line breaks', () => {
    const readme =
      '# App\n\n## Layout\n\n`ui/model` → `ui/stores` →\n`ui/widgets`: each folder imports only folders to its left,\n' +
      'and `ui/widgets` imports nothing from\n`ui/stores`.\n\n## Other\n\n`ui/other` → `ui/more`\n';
    expect(readLayerRules(readme)).toEqual({
      order: ['model', 'stores', 'widgets'],
      notUsedBy: { widgets: ['stores'] },
    });
  });

  it("the README's order names folders of ui/", () => {
    expect(RULES.order.length).toBeGreaterThan(1);
    expect(RULES.order.filter((layer) => !existsSync(join(UI_ROOT, layer)))).toEqual([]);
  });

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
    expect(mayUse(RULES, layer, target)).toBe(allowed);
  });

  it('every import in the front end runs towards an earlier layer', () => {
    expect(wrongImports(RULES)).toEqual([]);
  });
});

describe('import circles', () => {
  it.each([
    ['two files', { a: ['b'], b: ['a'] }, ['a', 'b']],
    ['three files and one beside', { a: ['b'], b: ['c'], c: ['a'], d: ['a'] }, ['a', 'b', 'c']],
    ['a file and itself', { a: ['a'], b: ['a'] }, ['a']],
    ['none in a chain with a shared end', { a: ['b', 'c'], b: ['c'], c: [] }, []],
  ])('finds the files of %s', (_name, imports, expected) => {
    expect(filesOnCircles(new Map(Object.entries(imports)))).toEqual(expected);
  });

  it('no module of the front end reaches itself through its imports', () => {
    expect(filesOnCircles(importGraph(RULES))).toEqual([]);
  });
});
