import { useEffect, useState, type KeyboardEvent, type MouseEvent, type ReactNode } from 'react';
import {
  Activity,
  ArrowDown,
  Bluetooth,
  Cable,
  ChevronDown,
  ChevronRight,
  CircleCheck,
  Download,
  ExternalLink,
  Info,
  Play,
  Printer,
  RefreshCw,
  TriangleAlert,
  Trash,
  Wifi,
  Zap,
} from 'lucide-react';
import { tellJobsOnChoice } from '../stores/jobsOnChoice';
import { queueNameOf, usePrinterStore } from '../stores/printerStore';
import type { PrinterDevice } from '../stores/types';
import { Button } from '../widgets/Button';
import { PageDialog } from '../widgets/PageDialog';
import {
  BAUD_RATES,
  KIND_BADGES,
  baudRateLabel,
  connectionCountText,
  deviceKind,
  healthMessage,
  healthPillText,
  healthState,
  healthTone,
  otherPrintersToggleText,
  splitDevices,
  stuckJobCount,
  type DeviceKind,
} from './connectPrinter';
import styles from './ConnectPrinterModal.module.css';

export interface ConnectPrinterModalProps {
  open: boolean;
  onClose: () => void;
}

const KIND_ICONS: Record<DeviceKind, typeof Cable> = { spooler: Cable, tcp: Wifi, bluetooth: Bluetooth };

/** Keeps a press on a card's own button from also pressing the card. */
function alone(action: () => void) {
  return (event: MouseEvent) => {
    event.stopPropagation();
    action();
  };
}

/** A pressable card: pointer or Enter/Space on the card itself. */
function cardPress(action: () => void) {
  return {
    role: 'button',
    tabIndex: 0,
    onClick: action,
    onKeyDown: (event: KeyboardEvent) => {
      if (event.target !== event.currentTarget) return;
      if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        action();
      }
    },
  };
}

interface DeviceCardProps {
  device: PrinterDevice;
  active: boolean;
  onConnect: (device: PrinterDevice) => void;
  icon: ReactNode;
  iconClassName?: string;
  /** the name line */
  heading: ReactNode;
  /** buttons before the selected mark or the Select button */
  actions?: ReactNode;
}

/** A pressable card of either list; pressing it or its Select button connects the record. */
function DeviceCard({ device, active, onConnect, icon, iconClassName, heading, actions }: DeviceCardProps) {
  return (
    <div
      className={`${styles.card} ${active ? styles.cardActive : ''}`}
      data-device-id={device.id}
      aria-current={active || undefined}
      {...cardPress(() => onConnect(device))}
    >
      <span className={`${styles.iconBox} ${iconClassName ?? ''}`}>{icon}</span>
      <div className={styles.cardText}>
        {heading}
        <div className={styles.detail}>{device.detail}</div>
      </div>
      <div className={styles.cardActions}>
        {actions}
        {active ? (
          <span className={styles.selected}>
            <CircleCheck size={16} aria-hidden="true" />
            Selected
          </span>
        ) : (
          <Button variant="secondary" size="sm" onClick={alone(() => onConnect(device))}>
            Select
          </Button>
        )}
      </div>
    </div>
  );
}

interface ThermalCardProps {
  device: PrinterDevice;
  active: boolean;
  clearing: boolean;
  onConnect: (device: PrinterDevice) => void;
  onClearQueue: (queueName: string) => void;
}

function ThermalCard({ device, active, clearing, onConnect, onClearQueue }: ThermalCardProps) {
  const kind = deviceKind(device);
  const Icon = KIND_ICONS[kind];
  const jobs = stuckJobCount(device);
  return (
    <DeviceCard
      device={device}
      active={active}
      onConnect={onConnect}
      icon={<Icon size={18} aria-hidden="true" />}
      heading={
        <div className={styles.nameRow}>
          <span className={styles.deviceName}>{device.name}</span>
          {device.isRecommended && <span className={`${styles.badge} ${styles.badgeRecommended}`}>Recommended</span>}
          <span className={`${styles.badge} ${styles.badgeKind}`}>{KIND_BADGES[kind]}</span>
          {jobs > 0 && (
            <span className={`${styles.badge} ${styles.badgeStuck}`}>
              <TriangleAlert size={11} aria-hidden="true" />
              {jobs} stuck job(s)
            </span>
          )}
        </div>
      }
      actions={
        jobs > 0 && (
          <Button
            variant="secondary"
            size="sm"
            disabled={clearing}
            onClick={alone(() => onClearQueue(queueNameOf(device)))}
          >
            <Trash size={13} aria-hidden="true" />
            Clear Queue
          </Button>
        )
      }
    />
  );
}

