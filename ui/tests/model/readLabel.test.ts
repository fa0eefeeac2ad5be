import { describe, expect, it } from 'vitest';
import type { SavedLabel } from '../../model/labelTypes';
import { noneLeftOut } from '../../model/leftOutNote';
import { readLabelDocument, readLabelSize, readSavedLabel, readSavedLabels } from '../../model/readLabel';
import { expectedReading, expectPoisonedReading, poisonedRows, type MemberKind } from '../support/poisonedMembers';

const SIZE = { name: '58×40mm (Retail / Barcode)', width: 58, height: 40 };
const LINE = { id: 'l', type: 'line', x: 4, y: 11, rotation: 0, width: 50, thickness: 3 };
const LABEL: SavedLabel = {
  id: 'custom-1',
  name: 'Shelf tag',
  category: 'retail',
  description: 'Front shelf',
  updatedAt: '2026-09-16T08:30:00.000Z',
  size: SIZE,
  elements: [LINE as SavedLabel['elements'][number]],
};

/** Member values read from the poisons where the member kinds alone do not tell. */
const EXCEPTIONS: Record<string, Record<string, unknown>> = {
  // an array is a list of elements, none of them usable here
  elements: { 'an array': [] },
  // a library entry without an id gets a fresh one, so it can be deleted on its own
  id: {
    missing: expect.any(String),
    null: expect.any(String),
    'an object': expect.any(String),
    'an array': expect.any(String),
  },
};

const LABEL_MEMBERS: Record<keyof SavedLabel, [MemberKind, unknown]> = {
  id: ['text', undefined],
  name: ['text', 'Custom Label'],
  category: ['text', 'other'],
  description: ['text', undefined],
  updatedAt: ['text', ''],
  size: ['required', undefined],
  elements: ['required', undefined],
};

describe('readSavedLabel: every member × missing, null, number, text, boolean, object, array', () => {
  it.each(poisonedRows(LABEL as unknown as Record<string, unknown>))('%s as %s', (member, poison, _value, record) => {
    const [kind, fallback] = LABEL_MEMBERS[member as keyof SavedLabel];
    const expected = EXCEPTIONS[member]?.[poison] ?? expectedReading(kind, poison, fallback);
    expectPoisonedReading(readSavedLabel(record), LABEL, member, expected);
  });

  it('reads the elements with the element reader, leaving out the unusable ones and counting them', () => {
    const leftOut = noneLeftOut();
    const read = readSavedLabel(
      {
        ...LABEL,
        elements: [null, { ...LINE, thickness: 2.5, rotation: -90 }, { type: 'line' }],
      },
      leftOut,
    );
    expect(read?.elements).toEqual([{ ...LINE, thickness: 3, rotation: 270 }]);
    expect(leftOut).toEqual({ ...noneLeftOut(), element: 2 });
  });
});

describe('readSavedLabels: one label per id, the first the list holds', () => {
  const named = (id: string | undefined, name: string) => ({ ...LABEL, id, name });
  it.each([
    [
      'two labels with one id',
      [named('dup', 'Dup First'), named('dup', 'Dup Second')],
      ['Dup First'],
      { repeatedLabel: 1 },
    ],
    [
      'a repeat after an entry that is no label',
      [named('dup', 'Dup First'), 7, named('dup', 'Dup Second'), named('other', 'Other'), named('dup', 'Dup Third')],
      ['Dup First', 'Other'],
      { label: 1, repeatedLabel: 2 },
    ],
    [
      'an id whose first holder is no label',
      [{ ...named('dup', 'Sizeless'), size: '58x40' }, named('dup', 'Dup Second')],
      ['Dup Second'],
      { label: 1 },
    ],
    // each gets an id of its own
    ['labels without an id', [named(undefined, 'One'), named(undefined, 'Two')], ['One', 'Two'], {}],
  ])('%s', (_case, entries, names, counts) => {
    const leftOut = noneLeftOut();
    const read = readSavedLabels(entries, leftOut);
    expect(read.map((label) => label.name)).toEqual(names);
    expect(new Set(read.map((label) => label.id)).size).toBe(read.length);
    expect(leftOut).toEqual({ ...noneLeftOut(), ...counts });
  });
});

describe('readLabelSize: every member × missing, null, number, text, boolean, object, array', () => {
  const KINDS: Record<string, [MemberKind, unknown]> = {
    name: ['text', 'Custom'],
    width: ['required number', undefined],
    height: ['required number', undefined],
  };
  it.each(poisonedRows(SIZE))('%s as %s', (member, poison, _value, record) => {
    const [kind, fallback] = KINDS[member];
    const expected = expectedReading(kind, poison, fallback);
    expectPoisonedReading(readLabelSize(record), SIZE, member, expected);
  });

  it.each([
    ['a zero width', { width: 0 }],
    ['a negative height', { height: -1 }],
    ['a side over a metre', { width: 1000.5 }],
    ['an infinite side', { height: Infinity }],
  ])('leaves out a size with %s', (_case, members) => {
    expect(readLabelSize({ ...SIZE, ...members })).toBeNull();
  });

  it.each([null, 42, 'big', true, [58, 40]])('leaves out a size that is %j', (value) => {
    expect(readLabelSize(value)).toBeNull();
  });

  it('reads a name holding a lone surrogate with U+FFFD in its place', () => {
    expect(readLabelSize({ ...SIZE, name: 'Shelf \uDBFF' })).toMatchObject({ name: 'Shelf \uFFFD' });
  });
});

describe('readLabelDocument', () => {
  it.each([
    ['no elements list', { size: SIZE }],
    ['elements that are an object', { size: SIZE, elements: { 0: LINE } }],
    ['no usable size', { size: { ...SIZE, width: '58' }, elements: [null, LINE] }],
    ['no record at all', 'label'],
  ])('leaves out a document with %s, counting none of its elements', (_case, value) => {
    const leftOut = noneLeftOut();
    expect(readLabelDocument(value, leftOut)).toBeNull();
    expect(leftOut.element).toBe(0);
  });
});
