// Loaded on first use only: the barcode library with just the encoders the
// designer offers, so the page does not carry every symbology.
import { code128, code39, ean13, ean8, interleaved2of5, rationalizedCodabar, upca } from 'bwip-js/browser';
import type { BarcodeBcid } from './barcodeTypes';

export const BARCODE_ENCODERS: Readonly<Record<BarcodeBcid, typeof code128>> = {
  code128,
  code39,
  ean13,
  ean8,
  upca,
  interleaved2of5,
  // The library's Codabar encoder goes by its longer name.
  codabar: rationalizedCodabar,
};
