import styles from './PillGroup.module.css';

export interface PillOption<T extends string> {
  value: T;
  label: string;
}

export interface PillGroupProps<T extends string> {
  /** names the group for assistive technology */
  label: string;
  options: readonly PillOption<T>[];
  value: T;
  onChange: (value: T) => void;
  /** text size: "sm" for a list's filter, "xs" inside a settings row */
  size: 'sm' | 'xs';
}

/** A row of choices in one grey pill; the chosen one filled in the primary colour. */
export function PillGroup<T extends string>({ label, options, value, onChange, size }: PillGroupProps<T>) {
  return (
    <div className={styles.group} role="group" aria-label={label}>
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          className={[styles.pill, styles[size], option.value === value ? styles.active : ''].join(' ').trim()}
          aria-pressed={option.value === value}
          onClick={() => onChange(option.value)}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}
