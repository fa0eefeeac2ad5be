import { MessageBanner } from '../screens/MessageBanner';
import { useStorageNoticesStore } from '../stores/storageNotices';
import styles from './StorageNotice.module.css';

/** What the user asked to keep and storage did not keep, over whichever screen is shown, until closed. */
export function StorageNotice() {
  const notice = useStorageNoticesStore((state) => state.notice);
  const dismiss = useStorageNoticesStore((state) => state.dismiss);
  if (!notice) return null;
  return (
    <MessageBanner
      key={notice.id}
      tone="error"
      message={notice.text}
      onClose={dismiss}
      iconSize={18}
      className={styles.notice}
    />
  );
}
