import type { ReactNode } from 'react';
import styles from './SettingsCard.module.css';

/** A titled group of settings rows on one card. */
export function SettingsSection({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className={styles.section} aria-label={title}>
      <h2 className={styles.sectionTitle}>{title}</h2>
      <div className={styles.card}>{children}</div>
    </section>
  );
}

export interface SettingsRowProps {
  icon: ReactNode;
  label: string;
  description: string;
  /** the row's control, at the right */
  children?: ReactNode;
  /** makes the whole row clickable */
  onClick?: () => void;
  tooltip?: string;
}

/**
 * One setting: icon box, label and description at the left, its control at
 * the right. A clickable row answers a click anywhere on it; its heading is
 * the button that keyboards reach, so the row's own buttons stay apart.
 */
export function SettingsRow({ icon, label, description, children, onClick, tooltip }: SettingsRowProps) {
  const heading = <RowHeading icon={icon} label={label} description={description} />;
  return (
    <div className={onClick ? `${styles.row} ${styles.clickable}` : styles.row} title={tooltip} onClick={onClick}>
      {onClick ? (
        <button type="button" className={styles.rowTrigger} aria-label={label}>
          {heading}
        </button>
      ) : (
        heading
      )}
      {children && <div className={styles.control}>{children}</div>}
    </div>
  );
}

/** The icon box with the label and description, also used by rows that lay out their own controls. */
export function RowHeading({ icon, label, description }: { icon: ReactNode; label: string; description: string }) {
  return (
    <div className={styles.heading}>
      <span className={styles.iconBox}>{icon}</span>
      <div className={styles.text}>
        <div className={styles.label}>{label}</div>
        <div className={styles.description}>{description}</div>
      </div>
    </div>
  );
}

/** An on/off switch bound to one boolean setting. */
export function SettingsSwitch({
  checked,
  onChange,
  label,
}: {
  checked: boolean;
  onChange: (on: boolean) => void;
  label: string;
}) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={checked}
      aria-label={label}
      className={checked ? `${styles.switch} ${styles.on}` : styles.switch}
      onClick={() => onChange(!checked)}
    >
      <span className={styles.knob} />
    </button>
  );
}
