// The symbologies the designer offers, and the barcode library's name for each.

export type BarcodeType = 'CODE128' | 'CODE39' | 'EAN13' | 'EAN8' | 'UPC-A' | 'ITF' | 'CODABAR';

export type BarcodeBcid = 'code128' | 'code39' | 'ean13' | 'ean8' | 'upca' | 'interleaved2of5' | 'codabar';

/** The inspector's choices, in its order; `name` is how messages call the symbology. */
export const BARCODE_TYPES: readonly { value: BarcodeType; label: string; name: string }[] = [
  { value: 'CODE128', label: 'Code 128 (Alphanumeric)', name: 'Code 128' },
  { value: 'CODE39', label: 'Code 39', name: 'Code 39' },
  { value: 'EAN13', label: 'EAN-13 (Retail)', name: 'EAN-13' },
  { value: 'EAN8', label: 'EAN-8', name: 'EAN-8' },
  { value: 'UPC-A', label: 'UPC-A', name: 'UPC-A' },
  { value: 'ITF', label: 'ITF-14 (Carton)', name: 'ITF-14' },
  { value: 'CODABAR', label: 'Codabar', name: 'Codabar' },
];

export const BARCODE_BCIDS: Readonly<Record<BarcodeType, BarcodeBcid>> = {
  CODE128: 'code128',
  CODE39: 'code39',
  EAN13: 'ean13',
  EAN8: 'ean8',
  'UPC-A': 'upca',
  ITF: 'interleaved2of5',
  CODABAR: 'codabar',
};

/** The library's symbology for a stored `barcodeType`; anything unknown is drawn as Code 128. */
export function barcodeBcid(barcodeType: string): BarcodeBcid {
  return Object.hasOwn(BARCODE_BCIDS, barcodeType) ? BARCODE_BCIDS[barcodeType as BarcodeType] : 'code128';
}

/** The symbology's name in messages for a stored `barcodeType`; anything unknown is drawn and printed as Code 128. */
export function barcodeName(barcodeType: string): string {
  return (BARCODE_TYPES.find((type) => type.value === barcodeType) ?? BARCODE_TYPES[0]).name;
}
