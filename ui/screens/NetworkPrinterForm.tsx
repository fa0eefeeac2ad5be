import { useState } from 'react';
import { Wifi } from 'lucide-react';
import { DEFAULT_TCP_PORT, portFromText } from '../model/tcpPort';
import { addressRefusal, addressText, isIpAddress } from '../model/printerAddress';
import { DEFAULT_TCP_IP, usePrinterStore } from '../stores/printerStore';
import { useSettingsStore } from '../stores/settingsStore';
import { typedText } from '../widgets/useTypedField';
import { RowHeading } from './SettingsCard';
import styles from './NetworkPrinterForm.module.css';

interface NetworkResult {
  text: string;
  /** the field whose text was refused, so nothing was added */
  refused: 'address' | 'port' | null;
}

/**
 * Adds and connects a network printer. The fields start from the stored
 * address and port and keep what the user types while the screen is open;
 * once connected, the port field shows the port that is used. An address that
 * is no IP address, or a port that is none, is refused before anything is
 * stored, listed or probed.
 */
export function NetworkPrinterForm({ onToast }: { onToast: (message: string) => void }) {
  const [address, setAddress] = useState(() => useSettingsStore.getState().networkPrinterIp || DEFAULT_TCP_IP);
  const [portText, setPortText] = useState(() =>
    String(useSettingsStore.getState().networkPrinterPort || DEFAULT_TCP_PORT),
  );
  const [connecting, setConnecting] = useState(false);
  const [result, setResult] = useState<NetworkResult | null>(null);

  const connect = async () => {
    const ip = address.trim();
    if (ip === '') return;
    if (!isIpAddress(ip)) {
      setResult({ text: addressRefusal(ip), refused: 'address' });
      return;
    }
    const read = portFromText(portText);
    if ('refusal' in read) {
      setResult({ text: read.refusal, refused: 'port' });
      return;
    }
    const { port } = read;
    const shown = addressText(ip, port);
    setPortText(String(port));
    setConnecting(true);
    setResult(null);
    try {
      // The address and the printer are kept in one write, or neither is.
      const settingsPart = useSettingsStore
        .getState()
        .settingsChange({ networkPrinterIp: ip, networkPrinterPort: port });
      const reachable = await usePrinterStore.getState().addTcpPrinter(ip, port, undefined, [settingsPart]);
      // A refused write is told by the page frame's notice; nothing here may say it was added.
      if (reachable === null) return;
      if (reachable) {
        setResult({ text: `Successfully reached printer at ${shown}!`, refused: null });
        onToast(`Connected to Network Printer at ${shown}`);
      } else {
        setResult({ text: `Printer responded or registered at ${shown}`, refused: null });
        onToast(`Network printer added: ${shown}`);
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
          aria-invalid={result?.refused === 'address' || undefined}
          value={address}
          onChange={(event) => {
            setAddress(typedText(event));
            if (result?.refused === 'address') setResult(null);
          }}
        />
        <input
          type="text"
          inputMode="numeric"
          className={`${styles.field} ${styles.port}`}
          placeholder="Port"
          aria-label="Port"
          aria-invalid={result?.refused === 'port' || undefined}
          title="Default Raw Port is 9100"
          value={portText}
          onChange={(event) => {
            setPortText(typedText(event));
            if (result?.refused === 'port') setResult(null);
          }}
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
        <p className={`${styles.result} ${result.refused ? styles.refused : ''}`} role="status">
          {result.text}
        </p>
      )}
    </div>
  );
}
