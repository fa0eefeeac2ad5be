import type { LabelSize } from './labelTypes';

// The two double quotes in the shipping size are inch marks.
export const LABEL_SIZE_PRESETS: readonly LabelSize[] = [
  { name: '58×40mm (Retail / Barcode)', width: 58, height: 40 },
  { name: '40×30mm (Jewelry / Price)', width: 40, height: 30 },
  { name: '80×50mm (Medium / Storage)', width: 80, height: 50 },
  { name: '80×60mm (Warehouse Box)', width: 80, height: 60 },
  { name: '100×75mm (Large Product)', width: 100, height: 75 },
  { name: '101.6×152.4mm (4"×6" Shipping)', width: 101.6, height: 152.4 },
  { name: 'Custom', width: 80, height: 60 },
];

/** The size a fresh designer starts with: the first preset itself. */
export const DEFAULT_LABEL_SIZE: LabelSize = LABEL_SIZE_PRESETS[0];
