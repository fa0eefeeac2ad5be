export type TemplateCategory = 'retail' | 'shipping' | 'inventory' | 'food' | 'medical' | 'office' | 'warning';

export type TemplateCategoryId = 'all' | TemplateCategory;

export interface TemplateCategoryEntry {
  id: TemplateCategoryId;
  label: string;
}

/** The catalog filter as the dashboard labels it; the library calls "all" "All Presets". */
export const TEMPLATE_CATEGORIES: readonly TemplateCategoryEntry[] = [
  { id: 'all', label: 'All Templates' },
  { id: 'retail', label: 'Retail & Pricing' },
  { id: 'shipping', label: 'Shipping & Logistics' },
  { id: 'inventory', label: 'Warehouse & Asset' },
  { id: 'food', label: 'Food & Deli' },
  { id: 'medical', label: 'Medical & Lab' },
  { id: 'office', label: 'Badges & Office' },
  { id: 'warning', label: 'Warning & Handling' },
];
