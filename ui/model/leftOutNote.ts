// What the readers of records from outside the page left out, counted by
// kind, and the one phrase every notice tells it with.

/** The kinds of record a reader leaves out, by the word a notice names one with. */
export type LeftOutKind = 'setting' | 'label' | 'element';

/** How many records of each kind were left out; a reader adds to the kinds it reads. */
export type LeftOutCounts = Record<LeftOutKind, number>;

/** Counts to hand to the readers of one file. */
export function noneLeftOut(): LeftOutCounts {
  return { setting: 0, label: 0, element: 0 };
}

export function anyLeftOut(counts: Partial<LeftOutCounts>): boolean {
  return Object.values(counts).some((count) => count > 0);
}

const KIND_ORDER: readonly LeftOutKind[] = ['setting', 'label', 'element'];

/**
 * "1 element could not be read and was left out", "3 settings and 2 elements
 * could not be read and were left out"; kinds with none are not named.
 */
export function leftOutNote(counts: Partial<LeftOutCounts>): string {
  const kinds = KIND_ORDER.filter((kind) => (counts[kind] ?? 0) > 0);
  const named = kinds.map((kind) => `${counts[kind]} ${kind}${counts[kind] === 1 ? '' : 's'}`);
  const subject = named.length > 1 ? `${named.slice(0, -1).join(', ')} and ${named.at(-1)}` : named.join('');
  const justOne = kinds.length === 1 && counts[kinds[0]] === 1;
  return `${subject} could not be read and ${justOne ? 'was' : 'were'} left out`;
}
