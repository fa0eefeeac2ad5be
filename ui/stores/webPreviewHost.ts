// The stand-in for the desktop host when the page runs in a plain browser: a few
// simulated printers, probes that always succeed, and browser alerts where the
// host would open a window of the system's. Every other command fails for want
// of the host.
import { addressText } from '../model/printerAddress';
import type { PrintTarget, PrinterDevice, ProbeResult } from './types';

export const NO_HOST_ERROR = 'The desktop host is not available (web preview)';

/** What a scan finds when the page runs in a plain browser. */
export const WEB_PREVIEW_DEVICES: readonly PrinterDevice[] = [
  {
    id: 'spooler-thermal-usb',
    name: 'Thermal Label Printer (USB)',
    detail: 'USB Cable (USB001) • Direct System Driver',
    deviceType: 'spooler',
    isLikelyPrinter: true,
    printerName: 'Thermal Label Printer',
    isRecommended: true,
    category: 'thermal',
    status: 'ready',
    jobCount: 0,
  },
  {
    id: 'serial-bt-thermal',
    name: 'Bluetooth Thermal Printer',
    detail: 'Wireless Bluetooth SPP • Paired Device',
    deviceType: 'serial',
    isLikelyPrinter: true,
    portName: 'COM4',
    isRecommended: false,
    category: 'thermal',
    status: 'ready',
  },
];

/** How long a simulated scan seems to take. */
export const WEB_PREVIEW_SCAN_MS = 300;

function probeAnswer(target: PrintTarget): ProbeResult {
  const statusText =
    target.type === 'tcp'
      ? `Connected to Network Printer at ${addressText(target.ip, target.port)}`
      : 'Mock Printer Connected (Web Preview)';
  return { reachable: true, jobCount: 0, statusText };
}

type PreviewAnswer = (args: Record<string, unknown>) => unknown;

const ANSWERS: Record<string, PreviewAnswer> = {
  auto_detect_printer: () => WEB_PREVIEW_DEVICES[0],
  probe_printer_connection: (args) => probeAnswer(args.target as PrintTarget),
  get_printer_queue: () => [],
  open_bluetooth_settings: () => window.alert('Opening Bluetooth Settings (Web Preview)'),
  install_printer_driver: () => window.alert('Driver installation is only available in the desktop app.'),
};

/** Answers like the host's bridge, from the table above; rejects with the host's absence otherwise. */
export const webPreviewHost = {
  async invoke(command: string, args: object): Promise<unknown> {
    if (!Object.hasOwn(ANSWERS, command)) throw NO_HOST_ERROR;
    return ANSWERS[command](args as Record<string, unknown>);
  },
};
