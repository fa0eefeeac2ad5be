import type { ReactNode } from 'react';
import styles from './ScreenHeader.module.css';

/** A screen's level-1 heading and subtitle, with the screen's buttons at the right. */
export function ScreenHeader({ title, subtitle, children }: { title: string; subtitle: string; children?: ReactNode }) {
  return (
    <header className={styles.header}>
      <div>
        <h1 className={styles.title}>{title}</h1>
        <p className={styles.subtitle}>{subtitle}</p>
      </div>
      {children && <div className={styles.actions}>{children}</div>}
    </header>
  );
}
