import { create } from 'zustand';
import { LABEL_SIZE_PRESETS } from '../model/labelSizePresets';
import type { SavedLabel } from '../model/labelTypes';
import { productPageAddress } from '../model/product';
import { readSavedLabels } from '../model/readLabel';
import { keepStored, parseJsonOrUndefined, readStoredListOr } from './storage';

export const SAVED_LABELS_KEY = 'zumeli_saved_custom_labels';

/** A label as the designer saves it: without `id` it becomes a new entry. */
export type LabelToSave = Omit<SavedLabel, 'id' | 'updatedAt'> & { id?: string };

export interface SavedLabelsStore {
  savedLabels: SavedLabel[];
  // Each change answers whether it was kept; one that was not leaves the library as stored.
  /** the stored record, or null when it was not kept */
  saveLabel: (label: LabelToSave) => SavedLabel | null;
  deleteLabel: (id: string) => boolean;
  /** the copy, or null when there is no such label or the copy was not kept */
  duplicateLabel: (id: string) => SavedLabel | null;
  exportLibraryJson: () => string;
  /** true when the text was a JSON array and was merged in and kept */
  importLibraryJson: (text: string) => boolean;
}

const DAY_MS = 86_400_000;

function makeSeedLabels(loadedAt: number): SavedLabel[] {
  return [
    {
      id: 'custom-label-01',
      name: 'Zumeli Brand Product Tag',
      category: 'retail',
      description: 'Custom product hangtag with QR code and SKU barcode',
      updatedAt: new Date(loadedAt - DAY_MS).toISOString(),
      size: { ...LABEL_SIZE_PRESETS[0] },
      elements: [
        {
          id: 'el-1',
          type: 'text',
          x: 4,
          y: 4,
          rotation: 0,
          content: 'ZUMELI PREMIUM',
          fontSize: '3',
          bold: true,
          width: 50,
          height: 6,
        },
        { id: 'el-2', type: 'line', x: 4, y: 11, rotation: 0, width: 50, thickness: 2 },
        {
          id: 'el-3',
          type: 'barcode',
          x: 4,
          y: 14,
          rotation: 0,
          content: 'ZUM-882910',
          barcodeType: 'CODE128',
          width: 32,
          height: 12,
          showText: true,
        },
        {
          id: 'el-4',
          type: 'qrcode',
          x: 38,
          y: 13,
          rotation: 0,
          content: productPageAddress('/p/882910'),
          size: 16,
          errorCorrection: 'M',
        },
        {
          id: 'el-5',
          type: 'text',
          x: 4,
          y: 31,
          rotation: 0,
          content: 'PRICE: $34.99 • MADE IN USA',
          fontSize: '2',
          bold: true,
          width: 50,
          height: 5,
        },
      ],
    },
    {
      id: 'custom-label-02',
      name: 'Pallet Tracking Shipping Label',
      category: 'shipping',
      description: '4x6 Logistics container routing tag',
      updatedAt: new Date(loadedAt - 2 * DAY_MS).toISOString(),
      size: { ...LABEL_SIZE_PRESETS[5] },
      elements: [
        {
          id: 'el-201',
          type: 'text',
          x: 6,
          y: 6,
          rotation: 0,
          content: 'OUTBOUND FREIGHT',
          fontSize: '5',
          bold: true,
          width: 90,
          height: 10,
        },
        { id: 'el-202', type: 'line', x: 6, y: 18, rotation: 0, width: 90, thickness: 3 },
        {
          id: 'el-203',
          type: 'text',
          x: 6,
          y: 22,
          rotation: 0,
          content: 'TO: DISTRIBUTION HUB #4\nSEATTLE, WA 98101',
          fontSize: '3',
          bold: false,
          width: 90,
          height: 14,
        },
        {
          id: 'el-204',
          type: 'barcode',
          x: 6,
          y: 45,
          rotation: 0,
          content: '4209810192055901234567890',
          barcodeType: 'CODE128',
          width: 88,
          height: 32,
          showText: true,
        },
        { id: 'el-205', type: 'box', x: 6, y: 85, rotation: 0, width: 89.6, height: 50, thickness: 2 },
        {
          id: 'el-206',
          type: 'text',
          x: 10,
          y: 90,
          rotation: 0,
          content: 'WEIGHT: 482 LBS • PALLET: 1 OF 3',
          fontSize: '3',
          bold: true,
          width: 80,
          height: 8,
        },
      ],
    },
  ];
}

/** The library after an import: the imported labels in their order, then the current ones whose `id` none of them has. */
export function mergeLibrary(imported: readonly SavedLabel[], current: readonly SavedLabel[]): SavedLabel[] {
  const importedIds = new Set(imported.map((label) => label.id));
  return [...imported, ...current.filter((label) => !importedIds.has(label.id))];
}

/**
 * A library store loaded from local storage; while nothing is stored it shows
 * the demo labels, timed from the moment the store is made.
 */
export function createSavedLabelsStore() {
  return create<SavedLabelsStore>()((set, get) => {
    const keep = (notKept: string, savedLabels: SavedLabel[]) =>
      keepStored(notKept, [{ key: SAVED_LABELS_KEY, value: savedLabels }], () => set({ savedLabels }));
    return {
      savedLabels: readStoredListOr(SAVED_LABELS_KEY, readSavedLabels, makeSeedLabels(Date.now())),
      saveLabel: (label) => {
        const record: SavedLabel = {
          ...label,
          id: label.id || crypto.randomUUID(),
          updatedAt: new Date().toISOString(),
        };
        const labels = get().savedLabels;
        const at = labels.findIndex((saved) => saved.id === record.id);
        const next = at >= 0 ? labels.map((saved, i) => (i === at ? record : saved)) : [record, ...labels];
        return keep(`The label "${record.name}" was not saved to the library`, next) ? record : null;
      },
      deleteLabel: (id) => {
        const name = get().savedLabels.find((label) => label.id === id)?.name ?? '';
        return keep(
          `The label "${name}" was not deleted`,
          get().savedLabels.filter((label) => label.id !== id),
        );
      },
      duplicateLabel: (id) => {
        const found = get().savedLabels.find((label) => label.id === id);
        if (!found) return null;
        const copy: SavedLabel = {
          ...found,
          id: crypto.randomUUID(),
          name: `${found.name} (Copy)`,
          updatedAt: new Date().toISOString(),
        };
        return keep(`The copy of "${found.name}" was not saved to the library`, [copy, ...get().savedLabels])
          ? copy
          : null;
      },
      exportLibraryJson: () => JSON.stringify(get().savedLabels, null, 2),
      importLibraryJson: (text) => {
        const parsed = parseJsonOrUndefined(text);
        if (!Array.isArray(parsed)) return false;
        return keep(
          'The imported labels were not saved to the library',
          mergeLibrary(readSavedLabels(parsed), get().savedLabels),
        );
      },
    };
  });
}

/** The page's label library, loaded when the page starts. */
export const useSavedLabelsStore = createSavedLabelsStore();
