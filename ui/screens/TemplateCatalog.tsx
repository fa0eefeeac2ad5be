import { useEffect, useState } from 'react';
import { ArrowRight, Layers, Search } from 'lucide-react';
import { LABEL_TEMPLATES, filterTemplates, sizeBadge } from '../model/labelTemplates';
import type { LabelTemplate } from '../model/labelTypes';
import { TEMPLATE_CATEGORIES, type TemplateCategoryId } from '../model/templateCategories';
import { Button } from '../widgets/Button';
import { typedText } from '../widgets/useTypedField';
import { CategoryPills } from './CategoryPills';
import { TemplateThumbnail } from './TemplateThumbnail';
import styles from './TemplateCatalog.module.css';

/** True from the frame after the first one painted with this component on. */
function usePaintedOnce(): boolean {
  const [painted, setPainted] = useState(false);
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(() => setPainted(true));
    });
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, []);
  return painted;
}

/** The whole catalog with its category pills and search; the filter starts afresh on every visit. */
export function TemplateCatalog({ onOpenTemplate }: { onOpenTemplate: (template: LabelTemplate) => void }) {
  const [category, setCategory] = useState<TemplateCategoryId>('all');
  const [search, setSearch] = useState('');
  const listed = filterTemplates(LABEL_TEMPLATES, category, search);
  // The catalog starts at the fold: its pictures wait for the screen's first paint.
  const drawn = usePaintedOnce();

  return (
    <section id="catalog-section" className={styles.section}>
      <div className={styles.toolbar}>
        <CategoryPills categories={TEMPLATE_CATEGORIES} active={category} onChange={setCategory} />
        <label className={styles.search}>
          <Search size={14} className={styles.searchIcon} />
          <input
            type="text"
            className={styles.searchInput}
            placeholder="Search for a template..."
            value={search}
            onChange={(event) => setSearch(typedText(event))}
          />
        </label>
      </div>
      <div className={styles.grid} data-testid="catalog-grid">
        {listed.map((template) => (
          <article key={template.id} className={styles.card}>
            <TemplateThumbnail template={template} maxW={210} maxH={94} drawn={drawn} />
            <div className={styles.nameRow}>
              <h3 className={styles.name}>{template.name}</h3>
              <span className={styles.sizeBadge}>{sizeBadge(template.size)}</span>
            </div>
            <p className={styles.description}>{template.description}</p>
            <div className={styles.footer}>
              <span className={styles.count}>
                <Layers size={13} />
                {template.elements.length} elements
              </span>
              <Button variant="secondary" size="sm" onClick={() => onOpenTemplate(template)}>
                Customize & Print
                <ArrowRight size={13} />
              </Button>
            </div>
          </article>
        ))}
      </div>
    </section>
  );
}
