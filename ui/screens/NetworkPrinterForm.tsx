import { useState } from 'react';
import { Wifi } from 'lucide-react';
import { DEFAULT_TCP_IP, DEFAULT_TCP_PORT, usePrinterStore } from '../stores/printerStore';
import { useSettingsStore } from '../stores/settingsStore';
import { useTypedField } from '../widgets/useTypedField';
import { RowHeading } from './SettingsCard';
import { portFromText } from './settingsValues';
import styles from './NetworkPrinterForm.module.css';

/**
 * Adds and connects a network printer. The fields start from the stored
 * address and port and keep what the user types while the screen is open;
 * once left, the port field shows the port that is used.
 */
export function NetworkPrinterForm({ onToast }: { onToast: (message: string) => void }) {
  const [address, setAddress] = useState(() => useSettingsStore.getState().networkPrinterIp || DEFAULT_TCP_IP);
  const [typedPort, setTypedPort] = useState(() => useSettingsStore.getState().networkPrinterPort || DEFAULT_TCP_PORT);
  const portField = useTypedField(typedPort, setTypedPort, portFromText);
  const [connecting, setConnecting] = useState(false);
  const [result, setResult] = useState<string | null>(null);

  const connect = async () => {
    const ip = address.trim();
    if (ip === '') return;
    setConnecting(true);
    setResult(null);
    const port = portField.commit();
    // A refused write is told by the page frame's notice; nothing here may say it was added.
    if (!useSettingsStore.getState().updateSettings({ networkPrinterIp: ip, networkPrinterPort: port })) {
      setConnecting(false);
      return;
    }
    try {
      const reachable = await usePrinterStore.getState().addTcpPrinter(ip, port);
      if (reachable === null) return;
      if (reachable) {
        setResult(`Successfully reached printer at ${ip}:${port}!`);
        onToast(`Connected to Network Printer at ${ip}:${port}`);
      } else {
        setResult(`Printer responded or registered at ${ip}:${port}`);
        onToast(`Network printer added: ${ip}:${port}`);
      }
    } finally {
      setConnecting(false);
    }
  };

  return (
    <div className={styles.block}>
      <RowHeading
        icon={<Wifi size={18} />}
        label="Network Connection (IP)"
        description="Raw TSPL/ESC-POS socket over Wi-Fi or Ethernet LAN"
      />
      <div className={styles.fields}>
        <input
          type="text"
          className={`${styles.field} ${styles.address}`}
          placeholder="Printer IP (e.g. 192.168.1.100)"
          aria-label="Printer IP address"
          value={address}
          onChange={(event) => setAddress(event.target.value)}
        />
        <input
          type="text"
          className={`${styles.field} ${styles.port}`}
          placeholder="Port"
          aria-label="Port"
          title="Default Raw Port is 9100"
          {...portField.inputProps}
        />
        <button
          type="button"
          className={styles.connect}
          disabled={connecting || address.trim() === ''}
          onClick={() => void connect()}
        >
          {connecting ? 'Connecting…' : 'Connect'}
        </button>
      </div>
      <p className={styles.hint}>Ensure your computer and the printer are on the same local Wi-Fi / Ethernet subnet.</p>
      {result && (
        <p className={styles.result} role="status">
          {result}
        </p>
      )}
    </div>
  );
}
