import { ArrowDown, Play, Printer, Zap } from 'lucide-react';
import { tellJobsOnChoice } from '../stores/jobsOnChoice';
import { usePrinterStore } from '../stores/printerStore';
import type { PrinterDevice } from '../stores/types';
import { Button } from '../widgets/Button';
import { PrinterDeviceIcon } from './printerDeviceIcon';
import styles from './PrinterHeroCard.module.css';

function connectionPill(device: PrinterDevice, baudRate: number): string {
  if (device.deviceType === 'spooler') return 'Direct Driver';
  if (device.deviceType === 'tcp') return 'TCP Socket';
  return `Bluetooth (${baudRate} baud)`;
}

interface PrinterHeroCardProps {
  onMessage: (message: string) => void;
}

/** The connected printer and its hardware actions, or one-click detection when there is none. */
export function PrinterHeroCard({ onMessage }: PrinterHeroCardProps) {
  const device = usePrinterStore((state) => state.connectedDevice);
  const baudRate = usePrinterStore((state) => state.baudRate);
  const isConnecting = usePrinterStore((state) => state.isConnecting);
  const isPrinting = usePrinterStore((state) => state.isPrinting);
  const store = usePrinterStore.getState();

  const autoDetect = async () => {
    const found = await store.autoDetectPrinter();
    if (found) onMessage(tellJobsOnChoice(`Auto-connected to ${found.device.name}`, found.jobs));
  };
  const disconnect = () => {
    if (store.disconnect()) onMessage('Disconnected printer.');
  };

  return (
    <section className={styles.card} aria-label="Connected printer">
      <div className={styles.identity}>
        <div className={styles.iconBox}>{device ? <PrinterDeviceIcon device={device} /> : <Printer size={26} />}</div>
        <div className={styles.text}>
          <div className={styles.nameRow}>
            <span className={device ? `${styles.dot} ${styles.connected}` : styles.dot} />
            <span className={styles.name}>{device ? device.name : 'No Printer Connected'}</span>
            {device && <span className={styles.pill}>{connectionPill(device, baudRate)}</span>}
          </div>
          <div className={styles.sub}>
            {device
              ? `${device.detail} • Ready for thermal printing`
              : 'Connect a thermal label printer via USB, Bluetooth, or Network IP.'}
          </div>
        </div>
      </div>
      <div className={styles.actions}>
        {device ? (
          <>
            <Button
              variant="secondary"
              size="sm"
              title="Send TSPL test pattern label"
              disabled={isPrinting}
              onClick={() => void store.testPrint()}
            >
              <Play size={13} />
              {isPrinting ? 'Sending…' : 'Test Label'}
            </Button>
            <Button
              variant="secondary"
              size="sm"
              title="Feed 1 label / optical sensor gap calibration"
              disabled={isPrinting}
              onClick={() => void store.feedLabel()}
            >
              <ArrowDown size={13} />
              Calibrate Sensor
            </Button>
            {device.deviceType === 'spooler' && (
              <Button
                variant="secondary"
                size="sm"
                title="Clear any pending or stuck spooler jobs"
                onClick={() => void store.clearPrinterQueue()}
              >
                Clear Queue
              </Button>
            )}
            <Button variant="destructive" size="sm" onClick={disconnect}>
              Disconnect
            </Button>
          </>
        ) : (
          <Button variant="primary" size="sm" disabled={isConnecting} onClick={() => void autoDetect()}>
            <Zap size={14} />
            {isConnecting ? 'Detecting…' : '⚡ 1-Click Auto-Detect'}
          </Button>
        )}
      </div>
    </section>
  );
}
