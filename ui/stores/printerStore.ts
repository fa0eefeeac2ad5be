import { create, type StoreApi } from 'zustand';
import { errorText, invoke, isDesktopHost } from './bridge';
import { playSuccessChime } from './chime';
import { useJobHistoryStore, type JobHistoryStore, type NewPrintJob } from './jobHistoryStore';
import { useSettingsStore, type SettingsStore } from './settingsStore';
import { readJobsOnChoice, tellJobsOnChoice, type JobsOnChoice } from './jobsOnChoice';
import { readPrinterDevice } from './readPrinterDevice';
import { readStoredJson, readStoredText } from './storage';
import { keepTogether, type StoreChange } from './storeChange';
import { WEB_PREVIEW_DEVICES, WEB_PREVIEW_SCAN_MS } from './webPreviewHost';
import type { LabelDocument, PrintOptions } from '../model/labelTypes';
import { DEFAULT_TCP_PORT, portRefusal, tcpPortOr } from '../model/tcpPort';
import { addressRefusal, addressText, defaultTcpPrinterName, isIpAddress } from '../model/printerAddress';
import type { PrintTarget, PrinterDevice, ProbeResult, QueueJob } from './types';

export const LAST_DEVICE_KEY = 'zumeli_printer_last_device';
export const BAUD_RATE_KEY = 'zumeli_printer_baud_rate';
export const DEFAULT_BAUD_RATE = 9600;
export const DEFAULT_TCP_IP = '192.168.1.100';

/**
 * How a serial record without a port name is addressed: by its name up to
 * the first blank (probe, feed) or by its whole name (test, prints).
 */
export type SerialPortFallback = 'first-word' | 'whole-name';

/** The CUPS queue of a record: its queue name, else its name. */
export function queueNameOf(device: PrinterDevice): string {
  return device.printerName || device.name;
}

export function toPrintTarget(device: PrinterDevice, baudRate: number, fallback: SerialPortFallback): PrintTarget {
  if (device.deviceType === 'spooler') {
    return { type: 'spooler', printerName: queueNameOf(device) };
  }
  if (device.deviceType === 'tcp') {
    return { type: 'tcp', ip: device.ip || device.portName || DEFAULT_TCP_IP, port: device.port ?? DEFAULT_TCP_PORT };
  }
  const fallbackPort = fallback === 'first-word' ? device.name.split(' ')[0] : device.name;
  return { type: 'serial', portName: device.portName || fallbackPort, baudRate };
}

/** The network printer record that the page makes for an address. */
export function makeTcpPrinter(ip: string, port: number, name: string): PrinterDevice {
  return {
    id: `tcp-${ip}-${port}`,
    name,
    detail: `TCP/IP Network Port ${port} • Raw Socket`,
    deviceType: 'tcp',
    isLikelyPrinter: true,
    ip,
    port,
    status: 'ready',
    category: 'thermal',
    isRecommended: true,
  };
}

/** Base64 text (RFC 4648) as the byte numbers that travel to the host. */
function base64ToBytes(base64: string): number[] {
  let binary: string;
  try {
    binary = atob(base64);
  } catch {
    throw new Error('The data is not valid Base64 text');
  }
  return Array.from(binary, (char) => char.charCodeAt(0));
}

interface PrinterState {
  discoveredDevices: PrinterDevice[];
  connectedDevice: PrinterDevice | null;
  baudRate: number;
  isScanning: boolean;
  isConnecting: boolean;
  isPrinting: boolean;
  isProbing: boolean;
  diagnostic: ProbeResult | null;
  activeQueueJobs: QueueJob[];
  lastError: string | null;
  lastSuccessMessage: string | null;
}

/** The host's answer to auto-detection: the chosen record and one further member. */
type AutoDetectAnswer = PrinterDevice & { jobsOnChoice?: unknown };

/** The record auto-detection connected, and what became of the waiting jobs of its queue. */
export interface AutoDetection {
  device: PrinterDevice;
  /** null when the host set out to cancel no job */
  jobs: JobsOnChoice | null;
}

