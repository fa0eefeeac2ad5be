import type { ReactNode } from 'react';
import { Button } from '../widgets/Button';
import styles from './EmptyListCard.module.css';

export interface EmptyListCardProps {
  icon: ReactNode;
  title: string;
  text: string;
  actionLabel: string;
  onAction: () => void;
  /** the card's inner spacing */
  padding: string;
}

/** The dashed card a list shows when nothing is listed, with a way to make something. */
export function EmptyListCard({ icon, title, text, actionLabel, onAction, padding }: EmptyListCardProps) {
  return (
    <div className={styles.card} style={{ padding }}>
      <span className={styles.icon}>{icon}</span>
      <h2 className={styles.title}>{title}</h2>
      <p className={styles.text}>{text}</p>
      <Button variant="primary" size="sm" onClick={onAction}>
        {actionLabel}
      </Button>
    </div>
  );
}
