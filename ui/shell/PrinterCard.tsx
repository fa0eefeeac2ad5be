import { usePrinterStore } from '../stores/printerStore';
import type { PrinterDevice } from '../stores/types';
import styles from './PrinterCard.module.css';

function connectionLine(device: PrinterDevice | null): string {
  if (!device) return 'Click to connect';
  if (device.deviceType === 'spooler') return 'Direct Driver • Ready';
  if (device.deviceType === 'tcp') return 'TCP Network • Ready';
  return 'Bluetooth SPP • Ready';
}

export function PrinterCard({ onOpen }: { onOpen: () => void }) {
  const device = usePrinterStore((state) => state.connectedDevice);
  return (
    <button
      type="button"
      className={styles.card}
      title="Click to configure thermal printer connection"
      onClick={onOpen}
    >
      <span className={device ? `${styles.dot} ${styles.connected}` : styles.dot} data-connected={!!device} />
      <span className={styles.lines}>
        <span className={styles.name}>{device ? device.name : 'No printer connected'}</span>
        <span className={styles.status}>{connectionLine(device)}</span>
      </span>
    </button>
  );
}
