import { ArrowDown, Bluetooth, Play, Printer } from 'lucide-react';
import { usePrinterStore } from '../stores/printerStore';
import type { PrinterDevice } from '../stores/types';
import { Button } from '../widgets/Button';
import { PrinterDeviceIcon } from './printerDeviceIcon';
import styles from './DashboardPrinterCard.module.css';

function connectionBadge(device: PrinterDevice, baudRate: number): string {
  if (device.deviceType === 'spooler') return 'Direct System Driver';
  if (device.deviceType === 'tcp') return 'TCP Socket';
  return `Bluetooth SPP (${baudRate} baud)`;
}

function statusSubtitle(device: PrinterDevice | null): string {
  if (!device) return 'Universal support for thermal label & receipt printers via USB or Bluetooth Wireless.';
  const stuck = device.jobCount ?? 0;
  if (stuck > 0) return `Print spooler is holding ${stuck} stuck job(s). Click 'Clear Queue' or configure ports.`;
  return `${device.detail} • Ready to print`;
}

/** The connected printer with its quick actions, or the ways to connect one. */
export function DashboardPrinterCard({ onOpenConnect }: { onOpenConnect: () => void }) {
  const device = usePrinterStore((state) => state.connectedDevice);
  const baudRate = usePrinterStore((state) => state.baudRate);
  const isScanning = usePrinterStore((state) => state.isScanning);
  const isConnecting = usePrinterStore((state) => state.isConnecting);
  const isPrinting = usePrinterStore((state) => state.isPrinting);
  const { autoDetectPrinter, testPrint, feedLabel, clearPrinterQueue } = usePrinterStore.getState();
  const stuck = device?.jobCount ?? 0;

  return (
    <section className={styles.card} aria-label="Printer status">
      <div className={styles.identity}>
        <div className={styles.iconBox}>
          {device ? <PrinterDeviceIcon device={device} size={22} /> : <Bluetooth size={22} />}
        </div>
        <div className={styles.text}>
          <div className={styles.nameRow}>
            <span className={device ? `${styles.dot} ${styles.connected}` : styles.dot} />
            <span className={styles.name}>{device ? device.name : 'No Thermal Printer Connected'}</span>
            {device && <span className={styles.badge}>{connectionBadge(device, baudRate)}</span>}
            {stuck > 0 && <span className={styles.stuck}>⚠️ {stuck} Stuck Job(s)</span>}
          </div>
          <div className={styles.subtitle}>{statusSubtitle(device)}</div>
        </div>
      </div>
      <div className={styles.actions}>
        {device ? (
          <>
            {stuck > 0 && (
              <Button variant="destructive" size="sm" onClick={() => void clearPrinterQueue()}>
                Clear Queue
              </Button>
            )}
            <Button variant="secondary" size="sm" disabled={isPrinting} onClick={() => void testPrint()}>
              <Play size={13} />
              {isPrinting ? 'Sending Test…' : 'Send Test Label'}
            </Button>
            <Button
              variant="secondary"
              size="sm"
              disabled={isPrinting}
              title="Feed one label / calibrate sensor"
              onClick={() => void feedLabel()}
            >
              <ArrowDown size={13} />
              Feed 1 Label
            </Button>
            <Button variant="secondary" size="sm" onClick={onOpenConnect}>
              Switch Device
            </Button>
          </>
        ) : (
          <>
            <Button
              variant="primary"
              size="sm"
              disabled={isConnecting || isScanning}
              onClick={() => void autoDetectPrinter()}
            >
              <Printer size={14} />
              {isConnecting ? 'Detecting…' : '⚡ 1-Click Connect'}
            </Button>
            <Button variant="secondary" size="sm" onClick={onOpenConnect}>
              Select Port
            </Button>
          </>
        )}
      </div>
    </section>
  );
}
