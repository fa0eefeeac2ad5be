import { describe, expect, it } from 'vitest';
import { importedNotice, labelExportFileName, labelExportJson, readLabelFile } from '../../designer/labelExport';
import { paletteElement } from '../../model/paletteDefaults';
import type { LabelElement, LabelSize } from '../../model/labelTypes';

const SIZE: LabelSize = { name: '58×40mm (Retail / Barcode)', width: 58, height: 40 };
const TEXT: LabelElement = {
  id: 'a',
  type: 'text',
  x: 3,
  y: 5,
  rotation: 0,
  content: 'Hi',
  fontSize: '2',
  bold: true,
  width: 40,
  height: 8,
};

describe('export file', () => {
  it.each([
    [{ name: 'x', width: 58, height: 40 }, 'label-58x40mm.json'],
    [{ name: 'x', width: 101.6, height: 152.4 }, 'label-101.6x152.4mm.json'],
    [{ name: 'x', width: 80.5, height: 60 }, 'label-80.5x60mm.json'],
  ])('names %o as %s', (size, name) => {
    expect(labelExportFileName(size)).toBe(name);
  });

  it.each([
    ['', 'Custom Label'],
    ['   ', 'Custom Label'],
    ['  Shelf tag ', 'Shelf tag'],
  ])('writes the name field %j as %j', (field, name) => {
    expect(JSON.parse(labelExportJson(field, SIZE, [TEXT], new Date(0))).name).toBe(name);
  });

  it('writes the members in order, two-space indented, with every element member and the UTC time', () => {
    const text = labelExportJson(
      'Tag',
      { ...SIZE, extra: 1 } as LabelSize,
      [TEXT],
      new Date(Date.UTC(2026, 8, 16, 8, 30)),
    );
    const file = JSON.parse(text);
    expect(Object.keys(file)).toEqual(['name', 'size', 'elements', 'exportedAt']);
    expect(file.size).toEqual(SIZE);
    expect(file.elements).toEqual([TEXT]);
    expect(file.exportedAt).toBe('2026-09-16T08:30:00.000Z');
    expect(text).toBe(JSON.stringify(file, null, 2));
    expect(text).toContain('\n  "size": {\n    "name"');
  });

  it('reads back what it wrote', () => {
    const reading = readLabelFile(labelExportJson('Tag', SIZE, [TEXT], new Date()));
    expect(reading).toEqual({ kind: 'label', name: 'Tag', size: SIZE, elements: [TEXT], leftOut: 0 });
  });
});