function HealthCard({
  device,
  clearing,
  onClearQueue,
}: {
  device: PrinterDevice;
  clearing: boolean;
  onClearQueue: (queueName: string) => void;
}) {
  const diagnostic = usePrinterStore((s) => s.diagnostic);
  const isProbing = usePrinterStore((s) => s.isProbing);
  const activeQueueJobs = usePrinterStore((s) => s.activeQueueJobs);
  const baudRate = usePrinterStore((s) => s.baudRate);
  const setBaudRate = usePrinterStore((s) => s.setBaudRate);
  const probeDevice = usePrinterStore((s) => s.probeDevice);

  const tone = healthTone(diagnostic);
  const state = healthState(diagnostic, isProbing);
  const jobs = diagnostic?.jobCount ?? 0;
  const message = healthMessage(diagnostic);
  const PillIcon = state === 'testing' ? RefreshCw : state === 'ready' ? CircleCheck : TriangleAlert;

  return (
    <section className={styles.health} aria-label="Live connection health">
      <div className={styles.healthHeader}>
        <Activity size={16} className={styles.primaryIcon} aria-hidden="true" />
        <span className={styles.healthTitle}>Live Connection Health: {device.name}</span>
        <span className={`${styles.pill} ${styles[`pill_${tone}`]}`} data-tone={tone}>
          <PillIcon size={12} className={state === 'testing' ? styles.spin : undefined} aria-hidden="true" />
          {healthPillText(state, jobs)}
        </span>
      </div>

      {'error' in message ? (
        <div className={`${styles.message} ${styles.messageError}`}>
          <strong>Notice:</strong> {message.error}
        </div>
      ) : (
        <div className={styles.message}>{message.text}</div>
      )}

      {device.deviceType === 'spooler' && jobs > 0 && (
        <div className={styles.queueBox}>
          <div className={styles.queueHeader}>
            <span className={styles.queueTitle}>⚠️ Stuck Print Queue ({jobs} jobs blocking printer)</span>
            <Button
              variant="destructive"
              size="sm"
              disabled={clearing}
              onClick={() => onClearQueue(queueNameOf(device))}
            >
              <Trash size={12} aria-hidden="true" />
              Flush All Stuck Jobs
            </Button>
          </div>
          {activeQueueJobs.length > 0 && (
            <ul className={styles.jobList}>
              {activeQueueJobs.map((job) => (
                <li key={job.id} className={styles.jobRow}>
                  <span>
                    Job #{job.id}: {job.document_name}
                  </span>
                  <span className={styles.jobStatus}>{job.status}</span>
                </li>
              ))}
            </ul>
          )}
        </div>
      )}

      {device.deviceType === 'serial' && (
        <div className={styles.serialRow}>
          <label className={styles.serialLabel}>
            Baud Rate:
            <select
              className={styles.serialSelect}
              value={baudRate}
              onChange={(e) => {
                setBaudRate(Number(e.target.value));
                void probeDevice(device);
              }}
            >
              {BAUD_RATES.map((rate) => (
                <option key={rate} value={rate}>
                  {baudRateLabel(rate)}
                </option>
              ))}
            </select>
          </label>
          <Button variant="secondary" size="sm" disabled={isProbing} onClick={() => void probeDevice(device)}>
            <Activity size={13} aria-hidden="true" />
            Re-Test Connection
          </Button>
        </div>
      )}
    </section>
  );
}

