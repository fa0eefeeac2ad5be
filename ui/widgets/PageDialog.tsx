import { closeOnDismiss, Modal, type ModalProps } from './Modal';

export interface PageDialogProps extends Omit<ModalProps, 'onOpenChange' | 'trigger'> {
  /** called once when the user dismisses the dialog (Escape, a press outside the frame, the close button) */
  onClose: () => void;
}

/** The frame of a dialog that only the page opens: a `Modal` whose dismissal calls `onClose`. */
export function PageDialog({ onClose, ...frame }: PageDialogProps) {
  return <Modal {...frame} onOpenChange={closeOnDismiss(onClose)} />;
}
