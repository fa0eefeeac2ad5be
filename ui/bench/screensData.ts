// Realistic content for the history and library screens: entries and labels
// made from the catalog's designs, with the odd failed print among them.
import { LABEL_TEMPLATES } from '../model/labelTemplates';
import type { SavedLabel } from '../model/labelTypes';
import type { PrintJobRecord } from '../stores/printJobRecord';

const PRINTERS = [
  { name: 'Warehouse Thermal 4x6 (USB)', type: 'spooler' },
  { name: 'Bluetooth Thermal Printer', type: 'serial' },
  { name: 'Network Printer (192.168.1.60:9100)', type: 'tcp' },
];

/** `count` history entries, newest first, 23 minutes apart before `now`; every seventh failed. */
export function historyEntries(count: number, now: number): PrintJobRecord[] {
  return Array.from({ length: count }, (_, i) => {
    const template = LABEL_TEMPLATES[i % LABEL_TEMPLATES.length];
    const printer = PRINTERS[i % PRINTERS.length];
    const failed = i % 7 === 3;
    return {
      id: `job-${i}`,
      title: template.size.name,
      timestamp: new Date(now - (i * 23 + 2) * 60_000).toISOString(),
      printerName: printer.name,
      printerType: printer.type,
      copies: 1 + (i % 5),
      size: { ...template.size },
      elementsCount: template.elements.length,
      status: failed ? 'failed' : 'success',
      ...(failed ? { errorMessage: `Failed to connect to printer at 192.168.1.60:9100: Connection refused` } : {}),
      document: { size: { ...template.size }, elements: template.elements },
    };
  });
}

/** `count` saved labels drawn from the catalog, each named after its design and numbered. */
export function savedLabels(count: number, now: number): SavedLabel[] {
  return Array.from({ length: count }, (_, i) => {
    const template = LABEL_TEMPLATES[i % LABEL_TEMPLATES.length];
    return {
      id: `saved-${i}`,
      name: `${template.name} #${i + 1}`,
      category: template.category,
      description: i % 4 === 1 ? '' : template.description,
      updatedAt: new Date(now - i * 3_600_000).toISOString(),
      size: { ...template.size },
      elements: template.elements,
    };
  });
}
