import { Search } from 'lucide-react';
import { typedText } from '../widgets/useTypedField';
import styles from './SearchBox.module.css';

export interface SearchBoxProps {
  value: string;
  onChange: (text: string) => void;
  placeholder: string;
  /** the box's width in pixels */
  width: number;
}

/** A bordered box with a search icon and a borderless field, as the history and library screens show it. */
export function SearchBox({ value, onChange, placeholder, width }: SearchBoxProps) {
  return (
    <label className={styles.box} style={{ width }}>
      <Search size={14} className={styles.icon} aria-hidden />
      <input
        type="search"
        className={styles.input}
        placeholder={placeholder}
        aria-label={placeholder}
        value={value}
        onChange={(event) => onChange(typedText(event))}
      />
    </label>
  );
}
