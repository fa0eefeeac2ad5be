import { useState } from 'react';
import { TextInput } from '../widgets/TextInput';
import styles from './NumberField.module.css';

export interface NumberFieldProps {
  label: string;
  /** the stored value as the field shows it when not being typed into */
  shown: string;
  /** called with the text on every change */
  onText: (text: string) => void;
  step?: number;
  min?: number;
  max?: number;
  className?: string;
}

/**
 * A number field that stores on every key but shows the typed text until it
 * loses the focus: showing the stored, reformatted value after each key would
 * turn the "3" of a typed "13" into "1.03".
 */
export function NumberField({ label, shown, onText, step, min, max, className }: NumberFieldProps) {
  const [draft, setDraft] = useState<string | null>(null);
  return (
    <div className={[styles.field, className].filter(Boolean).join(' ')}>
      <TextInput
        label={label}
        type="number"
        value={draft ?? shown}
        step={step}
        min={min}
        max={max}
        onChange={(event) => {
          setDraft(event.target.value);
          onText(event.target.value);
        }}
        onBlur={() => setDraft(null)}
      />
    </div>
  );
}
