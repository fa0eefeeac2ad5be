import { usePrinterStore } from '../stores/printerStore';
import type { PrinterDevice } from '../stores/types';
import { Button } from '../widgets/Button';
import { PrinterDeviceIcon } from './printerDeviceIcon';
import styles from './DeviceList.module.css';

/** Every device of the last scan, in the store's order; a click on a row or its button connects it. */
export function DeviceList({ onConnected }: { onConnected: (device: PrinterDevice) => void }) {
  const devices = usePrinterStore((state) => state.discoveredDevices);
  const connectedId = usePrinterStore((state) => state.connectedDevice?.id);

  const connect = (device: PrinterDevice) => {
    if (usePrinterStore.getState().connectToDevice(device)) onConnected(device);
  };

  return (
    <section className={styles.section}>
      <div className={styles.heading}>
        <span>DETECTED PORTS &amp; PRINTERS ({devices.length})</span>
        <span className={styles.hint}>Click any device to connect</span>
      </div>
      <div className={styles.list}>
        {devices.map((device) => {
          const active = connectedId !== undefined && device.id === connectedId;
          return (
            <div
              key={device.id}
              className={active ? `${styles.row} ${styles.active}` : styles.row}
              data-active={active || undefined}
              onClick={() => connect(device)}
            >
              <div className={styles.iconBox}>
                <PrinterDeviceIcon device={device} />
              </div>
              <div className={styles.text}>
                <div className={styles.nameRow}>
                  <span className={styles.name}>{device.name}</span>
                  {device.isRecommended && <span className={styles.recommended}>Recommended</span>}
                  {active && <span className={styles.activeBadge}>Active</span>}
                </div>
                <div className={styles.detail}>{device.detail}</div>
              </div>
              <Button
                variant={active ? 'secondary' : 'primary'}
                size="sm"
                onClick={(event) => {
                  event.stopPropagation();
                  connect(device);
                }}
              >
                {active ? 'Connected' : 'Select'}
              </Button>
            </div>
          );
        })}
      </div>
    </section>
  );
}
