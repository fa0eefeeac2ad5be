// The one reader of each label record that comes from outside the page: its
// size, the size with its elements, and a label of the user's library and
// the library's list.
import { keepFirstOfEachId } from './firstOfEachId';
import { isLabelSide } from './labelSizeBounds';
import type { LabelDocument, LabelSize, SavedLabel } from './labelTypes';
import type { LeftOutCounts } from './leftOutNote';
import { readElements } from './readElement';
import { isPlainObject, textOr } from './recordMembers';

/** The name of a label that was given none. */
export const UNNAMED_LABEL = 'Custom Label';

const UNNAMED_SIZE = 'Custom';

/** A category the save dialog offers for labels that fit no other. */
const OTHER_CATEGORY = 'other';

/** A size the printer, the canvas and the preview can all take, else null. */
export function readLabelSize(value: unknown): LabelSize | null {
  if (!isPlainObject(value) || !isLabelSide(value.width) || !isLabelSide(value.height)) return null;
  return { name: textOr(value.name, UNNAMED_SIZE), width: value.width, height: value.height };
}

/**
 * A usable size and a list of elements, of which the unusable ones are left
 * out (and counted in `leftOut`); else null, and none is counted.
 */
export function readLabelDocument(value: unknown, leftOut?: LeftOutCounts): LabelDocument | null {
  if (!isPlainObject(value) || !Array.isArray(value.elements)) return null;
  const size = readLabelSize(value.size);
  return size && { size, elements: readElements(value.elements, size, leftOut) };
}

/**
 * A label of the library, its unusable elements left out and counted in
 * `leftOut`; one without a usable size or an elements list is null.
 */
export function readSavedLabel(value: unknown, leftOut?: LeftOutCounts): SavedLabel | null {
  const document = readLabelDocument(value, leftOut);
  if (!document || !isPlainObject(value)) return null;
  const description = textOr(value.description, undefined);
  return {
    // A label without an id could not be told apart from its neighbours when deleted.
    id: textOr(value.id, '') || crypto.randomUUID(),
    name: textOr(value.name, UNNAMED_LABEL),
    category: textOr(value.category, OTHER_CATEGORY),
    ...(description === undefined ? {} : { description }),
    updatedAt: textOr(value.updatedAt, ''),
    size: document.size,
    elements: document.elements,
  };
}

/**
 * The labels of a library list, read in order: an entry that is no label is
 * left out, and so is a label whose id an earlier one holds. Both are counted
 * in `leftOut`.
 */
export function readSavedLabels(entries: readonly unknown[], leftOut?: LeftOutCounts): SavedLabel[] {
  const labels = entries.flatMap((entry) => readSavedLabel(entry, leftOut) ?? []);
  const firstOfEachId = keepFirstOfEachId(labels);
  if (leftOut) {
    leftOut.label += entries.length - labels.length;
    leftOut.repeatedLabel += labels.length - firstOfEachId.length;
  }
  return firstOfEachId;
}
