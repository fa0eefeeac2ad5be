import { expect } from 'vitest';

// What a hand-edited file or an old backup may hold where a member belongs:
// the member missing, or a value of each JSON type.

export const POISONS: readonly (readonly [name: string, value: unknown])[] = [
  ['missing', undefined],
  ['null', null],
  ['a number', 42],
  ['a text', 'x'],
  ['a boolean', true],
  ['an object', { a: 1 }],
  ['an array', [1]],
];

/** `record` with `member` set to `value`; without the member when `value` is undefined. */
export function withMember(record: Record<string, unknown>, member: string, value: unknown): Record<string, unknown> {
  const { [member]: _replaced, ...rest } = record;
  return value === undefined ? rest : { ...rest, [member]: value };
}

/** Every member of `record` with every poison, as rows of [member, poison name, poison value, poisoned record]. */
export function poisonedRows(record: Record<string, unknown>): [string, string, unknown, Record<string, unknown>][] {
  return Object.keys(record).flatMap((member) =>
    POISONS.map(
      ([name, value]) =>
        [member, name, value, withMember(record, member, value)] as [string, string, unknown, Record<string, unknown>],
    ),
  );
}

const LEFT_OUT = Symbol('left out');

/** Marks a poison after which the whole record is left out. */
export const RECORD_LEFT_OUT: unknown = LEFT_OUT;

/** How a member of each kind reads each poison; `fallback` is its default. */
export type MemberKind = 'text' | 'number' | 'boolean' | 'choice' | 'required number' | 'required';

export function expectedReading(kind: MemberKind, poison: string, fallback: unknown): unknown {
  const table: Record<MemberKind, Record<string, unknown>> = {
    text: { 'a number': '42', 'a text': 'x', 'a boolean': 'true' },
    number: { 'a number': 42 },
    boolean: { 'a boolean': true },
    // neither 42, "x" nor true is one of the choices
    choice: {},
    'required number': {
      missing: LEFT_OUT,
      null: LEFT_OUT,
      'a number': 42,
      'a text': LEFT_OUT,
      'a boolean': LEFT_OUT,
      'an object': LEFT_OUT,
      'an array': LEFT_OUT,
    },
    required: {
      missing: LEFT_OUT,
      null: LEFT_OUT,
      'a number': LEFT_OUT,
      'a text': LEFT_OUT,
      'a boolean': LEFT_OUT,
      'an object': LEFT_OUT,
      'an array': LEFT_OUT,
    },
  };
  return Object.hasOwn(table[kind], poison) ? table[kind][poison] : fallback;
}

/** Checks what a reader made of `record` with `member` poisoned: nothing when `expected` leaves the record out, otherwise the record with that member read as `expected`. */
export function expectPoisonedReading(read: unknown, record: object, member: string, expected: unknown): void {
  if (expected === RECORD_LEFT_OUT) expect(read).toBeNull();
  else expect(read).toEqual(withMember(record as Record<string, unknown>, member, expected));
}