interface PrinterActions {
  /** Gives the host's list, or null when the scan failed or ran in the web preview. */
  scanDevices: () => Promise<PrinterDevice[] | null>;
  autoDetectPrinter: () => Promise<AutoDetection | null>;
  openBluetoothSettings: () => Promise<void>;
  /** true when the choice was kept and the device connected; otherwise the connection stays as it was */
  connectToDevice: (device: PrinterDevice) => boolean;
  /**
   * Whether the probe reached the added printer; null when it was not added (an address that
   * is no IP address, a port that is none, or a refused write). `alongWith` are other stores'
   * parts kept in the same write.
   */
  addTcpPrinter: (ip: string, port?: number, name?: string, alongWith?: StoreChange[]) => Promise<boolean | null>;
  probeDevice: (device?: PrinterDevice) => Promise<ProbeResult | null>;
  fetchQueue: (printerName?: string) => Promise<QueueJob[]>;
  /** true when the rate was kept, together with `alongWith`, other stores' parts of the same change */
  setBaudRate: (rate: number, alongWith?: StoreChange[]) => boolean;
  /** the baud rate's part of a change that another store keeps in the same write */
  baudRateChange: (rate: number) => StoreChange;
  /** true when the disconnection was kept */
  disconnect: () => boolean;
  testPrint: () => Promise<void>;
  feedLabel: () => Promise<void>;
  clearPrinterQueue: (printerName?: string) => Promise<void>;
  /**
   * `refusal`, when given, answers why the document must not be sent (null when it may); it runs
   * while the print is under way, so a second press cannot slip past it, and a refusal is
   * recorded as a failed print.
   */
  printDocument: (
    document: LabelDocument,
    options?: PrintOptions,
    refusal?: (document: LabelDocument) => Promise<string | null>,
  ) => Promise<void>;
  printRawBase64: (base64: string) => Promise<void>;
  installPrinterDriver: () => Promise<void>;
  clearError: () => void;
  clearSuccessMessage: () => void;
}

export type PrinterStore = PrinterState & PrinterActions;

/** The flags that show an action under way, one per kind of work. */
type BusyFlag = 'isScanning' | 'isConnecting' | 'isPrinting';

/** How a busy action starts and how its failure reads. */
interface BusyAction {
  flag: BusyFlag;
  /** The error's opening words, before the reason. */
  failedAs: string;
  /** Whether starting also clears the last success message. */
  clearsSuccess?: boolean;
}

function loadLastDevice(): PrinterDevice | null {
  return readPrinterDevice(readStoredJson(LAST_DEVICE_KEY));
}

function loadBaudRate(): number {
  const text = readStoredText(BAUD_RATE_KEY)?.trim() ?? '';
  const rate = /^\d+$/.test(text) ? Number(text) : 0;
  return rate > 0 ? rate : DEFAULT_BAUD_RATE;
}

/** Whichever record a scan connects by itself: recommended, else likely, else the first. */
function pickAutoConnect(devices: PrinterDevice[]): PrinterDevice {
  return devices.find((d) => d.isRecommended) ?? devices.find((d) => d.isLikelyPrinter) ?? devices[0];
}

function historyRecord(device: PrinterDevice, document: LabelDocument, options: PrintOptions | undefined): NewPrintJob {
  const { width, height, name } = document.size;
  return {
    title: name || `${width}×${height}mm Label`,
    printerName: device.name,
    printerType: device.deviceType,
    copies: options?.copies || 1,
    size: { width, height, name },
    elementsCount: document.elements.length,
    status: 'success',
    document,
  };
}

/** The stores a printer store reads and records into. */
export interface PrinterStoreNeighbours {
  settingsStore?: StoreApi<SettingsStore>;
  jobHistoryStore?: StoreApi<JobHistoryStore>;
}

/**
 * A printer store that takes the last connected device and the baud rate
 * from local storage; printing reads `soundFeedback` from the settings store
 * and records every print in the history store (the page's own by default).
 */
