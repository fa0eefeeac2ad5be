import { ChevronDown } from 'lucide-react';
import { useId } from 'react';
import styles from './SelectField.module.css';

export interface SelectOption {
  value: string;
  label: string;
}

export interface SelectFieldProps {
  /** shown above the drop-down; without it `ariaLabel` names it */
  label?: string;
  ariaLabel?: string;
  value: string;
  options: readonly SelectOption[];
  onChange: (value: string) => void;
  className?: string;
}

/** A drop-down with the designer's look; a value none of the options holds is shown, not offered. */
export function SelectField({ label, ariaLabel, value, options, onChange, className }: SelectFieldProps) {
  const id = useId();
  const matches = options.some((option) => option.value === value);
  return (
    <div className={[styles.field, className].filter(Boolean).join(' ')}>
      {label && (
        <label className={styles.label} htmlFor={id}>
          {label}
        </label>
      )}
      <div className={styles.wrap}>
        <select
          id={id}
          className={styles.select}
          aria-label={label ? undefined : ariaLabel}
          value={value}
          onChange={(event) => onChange(event.target.value)}
        >
          {!matches && (
            <option value={value} disabled hidden>
              {value}
            </option>
          )}
          {options.map((option) => (
            <option key={option.value} value={option.value}>
              {option.label}
            </option>
          ))}
        </select>
        <ChevronDown className={styles.chevron} size={14} aria-hidden />
      </div>
    </div>
  );
}
