import { ArrowRight, ChevronDown, Plus } from 'lucide-react';
import { LABEL_SIZE_PRESETS } from '../model/labelSizePresets';
import { LABEL_TEMPLATES, sizeBadge } from '../model/labelTemplates';
import type { LabelSize, LabelTemplate } from '../model/labelTypes';
import { sizeInMm } from './BlankPresets';
import { TemplateThumbnail } from './TemplateThumbnail';
import styles from './NewLabelSection.module.css';

const FEATURED_COUNT = 4;
const BLANK_LABEL_SIZE = LABEL_SIZE_PRESETS[0];

interface NewLabelSectionProps {
  onOpenTemplate: (template: LabelTemplate) => void;
  onStartBlank: (size: LabelSize) => void;
}

function scrollToCatalog() {
  document.getElementById('catalog-section')?.scrollIntoView({ behavior: 'smooth' });
}

/** A blank label and the first catalog templates, one click each. */
export function NewLabelSection({ onOpenTemplate, onStartBlank }: NewLabelSectionProps) {
  return (
    <section className={styles.section}>
      <div className={styles.header}>
        <h2 className={styles.title}>
          <ChevronDown size={15} />
          New
        </h2>
        <button type="button" className={styles.more} onClick={scrollToCatalog}>
          More templates
          <ArrowRight size={13} />
        </button>
      </div>
      <div className={styles.grid}>
        <button
          type="button"
          className={styles.card}
          title="Create a new label from scratch"
          onClick={() => onStartBlank(BLANK_LABEL_SIZE)}
        >
          <div className={`${styles.preview} ${styles.blankPreview}`}>
            <div className={styles.sheet}>
              <Plus size={20} />
            </div>
          </div>
          <span className={styles.cardTitle}>Blank Label</span>
          <span className={styles.caption}>{sizeInMm(BLANK_LABEL_SIZE)}</span>
        </button>
        {LABEL_TEMPLATES.slice(0, FEATURED_COUNT).map((template) => (
          <button
            key={template.id}
            type="button"
            className={styles.card}
            title={`Open ${template.name}`}
            onClick={() => onOpenTemplate(template)}
          >
            <div className={`${styles.preview} ${styles.thumbnailArea}`}>
              <TemplateThumbnail template={template} maxW={145} maxH={80} />
            </div>
            <span className={styles.cardTitle}>{template.name}</span>
            <span className={styles.caption}>{sizeBadge(template.size)}</span>
          </button>
        ))}
      </div>
    </section>
  );
}
