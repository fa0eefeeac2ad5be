// The designer's label file: what the export writes and how an import is read.
import { leftOutNote, noneLeftOut } from '../model/leftOutNote';
import type { LabelElement, LabelSize } from '../model/labelTypes';
import { readLabelDocument, UNNAMED_LABEL } from '../model/readLabel';
import { isPlainObject, textOr } from '../model/recordMembers';
import { parseJsonOrUndefined } from '../stores/storage';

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

/**
 * The largest label file an import reads. It holds some 5,000 elements as the
 * export writes them, a hundred times a busy label, and loads in about a
 * second; a larger file is refused before its text is read.
 */
export const MAX_LABEL_FILE_BYTES = 1024 * 1024;
export const LABEL_FILE_TOO_LARGE = 'Label file is too large (over 1 MB).';

export type LabelFileReading =
  | { kind: 'label'; name: string; size: LabelSize; elements: LabelElement[]; leftOut: number }
  | { kind: 'invalid-schema' }
  | { kind: 'not-json' };

/** Reads a chosen label file's text into what `openLabelInDesigner` loads. */
export function readLabelFile(text: string): LabelFileReading {
  const parsed = parseJsonOrUndefined(text);
  if (parsed === undefined) return { kind: 'not-json' };
  const leftOut = noneLeftOut();
  const document = readLabelDocument(parsed, leftOut);
  if (!document || !isPlainObject(parsed)) return { kind: 'invalid-schema' };
  const name = textOr(parsed.name, '') || UNNAMED_LABEL;
  return { kind: 'label', name, ...document, leftOut: leftOut.element };
}

/** The notice after an import; it tells how many elements could not be read. */
export function importedNotice(name: string, leftOut: number): string {
  if (leftOut === 0) return `Imported "${name}"!`;
  return `Imported "${name}" (${leftOutNote({ element: leftOut })})`;
}
