import { CircleAlert, CircleCheck } from 'lucide-react';
import styles from './MessageBanner.module.css';

export interface MessageBannerProps {
  tone: 'error' | 'success';
  message: string;
  onClose: () => void;
  iconSize: number;
  /** the screen's own spacing and border */
  className?: string;
}

/** A printer message shown above a screen's content, with a "✕" that closes it. */
export function MessageBanner({ tone, message, onClose, iconSize, className = '' }: MessageBannerProps) {
  const Icon = tone === 'error' ? CircleAlert : CircleCheck;
  return (
    <div
      className={`${styles.banner} ${styles[tone]} ${className}`.trim()}
      role={tone === 'error' ? 'alert' : 'status'}
    >
      <Icon size={iconSize} className={styles.icon} />
      <span className={styles.message}>{message}</span>
      <button type="button" className={styles.close} onClick={onClose} aria-label="Close message">
        ✕
      </button>
    </div>
  );
}
