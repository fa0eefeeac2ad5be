import { CircleCheck } from 'lucide-react';
import styles from './DesignerNotice.module.css';

/** The short-lived message in the window's lower right corner. */
export function DesignerNotice({ text }: { text: string }) {
  return (
    <div className={styles.notice} role="status">
      <CircleCheck size={16} aria-hidden />
      {text}
    </div>
  );
}
