// What the readers of records from outside the page left out, counted by
// kind, and the one phrase every notice tells it with.

/** The kinds of record a reader leaves out when it cannot read them, by the word a notice names one with. */
export type LeftOutKind = 'setting' | 'label' | 'element';

/**
 * How many records of each kind were left out because they could not be read,
 * and how many labels were left out because an earlier label of the same list
 * holds their id; a reader adds to the counts it reads.
 */
export type LeftOutCounts = Record<LeftOutKind | 'repeatedLabel', number>;

/** Counts to hand to the readers of one file. */
export function noneLeftOut(): LeftOutCounts {
  return { setting: 0, label: 0, element: 0, repeatedLabel: 0 };
}

export function anyLeftOut(counts: Partial<LeftOutCounts>): boolean {
  return Object.values(counts).some((count) => count > 0);
}

const KIND_ORDER: readonly LeftOutKind[] = ['setting', 'label', 'element'];

const counted = (count: number, word: string) => `${count} ${word}${count === 1 ? '' : 's'}`;

/** "3 settings and 2 elements could not be read", or null when every record was read. */
function unreadableClause(counts: Partial<LeftOutCounts>): { text: string; justOne: boolean } | null {
  const kinds = KIND_ORDER.filter((kind) => (counts[kind] ?? 0) > 0);
  if (kinds.length === 0) return null;
  const named = kinds.map((kind) => counted(counts[kind] ?? 0, kind));
  const subject = named.length > 1 ? `${named.slice(0, -1).join(', ')} and ${named.at(-1)}` : named[0];
  return { text: `${subject} could not be read`, justOne: kinds.length === 1 && counts[kinds[0]] === 1 };
}

/** "2 labels had the same id as an earlier label", or null when none had. */
function repeatedClause(counts: Partial<LeftOutCounts>): { text: string; justOne: boolean } | null {
  const repeated = counts.repeatedLabel ?? 0;
  if (repeated === 0) return null;
  return { text: `${counted(repeated, 'label')} had the same id as an earlier label`, justOne: repeated === 1 };
}

/**
 * "1 element could not be read and was left out", "3 settings and 2 elements
 * could not be read and were left out", "1 label had the same id as an earlier
 * label and was left out"; kinds with none are not named.
 */
export function leftOutNote(counts: Partial<LeftOutCounts>): string {
  const clauses = [unreadableClause(counts), repeatedClause(counts)].filter((clause) => clause !== null);
  if (clauses.length > 1) return `${clauses.map((clause) => clause.text).join(' and ')}; they were left out`;
  const [{ text, justOne }] = clauses;
  return `${text} and ${justOne ? 'was' : 'were'} left out`;
}
