import type { TemplateCategoryEntry, TemplateCategoryId } from '../model/templateCategories';
import styles from './CategoryPills.module.css';

export interface CategoryPillsProps {
  categories: readonly TemplateCategoryEntry[];
  active: TemplateCategoryId;
  onChange: (category: TemplateCategoryId) => void;
}

/** One pill button per catalog category; the active one filled in the primary colour. */
export function CategoryPills({ categories, active, onChange }: CategoryPillsProps) {
  return (
    <div className={styles.categories} role="group" aria-label="Template categories">
      {categories.map((entry) => (
        <button
          key={entry.id}
          type="button"
          className={entry.id === active ? `${styles.pill} ${styles.activePill}` : styles.pill}
          aria-pressed={entry.id === active}
          onClick={() => onChange(entry.id)}
        >
          {entry.label}
        </button>
      ))}
    </div>
  );
}
