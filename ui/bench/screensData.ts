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

const PASTED_TEXT = 'Lot 2026-14, keep refrigerated below 5 °C and use within three days of opening. ';

/** One saved label of `texts` text elements, each `length` characters long: far more than a label shows. */
export function longTextLabel(texts: number, length: number, now: number): SavedLabel {
  const content = PASTED_TEXT.repeat(Math.ceil(length / PASTED_TEXT.length)).slice(0, length);
  return {
    id: `long-${texts}x${length}`,
    name: `${texts} texts of ${length} characters`,
    category: 'food',
    description: 'Pasted instructions',
    updatedAt: new Date(now).toISOString(),
    size: { name: '58×40mm (Retail / Barcode)', width: 58, height: 40 },
    elements: Array.from({ length: texts }, (_, i) => ({
      id: `text-${i}`,
      type: 'text' as const,
      x: 2,
      y: 2 + (i % 9) * 4,
      rotation: 0,
      content,
      fontSize: String(1 + (i % 3)),
      bold: i % 2 === 1,
      width: 54,
      height: 4,
    })),
  };
}
