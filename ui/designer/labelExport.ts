// The designer's label file: what the export writes and how an import is read.
import { isLabelSide } from '../model/labelSizeBounds';
import type { LabelElement, LabelElementType, LabelSize } from '../model/labelTypes';
import { isPlainObject, parseJsonOrUndefined } from '../stores/storage';
import { ELEMENT_KINDS, paletteElement } from '../model/paletteDefaults';

export const UNNAMED_LABEL = 'Custom Label';

export interface LabelExport {
  name: string;
  size: LabelSize;
  elements: LabelElement[];
  /** ISO-8601 in UTC */
  exportedAt: string;
}

export function labelExportFileName(size: LabelSize): string {
  return `label-${size.width}x${size.height}mm.json`;
}

/** The export file's text; `name` is the save dialog's field as typed. */
export function labelExportJson(name: string, size: LabelSize, elements: readonly LabelElement[], now: Date): string {
  const file: LabelExport = {
    name: name.trim() || UNNAMED_LABEL,
    size: { name: size.name, width: size.width, height: size.height },
    elements: [...elements],
    exportedAt: now.toISOString(),
  };
  return JSON.stringify(file, null, 2);
}

export type LabelFileReading =
  | { kind: 'label'; name: string; size: LabelSize; elements: LabelElement[] }
  | { kind: 'invalid-schema' }
  | { kind: 'not-json' };

const isFiniteNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

/** A size the canvas and the preview can draw. */
function readSize(value: unknown): LabelSize | null {
  if (!isPlainObject(value)) return null;
  const { name, width, height } = value;
  if (!isLabelSide(width) || !isLabelSide(height)) return null;
  return { name: typeof name === 'string' ? name : 'Custom', width, height };
}

/**
 * An element of a known kind with a numeric position, its other members taken
 * from the file where they have the palette default's type, else the default.
 * Members the designer does not know are dropped.
 */
function readElement(value: unknown, size: LabelSize): LabelElement | null {
  if (!isPlainObject(value) || !ELEMENT_KINDS.includes(value.type as LabelElementType)) return null;
  if (!isFiniteNumber(value.x) || !isFiniteNumber(value.y)) return null;
  const defaults: Record<string, unknown> = paletteElement(value.type as LabelElementType, size);
  const element: Record<string, unknown> = { id: typeof value.id === 'string' ? value.id : '' };
  for (const [member, fallback] of Object.entries(defaults)) {
    const given = value[member];
    const fits = typeof given === typeof fallback && (typeof given !== 'number' || Number.isFinite(given));
    element[member] = fits ? given : fallback;
  }
  return element as unknown as LabelElement;
}

/** Reads a chosen label file's text into what `openLabelInDesigner` loads. */
export function readLabelFile(text: string): LabelFileReading {
  const parsed = parseJsonOrUndefined(text);
  if (parsed === undefined) return { kind: 'not-json' };
  if (!isPlainObject(parsed) || !Array.isArray(parsed.elements)) return { kind: 'invalid-schema' };
  const size = readSize(parsed.size);
  if (!size) return { kind: 'invalid-schema' };
  const elements = parsed.elements.flatMap((value) => readElement(value, size) ?? []);
  const name = typeof parsed.name === 'string' && parsed.name ? parsed.name : UNNAMED_LABEL;
  return { kind: 'label', name, size, elements };
}
