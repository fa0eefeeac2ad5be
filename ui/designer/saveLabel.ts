import type { LabelSize } from '../model/labelTypes';

/** The categories a saved label can be filed under. */
export const LABEL_CATEGORIES: readonly { value: string; label: string }[] = [
  { value: 'retail', label: 'Retail & Pricing' },
  { value: 'shipping', label: 'Shipping & Logistics' },
  { value: 'inventory', label: 'Warehouse & Assets' },
  { value: 'food', label: 'Food & Deli' },
  { value: 'medical', label: 'Medical & Lab' },
  { value: 'office', label: 'Office & Badges' },
  { value: 'other', label: 'Other' },
];

export const DEFAULT_LABEL_CATEGORY = 'retail';

/** The name the save dialog offers: the size's name up to its first blank. */
export function suggestedLabelName(size: LabelSize): string {
  return `Custom ${size.name.split(' ')[0]} Label`;
}
