import { describe, expect, it } from 'vitest';
import type { LabelElement, LabelSize } from '../../model/labelTypes';
import { noneLeftOut } from '../../model/leftOutNote';
import { paletteElement } from '../../model/paletteDefaults';
import { readElement, readElements } from '../../model/readElement';
import { expectedReading, expectPoisonedReading, poisonedRows, type MemberKind } from '../support/poisonedMembers';

const SIZE: LabelSize = { name: '58×40mm (Retail / Barcode)', width: 58, height: 40 };

const GOOD: Record<LabelElement['type'], LabelElement> = {
  text: {
    id: 't',
    type: 'text',
    x: 4,
    y: 4,
    rotation: 90,
    content: 'Tag',
    fontSize: '2',
    bold: true,
    width: 30,
    height: 6,
  },
  barcode: {
    id: 'b',
    type: 'barcode',
    x: 4,
    y: 14,
    rotation: 0,
    content: 'ZUM-1',
    barcodeType: 'CODE39',
    width: 32,
    height: 12,
    showText: false,
  },
  qrcode: {
    id: 'q',
    type: 'qrcode',
    x: 38,
    y: 13,
    rotation: 180,
    content: 'https://x.test',
    size: 16,
    errorCorrection: 'H',
  },
  line: { id: 'l', type: 'line', x: 4, y: 11, rotation: 0, width: 50, thickness: 3 },
  box: { id: 'x', type: 'box', x: 6, y: 8, rotation: 270, width: 40, height: 20, thickness: 4 },
};

const MEMBER_KINDS: Record<string, MemberKind> = {
  id: 'text',
  type: 'required',
  x: 'required number',
  y: 'required number',
  rotation: 'number',
  content: 'text',
  fontSize: 'text',
  barcodeType: 'text',
  bold: 'boolean',
  showText: 'boolean',
  width: 'number',
  height: 'number',
  size: 'number',
  thickness: 'number',
  errorCorrection: 'choice',
};

describe('readElement: every member of every kind × missing, null, number, text, boolean, object, array', () => {
  const rows = Object.values(GOOD).flatMap((good) =>
    poisonedRows(good as unknown as Record<string, unknown>).map(
      ([member, poison, , record]) => [good.type, member, poison, record] as const,
    ),
  );

  it.each(rows)('%s with %s %s', (type, member, poison, record) => {
    const good = GOOD[type] as unknown as Record<string, unknown>;
    const fallback = member === 'id' ? '' : (paletteElement(type, SIZE) as unknown as Record<string, unknown>)[member];
    const expected = expectedReading(MEMBER_KINDS[member], poison, fallback);
    const read = readElement(record, SIZE);
    expectPoisonedReading(read, good, member, expected);
    // the designer's member order, so a re-saved record reads the same
    if (read) expect(Object.keys(read)).toEqual(Object.keys(good));
  });
});

describe('readElement: values the host and the canvas cannot take', () => {
  const line = GOOD.line as unknown as Record<string, unknown>;
  const read = (members: Record<string, unknown>) =>
    readElement({ ...line, ...members }, SIZE) as unknown as Record<string, unknown>;

  it.each([
    [{ rotation: -90 }, { rotation: 270 }],
    [{ rotation: 450 }, { rotation: 90 }],
    [{ rotation: 89.6 }, { rotation: 90 }],
    [{ rotation: 1e999 }, { rotation: 0 }],
    [{ thickness: 2.5 }, { thickness: 3 }],
    [{ thickness: 2.4 }, { thickness: 2 }],
    [{ thickness: -1 }, { thickness: 2 }],
    [{ thickness: 2 ** 32 }, { thickness: 2 }],
    [{ width: 0 }, { width: 52 }],
    [{ width: -5 }, { width: 52 }],
    [
      { x: -3, y: 0.25 },
      { x: -3, y: 0.25 },
    ],
  ])('reads %o as %o', (members, expected) => {
    expect(read(members)).toMatchObject(expected);
  });

  it.each([
    // text as stored, as read
    ['a\uD800b', 'a\uFFFDb'],
    ['\uDC00', '\uFFFD'],
    ['end \uD83D', 'end \uFFFD'],
    ['\uDE00\uD83D', '\uFFFD\uFFFD'],
    // a pair is one character and stays
    ['smile \uD83D\uDE00', 'smile \uD83D\uDE00'],
  ])('reads a text holding lone surrogates, %j, as %j', (stored, read) => {
    for (const kind of ['text', 'barcode', 'qrcode'] as const) {
      expect(readElement({ ...GOOD[kind], content: stored }, SIZE)).toMatchObject({ content: read });
    }
    expect(readElement({ ...GOOD.barcode, barcodeType: stored }, SIZE)).toMatchObject({ barcodeType: read });
    expect(JSON.parse(JSON.stringify(readElement({ ...GOOD.text, content: stored }, SIZE)))).toMatchObject({
      content: read,
    });
  });

  it('takes an unknown error correction level, or one in lower case, as the default M', () => {
    expect(readElement({ ...GOOD.qrcode, errorCorrection: 'h' }, SIZE)).toMatchObject({ errorCorrection: 'M' });
  });

  it.each([['toString'], ['Text'], ['image'], [5]])('leaves out an element of type %j', (type) => {
    expect(readElement({ ...GOOD.text, type }, SIZE)).toBeNull();
  });

  it('leaves out what is no element, counts it, and keeps the order of the rest', () => {
    const leftOut = { ...noneLeftOut(), element: 1 };
    const kept = readElements([null, 'box', [1, 2], GOOD.box, { x: 1, y: 2 }, GOOD.text], SIZE, leftOut);
    expect(kept.map((element) => element.id)).toEqual(['x', 't']);
    // added to what an earlier list of the same file left out
    expect(leftOut).toEqual({ ...noneLeftOut(), element: 5 });
  });
});
