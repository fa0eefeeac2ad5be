import { CircleAlert, CircleCheck } from 'lucide-react';
import styles from './DesignerNotice.module.css';

/** The short-lived message in the window's lower right corner; a refusal shows in the error colour. */
export function DesignerNotice({ text, refused = false }: { text: string; refused?: boolean }) {
  const Icon = refused ? CircleAlert : CircleCheck;
  return (
    <div className={refused ? `${styles.notice} ${styles.refused}` : styles.notice} role="status">
      <Icon size={16} aria-hidden />
      {text}
    </div>
  );
}
