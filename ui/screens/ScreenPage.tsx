import type { ReactNode } from 'react';
import styles from './ScreenPage.module.css';

/** A screen's centred column, at most `maxWidth` pixels wide. */
export function ScreenPage({ maxWidth, children }: { maxWidth: number; children: ReactNode }) {
  return (
    <div className={styles.page} style={{ maxWidth }}>
      {children}
    </div>
  );
}
