import { TextInput } from '../widgets/TextInput';
import { useTypedField } from '../widgets/useTypedField';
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

/** A number field that stores on every key and shows the stored value, in its own form, once it is left. */
export function NumberField({ label, shown, onText, step, min, max, className }: NumberFieldProps) {
  const { inputProps } = useTypedField(shown, onText, (text) => text);
  return (
    <div className={[styles.field, className].filter(Boolean).join(' ')}>
      <TextInput label={label} type="number" step={step} min={min} max={max} {...inputProps} />
    </div>
  );
}