export function createPrinterStore({
  settingsStore = useSettingsStore,
  jobHistoryStore = useJobHistoryStore,
}: PrinterStoreNeighbours = {}) {
  return create<PrinterStore>()((set, get) => {
    /** The connected CUPS queue's name, or the one given. */
    const queueName = (given?: string): string | undefined => {
      const device = get().connectedDevice;
      return given || (device && queueNameOf(device)) || undefined;
    };

    /** The connected device; without one, `missing` becomes the error and the answer is null. */
    const connectedOr = (missing: string): PrinterDevice | null => {
      const device = get().connectedDevice;
      if (!device) set({ lastError: missing });
      return device;
    };

    /**
     * Runs `work` with its flag raised and the last error cleared; a failure becomes the
     * error and the answer null. The flag falls either way.
     */
    const runBusy = async <T>({ flag, failedAs, clearsSuccess = false }: BusyAction, work: () => Promise<T>) => {
      const raised: Partial<PrinterState> = { lastError: null };
      raised[flag] = true;
      if (clearsSuccess) raised.lastSuccessMessage = null;
      set(raised);
      try {
        return await work();
      } catch (failure) {
        set({ lastError: `${failedAs}: ${errorText(failure)}` });
        return null;
      } finally {
        const lowered: Partial<PrinterState> = {};
        lowered[flag] = false;
        set(lowered);
      }
    };

    /** Choosing `device`: the kept record, then its probe and, for a queue, its job list. */
    const connection = (device: PrinterDevice): StoreChange => ({
      entries: [{ key: LAST_DEVICE_KEY, value: device }],
      apply: () => {
        set({ connectedDevice: device, lastError: null, diagnostic: null });
        void get().probeDevice(device);
        if (device.deviceType === 'spooler') void get().fetchQueue(queueNameOf(device));
      },
    });

    /** The web preview shows its simulated printers after a short while and connects none of them. */
    const scanInPreview = () => {
      set({ isScanning: true, lastError: null });
      setTimeout(() => set({ isScanning: false, discoveredDevices: [...WEB_PREVIEW_DEVICES] }), WEB_PREVIEW_SCAN_MS);
    };

    return {
      discoveredDevices: [],
      connectedDevice: loadLastDevice(),
      baudRate: loadBaudRate(),
      isScanning: false,
      isConnecting: false,
      isPrinting: false,
      isProbing: false,
      diagnostic: null,
      activeQueueJobs: [],
      lastError: null,
      lastSuccessMessage: null,

      scanDevices: async () => {
        if (!isDesktopHost()) {
          scanInPreview();
          return null;
        }
        // A printer the user disconnects while the scan runs stays disconnected.
        const connectedAtStart = get().connectedDevice !== null;
        return runBusy({ flag: 'isScanning', failedAs: 'Failed to scan devices' }, async () => {
          const devices = await invoke<PrinterDevice[]>('list_printer_devices');
          // The host knows only queues and ports: network printers the user
          // entered stay listed, in front, as they were added.
          const networkPrinters = get().discoveredDevices.filter(
            (known) => known.deviceType === 'tcp' && !devices.some((found) => found.id === known.id),
          );
          set({
            discoveredDevices: [...networkPrinters, ...devices],
            lastError:
              devices.length === 0 ? 'No printer or COM ports found. Make sure Bluetooth or USB is active.' : null,
          });
          const connected = get().connectedDevice;
          if (!connected) {
            if (devices.length > 0 && !connectedAtStart) get().connectToDevice(pickAutoConnect(devices));
          } else {
            // A fresh record (job count, status) for the same device; the stored copy stays as connected.
            const fresh = devices.find((d) => d.id === connected.id);
            if (fresh) set({ connectedDevice: fresh });
          }
          return devices;
        });
      },

      autoDetectPrinter: async () =>
        runBusy({ flag: 'isConnecting', failedAs: 'Auto-detect failed' }, async () => {
          // The kept record is the device alone.
          const { jobsOnChoice, ...device } = await invoke<AutoDetectAnswer>('auto_detect_printer');
          if (!get().connectToDevice(device)) return null;
          if (!isDesktopHost()) {
            set({ lastSuccessMessage: `Auto-connected to ${device.name}!` });
            return { device, jobs: null };
          }
          const jobs = readJobsOnChoice(jobsOnChoice);
          // The record counts the jobs from before the cancelling; a new scan shows what waits now,
          // before the message tells what became of them.
          if (jobs) await get().scanDevices();
          set({ lastSuccessMessage: tellJobsOnChoice(`⚡ Auto-connected to ${device.name}! Ready to print.`, jobs) });
          return { device, jobs };
        }),

      openBluetoothSettings: async () => {
        try {
          await invoke('open_bluetooth_settings');
        } catch (failure) {
          set({ lastError: `Failed to open Bluetooth settings: ${errorText(failure)}` });
        }
      },

      connectToDevice: (device) =>
        keepTogether(`The printer "${device.name}" was not connected, as the choice could not be saved`, [
          connection(device),
        ]),

      addTcpPrinter: async (ip, port = DEFAULT_TCP_PORT, name, alongWith = []) => {
        const address = ip.trim();
        // The host takes a 16-bit port, so any other number would only fail each print.
        if (tcpPortOr(port, null) === null) {
          set({ lastError: `${portRefusal(String(port))} The network printer was not added.` });
          return null;
        }
        // The host looks no name up, so a name would only fail each print.
        if (!isIpAddress(address)) {
          set({ lastError: `${addressRefusal(address)} The network printer was not added.` });
          return null;
        }
        const device = makeTcpPrinter(address, port, name?.trim() || defaultTcpPrinterName(address, port));
        const { entries, apply } = connection(device);
        const listedAndConnected: StoreChange = {
          entries,
          apply: () => {
            set({ discoveredDevices: [device, ...get().discoveredDevices.filter((d) => d.id !== device.id)] });
            apply();
          },
        };
        const notKept = `The network printer ${addressText(address, port)} was not added, as it could not be saved`;
        if (!keepTogether(notKept, [listedAndConnected, ...alongWith])) return null;
        const result = await get().probeDevice(device);
        return result?.reachable === true;
      },

      probeDevice: async (given) => {
        const device = given ?? get().connectedDevice;
        if (!device) return null;
        set({ isProbing: true });
        let result: ProbeResult;
        try {
          // Any fault, the host's or in the record itself, ends in a failure record and lowers the flag.
          const target = toPrintTarget(device, get().baudRate, 'first-word');
          result = await invoke<ProbeResult>('probe_printer_connection', { target });
        } catch (failure) {
          result = { reachable: false, jobCount: 0, statusText: 'Health check failed', error: errorText(failure) };
        }
        set({ diagnostic: result, isProbing: false });
        return result;
      },

      fetchQueue: async (given) => {
        const printerName = queueName(given);
        if (!printerName) return [];
        try {
          const jobs = await invoke<QueueJob[]>('get_printer_queue', { printerName });
          set({ activeQueueJobs: jobs });
          return jobs;
        } catch {
          return [];
        }
      },

      // A whole number's JSON text is its decimal text, the entry's form.
      setBaudRate: (rate, alongWith = []) =>
        keepTogether(`The baud rate ${rate} was not saved`, [get().baudRateChange(rate), ...alongWith]),
      baudRateChange: (rate) => ({
        entries: [{ key: BAUD_RATE_KEY, value: rate }],
        apply: () => set({ baudRate: rate }),
      }),

      disconnect: () =>
        keepTogether('The printer was not disconnected', [
          { entries: [{ key: LAST_DEVICE_KEY }], apply: () => set({ connectedDevice: null }) },
        ]),

      testPrint: async () => {
        const device = connectedOr('No printer selected. Please select a port or printer first.');
        if (!device) return;
        await runBusy({ flag: 'isPrinting', failedAs: 'Test print failed', clearsSuccess: true }, async () => {
          await invoke('test_print', { target: toPrintTarget(device, get().baudRate, 'whole-name') });
          set({ lastSuccessMessage: `Test label sent successfully to ${device.name}!` });
        });
      },

      feedLabel: async () => {
        const device = connectedOr('No printer selected.');
        if (!device) return;
        await runBusy({ flag: 'isPrinting', failedAs: 'Feed failed', clearsSuccess: true }, async () => {
          await invoke('feed_label', { target: toPrintTarget(device, get().baudRate, 'first-word') });
          set({ lastSuccessMessage: `Fed 1 label / calibrated gap sensor on ${device.name}` });
        });
      },

      clearPrinterQueue: async (given) => {
        const printerName = queueName(given);
        if (!printerName) return;
        let failure: string | null = null;
        try {
          await invoke('clear_printer_jobs', { printerName });
          set({ lastSuccessMessage: `Cleared all stuck print jobs for ${printerName}` });
        } catch (caught) {
          failure = `Failed to clear print queue: ${errorText(caught)}`;
        }
        // A cancel can take jobs and still fail, so the list shows what waits now either way.
        await get().scanDevices();
        // set after the scan, which clears the last error
        if (failure) set({ lastError: failure });
      },

      printDocument: async (document, options, refusal) => {
        const device = connectedOr('No printer connected. Select a printer from the dashboard.');
        if (!device) return;
        set({ isPrinting: true, lastError: null, lastSuccessMessage: null });
        const target = toPrintTarget(device, get().baudRate, 'whole-name');
        const record = historyRecord(device, document, options);
        try {
          const refused = await refusal?.(document);
          if (refused) throw new Error(refused);
          await invoke('print_document', { target, document, options: options ?? null });
          set({ lastSuccessMessage: `Printed successfully to ${device.name}!` });
          if (settingsStore.getState().soundFeedback === true) playSuccessChime();
          jobHistoryStore.getState().addJob(record);
        } catch (failure) {
          const message = errorText(failure);
          set({ lastError: `Print error: ${message}` });
          jobHistoryStore.getState().addJob({ ...record, status: 'failed', errorMessage: message });
          throw failure;
        } finally {
          set({ isPrinting: false });
        }
      },

      printRawBase64: async (base64) => {
        const device = connectedOr('No printer connected.');
        if (!device) return;
        await runBusy({ flag: 'isPrinting', failedAs: 'Print failed' }, async () => {
          const data = base64ToBytes(base64);
          await invoke('print_raw', { target: toPrintTarget(device, get().baudRate, 'whole-name'), data });
          set({ lastSuccessMessage: `Print job delivered to ${device.name}!` });
        });
      },

      installPrinterDriver: async () => {
        set({ lastError: null });
        try {
          await invoke('install_printer_driver');
          // The preview launches nothing, so it tells of nothing.
          if (!isDesktopHost()) return;
          set({
            lastSuccessMessage:
              'Driver installer launched! Please follow the prompts to complete installation, ' +
              'then reconnect your printer.',
          });
        } catch (failure) {
          set({ lastError: `Failed to launch installer: ${errorText(failure)}` });
        }
      },

      clearError: () => set({ lastError: null }),
      clearSuccessMessage: () => set({ lastSuccessMessage: null }),
    };
  });
}

/** The page's printer store, working with the page's settings and history. */
export const usePrinterStore = createPrinterStore();
