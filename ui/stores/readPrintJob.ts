// The one reader of the print history kept in local storage, and of its entries.
import { keepFirstOfEachId } from '../model/firstOfEachId';
import { readLabelDocument, readLabelSize } from '../model/readLabel';
import { isPlainObject, textOr, wholeNumberOr } from '../model/recordMembers';
import type { PrintJobRecord } from './printJobRecord';

/**
 * An entry the history screen can list, reprint and open; one without a
 * usable size is null. A document that cannot be read is left out, as the
 * demo entries have none; an unknown status reads as a failure.
 */
export function readPrintJob(value: unknown): PrintJobRecord | null {
  if (!isPlainObject(value)) return null;
  const size = readLabelSize(value.size);
  if (!size) return null;
  const document = readLabelDocument(value.document);
  const errorMessage = textOr(value.errorMessage, undefined);
  return {
    id: textOr(value.id, '') || crypto.randomUUID(),
    title: textOr(value.title, ''),
    timestamp: textOr(value.timestamp, ''),
    printerName: textOr(value.printerName, ''),
    printerType: textOr(value.printerType, ''),
    copies: wholeNumberOr(value.copies, 0) || 1,
    size,
    elementsCount: wholeNumberOr(value.elementsCount, document?.elements.length ?? 0),
    status: value.status === 'success' ? 'success' : 'failed',
    ...(errorMessage === undefined ? {} : { errorMessage }),
    ...(document ? { document } : {}),
  };
}

/** The entries of a stored history the screen can list, in order, without any whose id an earlier entry holds. */
export function readPrintJobs(entries: readonly unknown[]): PrintJobRecord[] {
  return keepFirstOfEachId(entries.flatMap((entry) => readPrintJob(entry) ?? []));
}