export function ConnectPrinterModal({ open, onClose }: ConnectPrinterModalProps) {
  const discoveredDevices = usePrinterStore((s) => s.discoveredDevices);
  const connectedDevice = usePrinterStore((s) => s.connectedDevice);
  const isScanning = usePrinterStore((s) => s.isScanning);
  const isConnecting = usePrinterStore((s) => s.isConnecting);
  const isPrinting = usePrinterStore((s) => s.isPrinting);
  const scanDevices = usePrinterStore((s) => s.scanDevices);
  const autoDetectPrinter = usePrinterStore((s) => s.autoDetectPrinter);
  const openBluetoothSettings = usePrinterStore((s) => s.openBluetoothSettings);
  const connectToDevice = usePrinterStore((s) => s.connectToDevice);
  const probeDevice = usePrinterStore((s) => s.probeDevice);
  const fetchQueue = usePrinterStore((s) => s.fetchQueue);
  const testPrint = usePrinterStore((s) => s.testPrint);
  const feedLabel = usePrinterStore((s) => s.feedLabel);
  const clearPrinterQueue = usePrinterStore((s) => s.clearPrinterQueue);
  const installPrinterDriver = usePrinterStore((s) => s.installPrinterDriver);

  const [clearing, setClearing] = useState(false);
  const [showOthers, setShowOthers] = useState(false);
  // What this dialog's own auto-detection chose and cancelled; the store's messages show on the screens.
  const [autoDetected, setAutoDetected] = useState<string | null>(null);

  useEffect(() => {
    if (!open) return;
    setAutoDetected(null);
    void scanDevices();
  }, [open, scanDevices]);

  const autoDetect = async () => {
    setAutoDetected(null);
    const found = await autoDetectPrinter();
    if (found) setAutoDetected(tellJobsOnChoice(`Auto-connected to ${found.device.name}`, found.jobs));
  };

  // Every mounted dialog checks a newly connected device, open or not.
  const connectedId = connectedDevice?.id;
  useEffect(() => {
    const device = usePrinterStore.getState().connectedDevice;
    if (!device) return;
    void probeDevice(device);
    if (device.deviceType === 'spooler') void fetchQueue(queueNameOf(device));
    // Only a change of device counts; a fresh copy of the same record from a scan does not.
  }, [connectedId]);

  const clearQueue = async (queueName: string) => {
    const device = connectedDevice;
    setClearing(true);
    try {
      await clearPrinterQueue(queueName);
      if (device) {
        await probeDevice(device);
        await fetchQueue(queueNameOf(device));
      }
    } finally {
      setClearing(false);
    }
  };

  const { thermal, other } = splitDevices(discoveredDevices);
  const noDevice = connectedDevice === null;

  const footer = (
    <>
      <div className={styles.footerGroup}>
        <Button variant="secondary" size="sm" disabled={noDevice || isPrinting} onClick={() => void testPrint()}>
          <Play size={13} aria-hidden="true" />
          {isPrinting ? 'Printing…' : 'Print Test Label'}
        </Button>
        <Button
          variant="secondary"
          size="sm"
          disabled={noDevice || isPrinting}
          title="Feed one label to calibrate gap sensor"
          onClick={() => void feedLabel()}
        >
          <ArrowDown size={13} aria-hidden="true" />
          Feed 1 Label
        </Button>
      </div>
      <Button variant="primary" size="sm" onClick={onClose}>
        Done
      </Button>
    </>
  );

  return (
    <PageDialog
      open={open}
      onClose={onClose}
      title="Connect Thermal Printer"
      description="Connect to your thermal label or receipt printer via USB Cable or Bluetooth Wireless."
      maxWidth="680px"
      footer={footer}
    >
      <div className={styles.body}>
        <section className={styles.autoCard}>
          <div className={styles.autoText}>
            <div className={styles.autoTitle}>
              <Zap size={18} className={styles.primaryIcon} aria-hidden="true" />
              Zero-Config Quick Connect
            </div>
            <div className={styles.autoSubtitle}>
              Automatically detect connected USB cable or paired Bluetooth link and prepare for printing.
            </div>
            {autoDetected && (
              <p className={styles.autoResult} role="status">
                {autoDetected}
              </p>
            )}
          </div>
          <Button
            variant="primary"
            size="sm"
            className={styles.autoButton}
            disabled={isConnecting || isScanning}
            onClick={() => void autoDetect()}
          >
            <Zap size={13} aria-hidden="true" />
            {isConnecting ? 'Detecting…' : 'Auto-Detect & Connect'}
          </Button>
        </section>

        <div className={styles.countRow}>
          <span className={styles.count}>{connectionCountText(discoveredDevices.length)}</span>
          <div className={styles.countActions}>
            <Button
              variant="secondary"
              size="sm"
              title="Open system Bluetooth Settings to pair your printer"
              onClick={() => void openBluetoothSettings()}
            >
              <Bluetooth size={14} className={styles.primaryIcon} aria-hidden="true" />
              Pair Bluetooth Device
              <ExternalLink size={12} className={styles.faded} aria-hidden="true" />
            </Button>
            <Button variant="secondary" size="sm" disabled={isScanning} onClick={() => void scanDevices()}>
              <RefreshCw size={14} className={isScanning ? styles.spin : undefined} aria-hidden="true" />
              {isScanning ? 'Scanning…' : 'Refresh'}
            </Button>
          </div>
        </div>

        <section className={styles.section}>
          <h3 className={styles.sectionHeading}>
            <Printer size={14} aria-hidden="true" />
            Thermal Label &amp; Receipt Hardware
          </h3>
          {thermal.length === 0 ? (
            !isScanning && (
              <div className={styles.empty}>
                <Printer size={32} className={styles.emptyIcon} aria-hidden="true" />
                <p className={styles.emptyTitle}>No thermal label printers detected.</p>
                <p className={styles.emptyHint}>
                  Thermal printers require a manufacturer driver to communicate via USB or Bluetooth. If your printer is
                  connected or paired but not showing up, install the driver below.
                </p>
                <Button variant="primary" onClick={() => void installPrinterDriver()}>
                  <Download size={15} aria-hidden="true" />
                  Install Printer Driver
                </Button>
              </div>
            )
          ) : (
            <div className={styles.list} data-list="thermal">
              {thermal.map((device) => (
                <ThermalCard
                  key={device.id}
                  device={device}
                  active={device.id === connectedId}
                  clearing={clearing}
                  onConnect={connectToDevice}
                  onClearQueue={(name) => void clearQueue(name)}
                />
              ))}
            </div>
          )}
        </section>

        {other.length > 0 && (
          <section className={styles.others}>
            <button
              type="button"
              className={styles.foldButton}
              aria-expanded={showOthers}
              onClick={() => setShowOthers((shown) => !shown)}
            >
              {showOthers ? (
                <ChevronDown size={14} aria-hidden="true" />
              ) : (
                <ChevronRight size={14} aria-hidden="true" />
              )}
              {otherPrintersToggleText(other.length, showOthers)}
            </button>
            {showOthers && (
              <div className={`${styles.list} ${styles.otherList}`} data-list="other">
                {other.map((device) => (
                  <DeviceCard
                    key={device.id}
                    device={device}
                    active={device.id === connectedId}
                    onConnect={connectToDevice}
                    icon={<Printer size={18} aria-hidden="true" />}
                    iconClassName={styles.iconMuted}
                    heading={<div className={styles.deviceName}>{device.name}</div>}
                  />
                ))}
              </div>
            )}
          </section>
        )}

        {connectedDevice && (
          <HealthCard device={connectedDevice} clearing={clearing} onClearQueue={(name) => void clearQueue(name)} />
        )}

        <aside className={styles.tip}>
          <Info size={16} className={styles.primaryIcon} aria-hidden="true" />
          <p>
            <strong>Quick Connection Guide:</strong>
            <br />• <strong>USB Cable:</strong> Select your printer (e.g. <strong>Thermal Label Printer</strong> direct
            system driver).
            <br />• <strong>Bluetooth Wireless:</strong> Pair in your system Bluetooth Settings &amp; select the
            detected printer.
            <br />• If a label doesn&apos;t print, click <strong>Clear Queue</strong> to flush any stuck jobs in the
            system queue.
          </p>
        </aside>
      </div>
    </PageDialog>
  );
}
