import { memo } from 'react';
import { CircleAlert, CircleCheck, Clock, FileText, PenTool, Play, Printer, Trash } from 'lucide-react';
import type { PrintJobRecord } from '../stores/printJobRecord';
import { Button } from '../widgets/Button';
import { formatRelativeTime } from './relativeTime';
import styles from './HistoryEntryRow.module.css';

export interface HistoryEntryRowProps {
  job: PrintJobRecord;
  isReprinting: boolean;
  /** a row below the first screenful */
  paintWhenInView: boolean;
  onReprint: (job: PrintJobRecord) => void;
  onEdit: (job: PrintJobRecord) => void;
  onDelete: (id: string) => void;
}

function sizeText(size: PrintJobRecord['size']): string {
  return size.name || `${size.width}×${size.height}mm`;
}

/**
 * One print attempt: copies, title with its outcome, when/where/what, and its
 * actions. Rows the list keeps are not drawn again while the user types a search.
 */
export const HistoryEntryRow = memo(function HistoryEntryRow({
  job,
  isReprinting,
  paintWhenInView,
  onReprint,
  onEdit,
  onDelete,
}: HistoryEntryRowProps) {
  const printed = job.status === 'success';
  return (
    <li
      className={paintWhenInView ? `${styles.row} ${styles.paintWhenInView}` : styles.row}
      data-testid="history-entry"
    >
      <div className={styles.quantity}>
        <span>{job.copies}x</span>
        <span className={styles.qtyLabel}>QTY</span>
      </div>
      <div className={styles.details}>
        <div className={styles.titleLine}>
          <span className={styles.title}>{job.title}</span>
          <span className={printed ? `${styles.status} ${styles.printed}` : `${styles.status} ${styles.failed}`}>
            {printed ? <CircleCheck size={11} /> : <CircleAlert size={11} />}
            {printed ? 'Printed' : 'Error'}
          </span>
        </div>
        <div className={styles.meta}>
          <span className={styles.metaItem}>
            <Clock size={12} />
            {formatRelativeTime(job.timestamp)}
          </span>
          <span>•</span>
          <span className={styles.metaItem}>
            <Printer size={12} />
            {job.printerName}
          </span>
          <span>•</span>
          <span className={styles.metaItem}>
            <FileText size={12} />
            {sizeText(job.size)}
          </span>
          {job.errorMessage && (
            <>
              <span>•</span>
              <span className={styles.error}>{job.errorMessage}</span>
            </>
          )}
        </div>
      </div>
      <div className={styles.actions}>
        {job.document && (
          <Button variant="secondary" size="sm" disabled={isReprinting} onClick={() => onReprint(job)}>
            <Play size={12} />
            {isReprinting ? 'Sending…' : 'Reprint'}
          </Button>
        )}
        <Button variant="secondary" size="sm" title="Open this label in Designer canvas" onClick={() => onEdit(job)}>
          <PenTool size={12} />
          Edit
        </Button>
        <button
          type="button"
          className={styles.remove}
          title="Remove from history log"
          aria-label="Remove from history log"
          onClick={() => onDelete(job.id)}
        >
          <Trash size={15} />
        </button>
      </div>
    </li>
  );
});
