import type { SavedLabel } from '../../model/labelTypes';
import type { PrintJobRecord } from '../../stores/printJobRecord';
import type { PrinterDevice } from '../../stores/types';

// Small records of what the stores keep, for tests that seed local storage.

export function savedLabel(id: string, name = `Label ${id}`): SavedLabel {
  return {
    id,
    name,
    category: 'retail',
    updatedAt: '2026-09-01T08:00:00.000Z',
    size: { name: '58×40mm (Retail / Barcode)', width: 58, height: 40 },
    elements: [{ id: 'el', type: 'line', x: 1, y: 2, rotation: 0, width: 10, thickness: 2 }],
  };
}

export function printJob(id: string): PrintJobRecord {
  return {
    id,
    title: `Label ${id}`,
    timestamp: '2026-09-01T08:00:00.000Z',
    printerName: 'Desk',
    printerType: 'tcp',
    copies: 1,
    size: { width: 58, height: 40, name: '58×40mm' },
    elementsCount: 1,
    status: 'success',
  };
}

export function printerDevice(id: string, overrides: Partial<PrinterDevice> = {}): PrinterDevice {
  return {
    id,
    name: id,
    detail: '',
    deviceType: 'spooler',
    isLikelyPrinter: false,
    portName: null,
    printerName: null,
    jobCount: null,
    isRecommended: false,
    category: 'other',
    status: 'ready',
    ...overrides,
  };
}
