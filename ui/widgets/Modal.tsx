import * as Dialog from '@radix-ui/react-dialog';
import { X } from 'lucide-react';
import type { CSSProperties, ReactElement, ReactNode } from 'react';
import styles from './Modal.module.css';

export interface ModalProps {
  open: boolean;
  /** false when the user dismisses the dialog, true when `trigger` opens it */
  onOpenChange: (open: boolean) => void;
  title: ReactNode;
  description?: ReactNode;
  children: ReactNode;
  footer?: ReactNode;
  /** pressing this element itself opens the dialog */
  trigger?: ReactElement;
  /** width limit of the frame, a CSS length or pixels; 560 px when left out */
  maxWidth?: string | number;
}

/** An `onOpenChange` for a dialog that only the page opens: dismissing it calls `onClose`. */
export function closeOnDismiss(onClose: () => void): (open: boolean) => void {
  return (open) => {
    if (!open) onClose();
  };
}

/** The frame of every dialog: a heading with a close button, a scrolling body and an optional footer. */
export function Modal({ open, onOpenChange, title, description, children, footer, trigger, maxWidth }: ModalProps) {
  const width = typeof maxWidth === 'number' ? `${maxWidth}px` : maxWidth;
  const frameStyle = width === undefined ? undefined : ({ '--modal-max-width': width } as CSSProperties);
  return (
    <Dialog.Root open={open} onOpenChange={onOpenChange}>
      {trigger && <Dialog.Trigger asChild>{trigger}</Dialog.Trigger>}
      <Dialog.Portal>
        <Dialog.Overlay className={styles.overlay} />
        <Dialog.Content
          className={styles.frame}
          style={frameStyle}
          {...(description === undefined ? { 'aria-describedby': undefined } : {})}
        >
          <div className={styles.header}>
            <div>
              <Dialog.Title className={styles.title}>{title}</Dialog.Title>
              {description !== undefined && (
                <Dialog.Description className={styles.description}>{description}</Dialog.Description>
              )}
            </div>
            <Dialog.Close className={styles.close} aria-label="Close">
              <X size={18} aria-hidden />
            </Dialog.Close>
          </div>
          <div className={styles.body}>{children}</div>
          {footer !== undefined && <div className={styles.footer}>{footer}</div>}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
