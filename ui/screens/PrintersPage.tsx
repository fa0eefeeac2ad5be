import { useEffect, useState } from 'react';
import { RefreshCw } from 'lucide-react';
import { usePrinterStore } from '../stores/printerStore';
import { Button } from '../widgets/Button';
import { ConnectPrinterModal } from '../printing/ConnectPrinterModal';
import { DeviceList } from './DeviceList';
import { HardwareUtilities } from './HardwareUtilities';
import { PrinterMessages } from './PrinterMessages';
import { PrinterHeroCard } from './PrinterHeroCard';
import { ScreenHeader } from './ScreenHeader';
import { useTimedMessage } from './useTimedMessage';
import styles from './PrintersPage.module.css';

const LOCAL_MESSAGE_MS = 3500;

export function PrintersPage() {
  const [connectOpen, setConnectOpen] = useState(false);
  const [localMessage, showLocalMessage] = useTimedMessage(LOCAL_MESSAGE_MS);
  const isScanning = usePrinterStore((state) => state.isScanning);
  const store = usePrinterStore.getState();

  useEffect(() => {
    void usePrinterStore.getState().scanDevices();
  }, []);

  return (
    <div className={styles.page}>
      <ScreenHeader
        title="Printers & Hardware"
        subtitle="Manage thermal label printers, Bluetooth SPP wireless ports, and local network TCP connections"
      >
        <Button variant="secondary" size="sm" disabled={isScanning} onClick={() => void store.scanDevices()}>
          <RefreshCw size={13} />
          {isScanning ? 'Scanning Ports…' : 'Rescan Devices'}
        </Button>
        <Button variant="primary" size="sm" onClick={() => setConnectOpen(true)}>
          Select / Add Printer
        </Button>
      </ScreenHeader>

      {/* A screen message waits for its timer; "✕" clears only the store's. */}
      <PrinterMessages
        iconSize={16}
        className={styles.banners}
        bannerClassName={styles.banner}
        localMessage={localMessage}
      />

      <PrinterHeroCard onMessage={showLocalMessage} />
      <DeviceList onConnected={(device) => showLocalMessage(`Connected to ${device.name}`)} />
      <HardwareUtilities onMessage={showLocalMessage} />

      {/* Kept mounted while closed: it probes the connected device when the screen opens. */}
      <ConnectPrinterModal open={connectOpen} onClose={() => setConnectOpen(false)} />
    </div>
  );
}
