export type PaperWidth = '58mm' | '80mm' | '100mm';

export interface AppSettings {
  defaultPrinterId: string | null;
  networkPrinterIp: string;
  networkPrinterPort: number;
  autoConnect: boolean;
  baudRate: number;
  paperWidth: PaperWidth;
  autoCut: boolean;
  density: number;
  speed: number;
  soundFeedback: boolean;
  calibrateAfterPrint: boolean;
  /** millimetres */
  gridSize: number;
  snapToGrid: boolean;
  measurementUnit: string;
}

export const DEFAULT_SETTINGS: Readonly<AppSettings> = {
  defaultPrinterId: null,
  networkPrinterIp: '192.168.1.100',
  networkPrinterPort: 9100,
  autoConnect: true,
  baudRate: 9600,
  paperWidth: '58mm',
  autoCut: false,
  density: 10,
  speed: 4,
  soundFeedback: true,
  calibrateAfterPrint: false,
  gridSize: 2,
  snapToGrid: true,
  measurementUnit: 'mm',
};

/** The settings in the fixed order they are written in. */
export const SETTING_NAMES = Object.keys(DEFAULT_SETTINGS) as (keyof AppSettings)[];
