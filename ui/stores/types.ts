// Records the stores exchange with the host about printers and queues.

export interface SerialTarget {
  type: 'serial';
  portName: string;
  baudRate?: number;
}

export interface SpoolerTarget {
  type: 'spooler';
  printerName: string;
}

export interface TcpTarget {
  type: 'tcp';
  ip: string;
  port: number;
}

export type PrintTarget = SerialTarget | SpoolerTarget | TcpTarget;

/**
 * A printer the page can talk to. The host writes every optional member (null
 * when absent); network printers are made in the page and carry `ip` and
 * `port` instead of `portName`, `printerName` and `jobCount`.
 */
export interface PrinterDevice {
  id: string;
  name: string;
  detail: string;
  /** "spooler", "serial" or "tcp" */
  deviceType: string;
  isLikelyPrinter: boolean;
  portName?: string | null;
  printerName?: string | null;
  jobCount?: number | null;
  isRecommended: boolean;
  category: string;
  status: string;
  ip?: string;
  port?: number;
}

export interface ProbeResult {
  reachable: boolean;
  jobCount: number;
  statusText: string;
  /** absent in the web preview's simulated answer */
  error?: string | null;
}

export interface QueueJob {
  id: number;
  document_name: string;
  status: string;
  pages: number;
}
