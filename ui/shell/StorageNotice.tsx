import { useLayoutEffect, useRef } from 'react';
import { MessageBanner } from '../screens/MessageBanner';
import { useStorageNoticesStore, type StorageNotice as Notice } from '../stores/storageNotices';
import styles from './StorageNotice.module.css';

/** The room the notice keeps at the top of the window, left free by the screens and the dialog frame. */
const NOTICE_TOP_RESERVE = '--notice-top-reserve';
/** Space between the notice and what moves below it, pixels. */
const GAP_BELOW = 8;

/** What the user asked to keep and storage did not keep, over whichever screen is shown, until closed. */
export function StorageNotice() {
  const notice = useStorageNoticesStore((state) => state.notice);
  const dismiss = useStorageNoticesStore((state) => state.dismiss);
  if (!notice) return null;
  return <ShownNotice key={notice.id} notice={notice} onClose={dismiss} />;
}

/**
 * The notice stays above dialogs, so a save refused in a dialog is told while
 * the dialog stays open; screens and dialogs move below it, so it never hides
 * a heading, a title or a button, however many lines it takes.
 */
function ShownNotice({ notice, onClose }: { notice: Notice; onClose: () => void }) {
  const place = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const shown = place.current!;
    const root = document.documentElement.style;
    const reserve = () =>
      root.setProperty(NOTICE_TOP_RESERVE, `${Math.ceil(shown.getBoundingClientRect().bottom) + GAP_BELOW}px`);
    reserve();
    // Its lines change with the window's width and once the page's font has loaded.
    const resized = typeof ResizeObserver === 'function' ? new ResizeObserver(reserve) : null;
    resized?.observe(shown);
    return () => {
      resized?.disconnect();
      root.removeProperty(NOTICE_TOP_RESERVE);
    };
  }, []);
  return (
    <div ref={place} className={styles.place}>
      <MessageBanner tone="error" message={notice.text} onClose={onClose} iconSize={18} className={styles.notice} />
    </div>
  );
}
