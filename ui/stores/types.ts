// Records shared by the stores, the designer and the screens. They travel to
// and from the host as JSON exactly as written here.

export interface LabelSize {
  name: string;
  /** millimetres */
  width: number;
  /** millimetres */
  height: number;
}

interface ElementBase {
  id: string;
  /** millimetres from the label's top-left corner */
  x: number;
  y: number;
  /** whole degrees */
  rotation: number;
}

export interface TextElement extends ElementBase {
  type: 'text';
  content: string;
  /** printer font "1" to "5" */
  fontSize: string;
  bold: boolean;
  width: number;
  height: number;
}

export interface BarcodeElement extends ElementBase {
  type: 'barcode';
  content: string;
  barcodeType: string;
  width: number;
  height: number;
  showText: boolean;
}

export type QRErrorCorrection = 'L' | 'M' | 'Q' | 'H';

export interface QRCodeElement extends ElementBase {
  type: 'qrcode';
  content: string;
  /** side of the square symbol, millimetres */
  size: number;
  errorCorrection: QRErrorCorrection;
}

export interface LineElement extends ElementBase {
  type: 'line';
  /** length of the horizontal line, millimetres */
  width: number;
  /** quarter millimetres */
  thickness: number;
}

export interface BoxElement extends ElementBase {
  type: 'box';
  width: number;
  height: number;
  /** quarter millimetres */
  thickness: number;
}

export type LabelElement = TextElement | BarcodeElement | QRCodeElement | LineElement | BoxElement;

export type LabelElementType = LabelElement['type'];

export interface LabelDocument {
  size: LabelSize;
  elements: LabelElement[];
}

export interface PrintOptions {
  copies?: number;
  density?: number;
  speed?: number;
  paperType?: string;
  autoCut?: boolean;
}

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
