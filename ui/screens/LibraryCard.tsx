import type { ReactNode } from 'react';
import { Layers } from 'lucide-react';
import type { LabelElement, LabelSize } from '../model/labelTypes';
import { sizeBadge } from '../model/labelTemplates';
import { LibraryThumbnail } from './LibraryThumbnail';
import styles from './LibraryCard.module.css';

export interface LibraryCardProps {
  name: string;
  description?: string;
  size: LabelSize;
  elements: readonly LabelElement[];
  thumbnailMaxW: number;
  /** a card below the first screenful, laid out and painted only once it comes into view */
  paintWhenInView?: boolean;
  /** the footer's right-hand actions */
  children: ReactNode;
}

/** A card of the library's grids: preview, name with its size badge, description, element count and actions. */
export function LibraryCard({
  name,
  description,
  size,
  elements,
  thumbnailMaxW,
  paintWhenInView = false,
  children,
}: LibraryCardProps) {
  const className = paintWhenInView ? `${styles.card} ${styles.paintWhenInView}` : styles.card;
  return (
    <article className={className} aria-label={name}>
      <div className={styles.preview}>
        <LibraryThumbnail width={size.width} height={size.height} elements={elements} maxW={thumbnailMaxW} maxH={90} />
      </div>
      <div className={styles.body}>
        <div className={styles.nameRow}>
          <h3 className={styles.name}>{name}</h3>
          <span className={styles.sizeBadge}>{sizeBadge(size)}</span>
        </div>
        {description && <p className={styles.description}>{description}</p>}
      </div>
      <div className={styles.footer}>
        <span className={styles.count}>
          <Layers size={13} />
          {elements.length} elements
        </span>
        <div className={styles.actions}>{children}</div>
      </div>
    </article>
  );
}