describe('reading a label file', () => {
  const file = (members: Record<string, unknown>) =>
    JSON.stringify({ name: 'N', size: SIZE, elements: [], ...members });

  it.each([
    ['not JSON', '{"size":', 'not-json'],
    ['empty text', '', 'not-json'],
    ['JSON null', 'null', 'invalid-schema'],
    ['a list', '[]', 'invalid-schema'],
    ['a number', '5', 'invalid-schema'],
    ['no size', JSON.stringify({ elements: [] }), 'invalid-schema'],
    ['size null', file({ size: null }), 'invalid-schema'],
    ['size false', file({ size: false }), 'invalid-schema'],
    ['size 0', file({ size: 0 }), 'invalid-schema'],
    ['size empty text', file({ size: '' }), 'invalid-schema'],
    ['size a text', file({ size: '58x40' }), 'invalid-schema'],
    ['size without numbers', file({ size: { name: 'A', width: '58', height: 40 } }), 'invalid-schema'],
    ['size of zero width', file({ size: { name: 'A', width: 0, height: 40 } }), 'invalid-schema'],
    ['size of negative height', file({ size: { name: 'A', width: 58, height: -1 } }), 'invalid-schema'],
    ['size over a metre wide', file({ size: { name: 'A', width: 1000.5, height: 40 } }), 'invalid-schema'],
    ['size over a metre long', file({ size: { name: 'A', width: 58, height: 1e6 } }), 'invalid-schema'],
    ['size of exactly a metre', file({ size: { name: 'A', width: 1000, height: 1000 } }), 'label'],
    ['no elements', JSON.stringify({ size: SIZE }), 'invalid-schema'],
    ['elements not a list', file({ elements: { 0: TEXT } }), 'invalid-schema'],
  ])('tells a file with %s apart', (_name, text, kind) => {
    expect(readLabelFile(text).kind).toBe(kind);
  });

  it.each([
    ['a name', { name: 'Shelf tag' }, 'Shelf tag'],
    ['no name', { name: undefined }, 'Custom Label'],
    ['an empty name', { name: '' }, 'Custom Label'],
    ['a name that is not text', { name: { x: 1 } }, 'Custom Label'],
  ])('with %s calls the label %j', (_case, members, name) => {
    const reading = readLabelFile(file(members));
    expect(reading.kind === 'label' && reading.name).toBe(name);
  });

  it('gives a size without a text name the name Custom and drops its other members', () => {
    const reading = readLabelFile(file({ size: { width: 70, height: 45, colour: 'red' } }));
    expect(reading.kind === 'label' && reading.size).toEqual({ name: 'Custom', width: 70, height: 45 });
  });

  const elementsOf = (elements: unknown[]) => {
    const reading = readLabelFile(file({ elements }));
    if (reading.kind !== 'label') throw new Error(`refused: ${reading.kind}`);
    return reading.elements;
  };

  it('keeps elements of the five kinds with finite positions, in order, and leaves out the rest', () => {
    const kept = elementsOf([
      { type: 'text', x: 1, y: 2 },
      { type: 'image', x: 1, y: 2 },
      { type: 'barcode', x: 1 },
      { type: 'qrcode', x: '1', y: 2 },
      { type: 'line', x: 1, y: null },
      null,
      'box',
      [1, 2],
      { x: 1, y: 2 },
      { type: 'Text', x: 1, y: 2 },
      { type: 'toString', x: 1, y: 2 },
      { type: 'box', x: -3, y: 0.25 },
      { type: 'qrcode', x: 0, y: 0 },
    ]);
    expect(kept.map((element) => [element.type, element.x, element.y])).toEqual([
      ['text', 1, 2],
      ['box', -3, 0.25],
      ['qrcode', 0, 0],
    ]);
  });

  it('repairs each kind from the palette defaults of the file size: missing, wrong-typed and unknown members', () => {
    const [text, barcode, qr, line, box] = elementsOf([
      { type: 'text', x: 1, y: 2, content: 7, fontSize: 3, bold: 'yes', width: null, secret: '<script>' },
      { type: 'barcode', x: 1, y: 2, content: 'ABC', barcodeType: 'EAN13', height: 'tall', showText: false },
      { type: 'qrcode', x: 1, y: 2, size: [5], errorCorrection: 'H', rotation: 90 },
      { type: 'line', x: 1, y: 2, thickness: {}, rotation: '90' },
      { type: 'box', x: 1, y: 2, width: 30, height: 20, thickness: 3 },
    ]);
    const palette = (kind: Parameters<typeof paletteElement>[0]) => paletteElement(kind, SIZE);
    expect(text).toEqual({ ...palette('text'), id: '', x: 1, y: 2, content: '7', fontSize: '3' });
    expect(barcode).toEqual({
      ...palette('barcode'),
      id: '',
      x: 1,
      y: 2,
      content: 'ABC',
      barcodeType: 'EAN13',
      showText: false,
    });
    expect(qr).toEqual({ ...palette('qrcode'), id: '', x: 1, y: 2, errorCorrection: 'H', rotation: 90 });
    expect(line).toEqual({ ...palette('line'), id: '', x: 1, y: 2 });
    expect(box).toEqual({ ...palette('box'), id: '', x: 1, y: 2, width: 30, height: 20, thickness: 3 });
  });

  it('takes numbers too large for a double (1e999 reads as Infinity) as missing', () => {
    const sizeText = '{"name":"A","width":40,"height":30}';
    const reading = readLabelFile(`{"size":${sizeText},"elements":[{"type":"barcode","x":1,"y":2,"width":1e999}]}`);
    expect(reading.kind === 'label' && reading.elements[0]).toMatchObject({ width: 32 });
    expect(readLabelFile('{"size":{"name":"A","width":1e999,"height":40},"elements":[]}').kind).toBe('invalid-schema');
    expect(
      readLabelFile('{"size":{"name":"A","width":58,"height":40},"elements":[{"type":"text","x":1e999,"y":2}]}'),
    ).toMatchObject({ elements: [] });
  });
});

describe('what an import tells', () => {
  const reading = (elements: unknown[]) => readLabelFile(JSON.stringify({ name: 'Crate', size: SIZE, elements }));

  it('keeps a number given as content as its text, not the palette default', () => {
    const read = reading([
      { type: 'qrcode', x: 1, y: 1, content: 5 },
      { type: 'text', x: 1, y: 1, content: 12.5 },
    ]);
    expect(read.kind === 'label' && read.elements.map((element) => 'content' in element && element.content)).toEqual([
      '5',
      '12.5',
    ]);
  });

  it.each([
    [[TEXT], 0, 'Imported "Crate"!'],
    [[TEXT, null], 1, 'Imported "Crate" (1 element could not be read and was left out)'],
    [
      [{ type: 'circle', x: 1, y: 1 }, TEXT, 'junk', { ...TEXT, x: '1' }],
      3,
      'Imported "Crate" (3 elements could not be read and were left out)',
    ],
    [[], 0, 'Imported "Crate"!'],
  ])('counts what it left out of %j', (elements, leftOut, notice) => {
    const read = reading(elements);
    if (read.kind !== 'label') throw new Error(`refused: ${read.kind}`);
    expect(read.leftOut).toBe(leftOut);
    expect(importedNotice(read.name, read.leftOut)).toBe(notice);
  });
});
