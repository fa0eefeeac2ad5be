import { memo, type ReactNode } from 'react';
import { Copy, Download, PenTool, Trash } from 'lucide-react';
import type { SavedLabel } from '../model/labelTypes';
import { Button } from '../widgets/Button';
import { LibraryCard } from './LibraryCard';
import styles from './SavedLabelCard.module.css';

export interface SavedLabelActions {
  onExport: (label: SavedLabel) => void;
  onDuplicate: (label: SavedLabel) => void;
  onDelete: (label: SavedLabel) => void;
  onEdit: (label: SavedLabel) => void;
}

/**
 * A saved label's card with its four actions. Cards the search keeps are not
 * drawn again while the user types, which matters in a library of hundreds.
 */
export const SavedLabelCard = memo(function SavedLabelCard({
  label,
  onExport,
  onDuplicate,
  onDelete,
  onEdit,
  paintWhenInView,
}: SavedLabelActions & { label: SavedLabel; paintWhenInView: boolean }) {
  return (
    <LibraryCard
      name={label.name}
      description={label.description}
      size={label.size}
      elements={label.elements}
      thumbnailMaxW={180}
      paintWhenInView={paintWhenInView}
    >
      <IconAction title="Export JSON" onClick={() => onExport(label)}>
        <Download size={14} />
      </IconAction>
      <IconAction title="Duplicate" onClick={() => onDuplicate(label)}>
        <Copy size={14} />
      </IconAction>
      <IconAction title="Delete" onClick={() => onDelete(label)}>
        <Trash size={14} />
      </IconAction>
      <Button variant="secondary" size="sm" className={styles.edit} onClick={() => onEdit(label)}>
        <PenTool size={12} />
        Edit
      </Button>
    </LibraryCard>
  );
});

function IconAction({ title, onClick, children }: { title: string; onClick: () => void; children: ReactNode }) {
  return (
    <button type="button" className={styles.iconAction} title={title} aria-label={title} onClick={onClick}>
      {children}
    </button>
  );
}
