import { useState, type ChangeEvent } from 'react';
import {
  Bluetooth,
  ChevronDown,
  ChevronRight,
  CircleCheck,
  CircleQuestionMark,
  Download,
  ExternalLink,
  FileCode,
  Gauge,
  Info,
  Play,
  RotateCcw,
  Scissors,
  SlidersVertical,
  Upload,
  Volume2,
  Wrench,
} from 'lucide-react';
import { offerJsonFile } from '../widgets/downloadJsonFile';
import { PRODUCT_WEB_ADDRESS } from '../model/product';
import {
  backupFileName,
  exportBackupJson,
  importBackupJson,
  noBackupNotice,
  restoredNotice,
  unreadableFileNotice,
} from '../stores/backup';
import { isDesktopHost } from '../stores/bridge';
import { useStorageNoticesStore } from '../stores/storageNotices';
import { usePrinterStore } from '../stores/printerStore';
import { useSavedLabelsStore } from '../stores/savedLabelsStore';
import { useSettingsStore } from '../stores/settingsStore';
import type { PaperWidth } from '../stores/appSettings';
import { LocalMessage } from './LocalMessage';
import { NetworkPrinterForm } from './NetworkPrinterForm';
import { PillGroup } from './PillGroup';
import { ScreenHeader } from './ScreenHeader';
import { ScreenPage } from './ScreenPage';
import { SettingsRow, SettingsSection, SettingsSwitch } from './SettingsCard';
import { baudRateFromText, densityOf } from './settingsValues';
import { useTimedMessage } from './useTimedMessage';
import styles from './SettingsPage.module.css';

export const SETTINGS_TOAST_MS = 4000;

const BAUD_RATE_OPTIONS: readonly { rate: number; label: string }[] = [
  { rate: 9600, label: '9600 baud (Standard)' },
  { rate: 19200, label: '19200 baud' },
  { rate: 38400, label: '38400 baud' },
  { rate: 115200, label: '115200 baud (High Speed)' },
];

const PAPER_WIDTHS: readonly { value: PaperWidth; label: string }[] = [
  { value: '58mm', label: '58mm' },
  { value: '80mm', label: '80mm' },
  { value: '100mm', label: '100mm (4")' },
];

const WEB_SITE_HOST = new URL(PRODUCT_WEB_ADDRESS).hostname;

function openWebSite() {
  window.open(PRODUCT_WEB_ADDRESS, '_blank');
}

/** Judges a printer action by the store's error once it has finished: the actions report failures only there. */
async function succeeded(action: () => Promise<void>): Promise<boolean> {
  await action();
  return !usePrinterStore.getState().lastError;
}

