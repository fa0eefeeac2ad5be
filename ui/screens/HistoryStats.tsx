import type { ReactNode } from 'react';
import { CircleCheck, Clock, Layers, Printer } from 'lucide-react';
import type { PrinterDevice } from '../stores/types';
import styles from './HistoryStats.module.css';

export interface HistoryStatsProps {
  total: number;
  successful: number;
  connectedDevice: PrinterDevice | null;
  stuck: number;
  onClearQueue: () => void;
}

/** The four counters above the history: jobs, successes, the active printer and the stuck CUPS jobs. */
export function HistoryStats({ total, successful, connectedDevice, stuck, onClearQueue }: HistoryStatsProps) {
  const deviceName = connectedDevice?.name ?? '';
  return (
    <div className={styles.stats}>
      <StatCard icon={<Clock size={20} />} label="Total Jobs Dispatched">
        <span className={styles.value}>{total}</span>
      </StatCard>
      <StatCard icon={<CircleCheck size={20} />} label="Successful Prints">
        <span className={styles.value}>{successful}</span>
      </StatCard>
      <StatCard icon={<Printer size={20} />} label={connectedDevice ? 'Active Printer' : 'No Printer Connected'}>
        <span className={styles.printerName} title={connectedDevice ? deviceName : 'Offline'}>
          {connectedDevice ? deviceName.split(' ')[0] : 'None'}
        </span>
      </StatCard>
      <StatCard
        icon={<Layers size={20} />}
        label={stuck > 0 ? '⚠️ Stuck Queue Jobs' : 'Windows Spooler Queue'}
        alarm={stuck > 0}
      >
        <span className={styles.value}>{stuck}</span>
        {stuck > 0 && (
          <button type="button" className={styles.clearQueue} onClick={onClearQueue}>
            Clear
          </button>
        )}
      </StatCard>
    </div>
  );
}

function StatCard({
  icon,
  label,
  alarm = false,
  children,
}: {
  icon: ReactNode;
  label: string;
  alarm?: boolean;
  children: ReactNode;
}) {
  return (
    <div className={styles.card}>
      <div className={alarm ? `${styles.iconBox} ${styles.alarm}` : styles.iconBox}>{icon}</div>
      <div className={styles.body}>
        <div className={styles.valueRow}>{children}</div>
        <div className={styles.label}>{label}</div>
      </div>
    </div>
  );
}
