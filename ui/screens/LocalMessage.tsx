import type { ReactNode } from 'react';
import styles from './LocalMessage.module.css';

export interface LocalMessageProps {
  /** nothing is shown while it is null */
  message: string | null;
  icon?: ReactNode;
  /** the screen's own spacing around it */
  className?: string;
}

/** A screen's own short-lived message, in the primary colour for good and bad news alike. */
export function LocalMessage({ message, icon, className }: LocalMessageProps) {
  if (message === null) return null;
  return (
    <div className={className ? `${styles.message} ${className}` : styles.message} role="status">
      {icon}
      <span>{message}</span>
    </div>
  );
}
