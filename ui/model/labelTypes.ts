// The label as every layer of the page sees it. These records travel to and
// from the host as JSON exactly as written here.
import type { TemplateCategory } from './templateCategories';

export interface LabelSize {
  name: string;
  /** millimetres */
  width: number;
  /** millimetres */
  height: number;
}

interface ElementBase {
  id: string;
  /** millimetres from the label's top-left corner */
  x: number;
  y: number;
  /** whole degrees */
  rotation: number;
}

export interface TextElement extends ElementBase {
  type: 'text';
  content: string;
  /** printer font "1" to "5" */
  fontSize: string;
  bold: boolean;
  width: number;
  height: number;
}

export interface BarcodeElement extends ElementBase {
  type: 'barcode';
  content: string;
  barcodeType: string;
  width: number;
  height: number;
  showText: boolean;
}

export type QRErrorCorrection = 'L' | 'M' | 'Q' | 'H';

export interface QRCodeElement extends ElementBase {
  type: 'qrcode';
  content: string;
  /** side of the square symbol, millimetres */
  size: number;
  errorCorrection: QRErrorCorrection;
}

export interface LineElement extends ElementBase {
  type: 'line';
  /** length of the horizontal line, millimetres */
  width: number;
  /** quarter millimetres */
  thickness: number;
}

export interface BoxElement extends ElementBase {
  type: 'box';
  width: number;
  height: number;
  /** quarter millimetres */
  thickness: number;
}

export type LabelElement = TextElement | BarcodeElement | QRCodeElement | LineElement | BoxElement;

export type LabelElementType = LabelElement['type'];

/** An element before the designer gives it an id. */
export type ElementWithoutId = LabelElement extends infer Kind
  ? Kind extends unknown
    ? Omit<Kind, 'id'>
    : never
  : never;

export interface LabelDocument {
  size: LabelSize;
  elements: LabelElement[];
}

export interface PrintOptions {
  copies?: number;
  density?: number;
  speed?: number;
  paperType?: string;
  autoCut?: boolean;
}

/** One entry of the built-in catalog. */
export interface LabelTemplate {
  id: string;
  name: string;
  category: TemplateCategory;
  description: string;
  size: LabelSize;
  elements: LabelElement[];
}

/** A label of the user's library. */
export interface SavedLabel {
  id: string;
  name: string;
  /** one of the save dialog's categories */
  category: string;
  description?: string;
  /** time of the last save, ISO-8601 in UTC */
  updatedAt: string;
  size: LabelSize;
  elements: LabelElement[];
}
