import type { BarcodeElement, QRCodeElement } from '../../model/labelTypes';

/** An EAN-13 barcode of `content`: letters or a wrong length cannot be encoded. */
export const ean13 = (content: string): BarcodeElement => ({
  id: 'e',
  type: 'barcode',
  x: 2,
  y: 2,
  rotation: 0,
  content,
  barcodeType: 'EAN13',
  width: 40,
  height: 12,
  showText: true,
});

/** A QR code with nothing to encode. */
export const EMPTY_QR: QRCodeElement = {
  id: 'eq',
  type: 'qrcode',
  x: 2,
  y: 2,
  rotation: 0,
  content: '',
  size: 12,
  errorCorrection: 'M',
};
