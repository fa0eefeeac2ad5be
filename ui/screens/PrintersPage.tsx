import { useEffect, useState } from 'react';
import { RefreshCw } from 'lucide-react';
import { usePrinterStore } from '../stores/printerStore';
import { Button } from '../widgets/Button';
import { ConnectPrinterModal } from '../widgets/ConnectPrinterModal';
import { DeviceList } from './DeviceList';
import { HardwareUtilities } from './HardwareUtilities';
import { MessageBanner } from './MessageBanner';
import { PrinterHeroCard } from './PrinterHeroCard';
import { useTimedMessage } from './useTimedMessage';
import styles from './PrintersPage.module.css';

export const LOCAL_MESSAGE_MS = 3500;

export function PrintersPage() {
  const [connectOpen, setConnectOpen] = useState(false);
  const [localMessage, showLocalMessage] = useTimedMessage(LOCAL_MESSAGE_MS);
  const isScanning = usePrinterStore((state) => state.isScanning);
  const lastError = usePrinterStore((state) => state.lastError);
  const lastSuccessMessage = usePrinterStore((state) => state.lastSuccessMessage);
  const store = usePrinterStore.getState();
  const success = lastSuccessMessage ?? localMessage;

  useEffect(() => {
    void usePrinterStore.getState().scanDevices();
  }, []);

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <div>
          <h1 className={styles.title}>Printers &amp; Hardware</h1>
          <p className={styles.subtitle}>
            Manage thermal label printers, Bluetooth SPP wireless ports, and local network TCP connections
          </p>
        </div>
        <div className={styles.headerActions}>
          <Button variant="secondary" size="sm" disabled={isScanning} onClick={() => void store.scanDevices()}>
            <RefreshCw size={13} />
            {isScanning ? 'Scanning Ports…' : 'Rescan Devices'}
          </Button>
          <Button variant="primary" size="sm" onClick={() => setConnectOpen(true)}>
            Select / Add Printer
          </Button>
        </div>
      </header>

      {lastError && (
        <MessageBanner
          tone="error"
          message={lastError}
          iconSize={16}
          className={styles.banner}
          onClose={() => store.clearError()}
        />
      )}
      {/* The close button clears only the store's message; a local one waits for its timer. */}
      {success && (
        <MessageBanner
          tone="success"
          message={success}
          iconSize={16}
          className={styles.banner}
          onClose={() => store.clearSuccessMessage()}
        />
      )}

      <PrinterHeroCard onMessage={showLocalMessage} />
      <DeviceList onConnected={(device) => showLocalMessage(`Connected to ${device.name}`)} />
      <HardwareUtilities onMessage={showLocalMessage} />

      {/* Kept mounted while closed: it probes the connected device when the screen opens. */}
      <ConnectPrinterModal open={connectOpen} onClose={() => setConnectOpen(false)} />
    </div>
  );
}
