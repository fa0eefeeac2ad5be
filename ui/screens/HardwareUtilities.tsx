import { Bluetooth, FileCode, Zap, type LucideIcon } from 'lucide-react';
import { tellJobsOnChoice } from '../stores/jobsOnChoice';
import { usePrinterStore } from '../stores/printerStore';
import { Button } from '../widgets/Button';
import styles from './HardwareUtilities.module.css';

interface Utility {
  icon: LucideIcon;
  title: string;
  description: string;
  button: string;
  run: () => void;
  busy?: boolean;
}

/** Detection, Bluetooth pairing and the driver installer, each one card. */
export function HardwareUtilities({ onMessage }: { onMessage: (message: string) => void }) {
  const isConnecting = usePrinterStore((state) => state.isConnecting);
  const store = usePrinterStore.getState();

  const utilities: Utility[] = [
    {
      icon: Zap,
      title: '1-Click Auto-Detect',
      description: 'Automatically searches USB spooler and Bluetooth SPP ports for compatible thermal printers.',
      button: 'Run Auto-Detect',
      busy: isConnecting,
      run: () =>
        void store.autoDetectPrinter().then((found) => {
          if (found) onMessage(tellJobsOnChoice(`Auto-detected ${found.device.name}`, found.jobs));
        }),
    },
    {
      icon: Bluetooth,
      title: 'Bluetooth Pairing',
      description: 'Pair new wireless Bluetooth thermal printers in Windows/macOS Settings before connecting.',
      button: 'Open Bluetooth Settings',
      run: () => void store.openBluetoothSettings(),
    },
    {
      icon: FileCode,
      title: 'Printer Driver Installer',
      description: 'Run the official high-speed USB thermal driver setup for direct Windows spooler printing.',
      button: 'Run Driver Installer',
      run: () => void store.installPrinterDriver(),
    },
  ];

  return (
    <section>
      <div className={styles.heading}>HARDWARE UTILITIES</div>
      <div className={styles.grid}>
        {utilities.map(({ icon: Icon, title, description, button, run, busy }) => (
          <div key={title} className={styles.card}>
            <div className={styles.title}>
              <Icon size={16} />
              {title}
            </div>
            <p className={styles.description}>{description}</p>
            <Button variant="secondary" size="sm" className={styles.button} disabled={busy} onClick={run}>
              {button}
            </Button>
          </div>
        ))}
      </div>
    </section>
  );
}
