import { useState } from 'react';
import type { LabelElement } from '../model/labelTypes';

/** True when `after` keeps none of the elements of `before`: none of their nodes can be reused. */
export function replacesEveryElement(before: readonly LabelElement[], after: readonly LabelElement[]): boolean {
  if (before.length === 0 && after.length === 0) return false;
  const ids = new Set(before.map((element) => element.id));
  return !after.some((element) => ids.has(element.id));
}

/**
 * A key for the group that holds the element nodes, new whenever the elements
 * are replaced wholesale (a label opened, a clearing undone). A fresh group
 * gets its nodes in one pass; placing thousands of new nodes one by one
 * among their siblings costs the square of their count in React and Konva.
 */
export function useElementGroupKey(elements: readonly LabelElement[]): number {
  const [shown, setShown] = useState({ elements, key: 0 });
  if (shown.elements === elements) return shown.key;
  const key = replacesEveryElement(shown.elements, elements) ? shown.key + 1 : shown.key;
  setShown({ elements, key });
  return key;
}
