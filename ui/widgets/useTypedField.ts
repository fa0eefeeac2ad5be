import { useState, type ChangeEvent } from 'react';
import { wellFormedText } from '../model/wellFormedText';

/**
 * A field's text as the model keeps it, the one road by which typed text
 * enters it: a lone surrogate (pasted, or left by an input method) becomes
 * U+FFFD, which is also what the screen draws for it.
 */
export function typedText(event: ChangeEvent<HTMLInputElement | HTMLTextAreaElement>): string {
  return wellFormedText(event.target.value);
}

export interface TypedField<T> {
  /** for the field's input element */
  inputProps: {
    value: string;
    onChange: (event: ChangeEvent<HTMLInputElement>) => void;
    onBlur: () => void;
  };
  /** Ends the typing now, as leaving the field does: the field shows the kept value, which is given. */
  commit: () => T;
}

/**
 * A field that shows the text as the user types it (also an empty or half
 * typed one) and shows the kept value, in its own form, once it is left or
 * committed. Showing the value read from each key instead rewrites the text
 * under the cursor: a cleared "1" would come back as "1" and a typed 5 would
 * then make 15. Each key still keeps the value `read` makes of the text, so
 * what the field stands for follows the typing.
 */
export function useTypedField<T>(
  value: T,
  keep: (value: T) => void,
  read: (text: string) => T,
  show: (value: T) => string = String,
): TypedField<T> {
  const [draft, setDraft] = useState<string | null>(null);
  // Every key has kept its value already; ending the typing only shows it.
  const commit = () => {
    if (draft === null) return value;
    setDraft(null);
    return read(draft);
  };
  return {
    inputProps: {
      value: draft ?? show(value),
      onChange: (event) => {
        const text = typedText(event);
        setDraft(text);
        keep(read(text));
      },
      onBlur: () => void commit(),
    },
    commit,
  };
}