export function SettingsPage() {
  const [toast, showToast] = useTimedMessage(SETTINGS_TOAST_MS);

  const settings = useSettingsStore();
  const connectedDevice = usePrinterStore((state) => state.connectedDevice);
  const baudRate = usePrinterStore((state) => state.baudRate);
  const isPrinting = usePrinterStore((state) => state.isPrinting);
  const savedLabelCount = useSavedLabelsStore((state) => state.savedLabels.length);
  const printer = usePrinterStore.getState;
  const density = densityOf(settings.density);
  // A rate the select does not offer (57600 from the connect dialog) shows as its first option.
  const shownBaudRate = BAUD_RATE_OPTIONS.some((option) => option.rate === baudRate)
    ? baudRate
    : BAUD_RATE_OPTIONS[0].rate;

  // The fields of the network form show what is stored once more after a reset.
  const [networkFormGeneration, setNetworkFormGeneration] = useState(0);

  const changeBaudRate = (text: string) => {
    const rate = baudRateFromText(text);
    // The printer's rate and the setting are kept in one write, or neither is.
    if (printer().setBaudRate(rate, [settings.settingsChange({ baudRate: rate })]))
      showToast(`Baud rate set to ${rate}`);
  };

  const testPrint = async () => {
    if (await succeeded(() => printer().testPrint())) showToast('Test print sent successfully!');
  };

  const feedAndCalibrate = async () => {
    if (await succeeded(() => printer().feedLabel())) showToast('Sensor calibrated & 1 label fed!');
  };

  const exportBackup = async () => {
    const report = useStorageNoticesStore.getState().report;
    if (await offerJsonFile(backupFileName(new Date()), exportBackupJson(), isDesktopHost(), report))
      showToast('Backup file downloaded successfully!');
  };

  const restoreBackup = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    if (!file) return;
    const report = useStorageNoticesStore.getState().report;
    file.text().then(
      (text) => {
        const outcome = importBackupJson(text);
        if (outcome.kind === 'restored') showToast(restoredNotice(outcome.leftOut));
        else if (outcome.kind === 'not-json') window.alert('Invalid backup JSON file.');
        else if (outcome.kind === 'no-backup') report(noBackupNotice(file.name, outcome.leftOut));
        // A backup that was not kept has been explained by the page frame's notice.
      },
      (failure: unknown) => report(unreadableFileNotice(file.name, failure)),
    );
    // Emptied at once, so that choosing the same file again restores it again.
    event.target.value = '';
  };

  const resetDefaults = () => {
    if (!window.confirm('Reset all settings to default values?')) return;
    if (!settings.resetDefaults()) return;
    setNetworkFormGeneration((generation) => generation + 1);
    showToast('Settings reset to factory defaults.');
  };

  return (
    <ScreenPage maxWidth={900}>
      <ScreenHeader
        title="Settings"
        subtitle="Configure thermal hardware, printing preferences, and application defaults"
      />

      <LocalMessage message={toast} icon={<CircleCheck size={16} />} className={styles.toast} />

      <SettingsSection title="HARDWARE">
        <NetworkPrinterForm key={networkFormGeneration} onToast={showToast} />
        <SettingsRow
          icon={<Bluetooth size={18} />}
          label="Bluetooth SPP Baud Rate"
          description="Default transmission speed for wireless serial thermal printers"
        >
          <span className={styles.selectWrap}>
            <select
              className={styles.select}
              aria-label="Bluetooth SPP Baud Rate"
              value={shownBaudRate}
              onChange={(event) => changeBaudRate(event.target.value)}
            >
              {BAUD_RATE_OPTIONS.map((option) => (
                <option key={option.rate} value={option.rate}>
                  {option.label}
                </option>
              ))}
            </select>
            <ChevronDown size={14} className={styles.selectChevron} aria-hidden />
          </span>
          <button
            type="button"
            className={`${styles.rowButton} ${styles.secondaryText}`}
            onClick={() => void printer().openBluetoothSettings()}
          >
            Pairing Settings
          </button>
        </SettingsRow>
        <SettingsRow
          icon={<FileCode size={18} />}
          label="Direct USB Printer Driver"
          description="Install native Windows/macOS high-speed print driver"
        >
          <button
            type="button"
            className={`${styles.rowButton} ${styles.primaryText}`}
            onClick={() => void printer().installPrinterDriver()}
          >
            Run Installer
          </button>
        </SettingsRow>
      </SettingsSection>

      <SettingsSection title="PREFERENCES">
        <SettingsRow
          icon={<SlidersVertical size={18} />}
          label="Default Paper Width"
          description="Default canvas width when creating new thermal labels"
        >
          <PillGroup
            label="Default Paper Width"
            options={PAPER_WIDTHS}
            value={settings.paperWidth}
            onChange={(paperWidth) => settings.updateSettings({ paperWidth })}
            size="xs"
          />
        </SettingsRow>
        <SettingsRow
          icon={<Scissors size={18} />}
          label="Auto-Cut Paper"
          description="Send cutter command automatically after printing receipt/continuous rolls"
        >
          <SettingsSwitch
            label="Auto-Cut Paper"
            checked={settings.autoCut === true}
            onChange={(autoCut) => settings.updateSettings({ autoCut })}
          />
        </SettingsRow>
        <SettingsRow
          icon={<Wrench size={18} />}
          label="Diagnostics & Calibration"
          description={
            connectedDevice
              ? `Calibrate gap sensor on ${connectedDevice.name} (FORMFEED)`
              : 'Feed 1 label & calibrate optical sensor (Connect a printer first)'
          }
          tooltip="Click to feed one label and align optical gap sensor"
          onClick={() => void feedAndCalibrate()}
        >
          <button
            type="button"
            className={`${styles.rowButton} ${styles.primaryText}`}
            disabled={isPrinting || !connectedDevice}
            onClick={(event) => {
              event.stopPropagation();
              void testPrint();
            }}
          >
            <Play size={12} />
            Test Print
          </button>
          <ChevronRight size={16} className={styles.chevron} />
        </SettingsRow>
        <SettingsRow
          icon={<Gauge size={18} />}
          label="Thermal Print Darkness (Density)"
          description="Thermal head burn time (1 = light, 15 = ultra dark)"
        >
          <input
            type="range"
            className={styles.slider}
            aria-label="Thermal Print Darkness (Density)"
            min={1}
            max={15}
            step={1}
            value={density}
            onChange={(event) => settings.updateSettings({ density: Number(event.target.value) })}
          />
          <span className={styles.badge}>{density}</span>
        </SettingsRow>
        <SettingsRow
          icon={<Volume2 size={18} />}
          label="Sound Feedback"
          description="Audio chime upon successful thermal job dispatch"
        >
          <SettingsSwitch
            label="Sound Feedback"
            checked={settings.soundFeedback === true}
            onChange={(soundFeedback) => settings.updateSettings({ soundFeedback })}
          />
        </SettingsRow>
      </SettingsSection>

      <SettingsSection title="DATA & BACKUP">
        <SettingsRow
          icon={<Download size={18} />}
          label="Backup & Export"
          description={`Export all your settings and ${savedLabelCount} saved custom label design(s) as JSON`}
        >
          <button type="button" className={`${styles.rowButton} ${styles.primaryText}`} onClick={exportBackup}>
            <Download size={14} />
            Export Backup
          </button>
        </SettingsRow>
        <SettingsRow
          icon={<Upload size={18} />}
          label="Restore from File"
          description="Import settings and label designs from a previous JSON backup"
        >
          <label className={`${styles.rowButton} ${styles.secondaryText}`}>
            <Upload size={14} />
            Restore File
            <input type="file" accept=".json" className={styles.hiddenField} onChange={restoreBackup} />
          </label>
        </SettingsRow>
        <SettingsRow
          icon={<RotateCcw size={18} />}
          label="Reset Application"
          description="Reset all thermal printer and editor settings to factory defaults"
        >
          <button type="button" className={`${styles.rowButton} ${styles.danger}`} onClick={resetDefaults}>
            Reset Defaults
          </button>
        </SettingsRow>
      </SettingsSection>

      <SettingsSection title="ABOUT">
        <SettingsRow
          icon={<Info size={18} />}
          label="App Version"
          description="Zumeli Print Studio Desktop • Universal Edition"
        >
          <span className={styles.version}>1.0.0</span>
        </SettingsRow>
        <SettingsRow
          icon={<CircleQuestionMark size={18} />}
          label="Help & Support"
          description="Thermal printer documentation, guides, and troubleshooting"
          onClick={openWebSite}
        >
          <ChevronRight size={16} className={styles.chevron} />
        </SettingsRow>
        <SettingsRow
          icon={<ExternalLink size={18} />}
          label={`Visit ${WEB_SITE_HOST}`}
          description="Official supplies, thermal labels, and enterprise hardware"
          onClick={openWebSite}
        >
          <ChevronRight size={16} className={styles.chevron} />
        </SettingsRow>
      </SettingsSection>
    </ScreenPage>
  );
}
