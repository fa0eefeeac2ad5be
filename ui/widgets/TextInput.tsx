import { useId, type ComponentPropsWithRef } from 'react';
import { typedText } from './useTypedField';
import styles from './TextInput.module.css';

export type TextInputProps = ComponentPropsWithRef<'input'> & {
  label?: string;
  error?: string;
  /** called on every change with the field's text as the model keeps it (see typedText) */
  onText?: (text: string) => void;
};

export function TextInput({ label, error, id, className, onChange, onText, ...rest }: TextInputProps) {
  // Without an id of the caller's the label still names its input.
  const ownId = useId();
  const inputId = id ?? ownId;
  const inputClasses = [styles.input, error ? styles.invalid : undefined, className];
  return (
    <div className={styles.field}>
      {label && (
        <label className={styles.label} htmlFor={inputId}>
          {label}
        </label>
      )}
      <input
        id={inputId}
        className={inputClasses.filter(Boolean).join(' ')}
        aria-invalid={error ? true : undefined}
        onChange={(event) => {
          onChange?.(event);
          onText?.(typedText(event));
        }}
        {...rest}
      />
      {error && <p className={styles.error}>{error}</p>}
    </div>
  );
}
