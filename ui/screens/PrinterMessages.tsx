import { usePrinterStore } from '../stores/printerStore';
import { MessageBanner } from './MessageBanner';

export interface PrinterMessagesProps {
  iconSize: number;
  /** the column holding the banners */
  className: string;
  /** each banner's spacing */
  bannerClassName: string;
  /** the screen's own message, shown while the store has no success message */
  localMessage?: string | null;
}

/**
 * The printer store's error and success messages, error first; "✕" clears
 * the store's message, so it closes on every screen that shows it.
 */
export function PrinterMessages({ iconSize, className, bannerClassName, localMessage = null }: PrinterMessagesProps) {
  const lastError = usePrinterStore((state) => state.lastError);
  const success = usePrinterStore((state) => state.lastSuccessMessage) ?? localMessage;
  if (!lastError && !success) return null;
  const store = usePrinterStore.getState();
  return (
    <div className={className}>
      {lastError && (
        <MessageBanner
          tone="error"
          message={lastError}
          iconSize={iconSize}
          className={bannerClassName}
          onClose={() => store.clearError()}
        />
      )}
      {success && (
        <MessageBanner
          tone="success"
          message={success}
          iconSize={iconSize}
          className={bannerClassName}
          onClose={() => store.clearSuccessMessage()}
        />
      )}
    </div>
  );
}
