import type { LabelDocument } from '../model/labelTypes';

/** One print history entry, as kept in local storage. */
export interface PrintJobRecord {
  id: string;
  title: string;
  /** ISO-8601 in UTC with milliseconds */
  timestamp: string;
  printerName: string;
  /** the device's deviceType */
  printerType: string;
  copies: number;
  size: { width: number; height: number; name: string };
  elementsCount: number;
  status: 'success' | 'failed';
  errorMessage?: string;
  /** missing in the demo records */
  document?: LabelDocument;
}
