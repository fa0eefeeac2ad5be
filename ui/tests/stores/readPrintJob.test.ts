import { describe, expect, it } from 'vitest';
import type { PrintJobRecord } from '../../stores/printJobRecord';
import { readPrintJob } from '../../stores/readPrintJob';
import { expectedReading, expectPoisonedReading, poisonedRows, type MemberKind } from '../support/poisonedMembers';

const SIZE = { name: '58×40mm (Retail / Barcode)', width: 58, height: 40 };
const TEXT = {
  id: 't',
  type: 'text',
  x: 4,
  y: 4,
  rotation: 0,
  content: 'Tag',
  fontSize: '2',
  bold: true,
  width: 30,
  height: 6,
} as const;
const JOB: PrintJobRecord = {
  id: 'job-1',
  title: 'Shelf tag',
  timestamp: '2026-09-16T08:30:00.000Z',
  printerName: 'Office',
  printerType: 'spooler',
  copies: 3,
  size: SIZE,
  elementsCount: 1,
  status: 'success',
  errorMessage: 'Paper out',
  document: { size: SIZE, elements: [TEXT] },
};

const KINDS: Record<keyof PrintJobRecord, [MemberKind, unknown]> = {
  id: ['text', expect.any(String)],
  title: ['text', ''],
  timestamp: ['text', ''],
  printerName: ['text', ''],
  printerType: ['text', ''],
  copies: ['number', 1],
  size: ['required', undefined],
  // without a count of its own, the count of its document
  elementsCount: ['number', 1],
  status: ['choice', 'failed'],
  errorMessage: ['text', undefined],
  // an entry without a usable document is kept without one, as the demo entries are
  document: ['choice', undefined],
};

describe('readPrintJob: every member × missing, null, number, text, boolean, object, array', () => {
  it.each(poisonedRows(JOB as unknown as Record<string, unknown>))('%s as %s', (member, poison, _value, record) => {
    const [kind, fallback] = KINDS[member as keyof PrintJobRecord];
    const expected = expectedReading(kind, poison, fallback);
    expectPoisonedReading(readPrintJob(record), JOB, member, expected);
  });

  it('reads the document with the label readers and rounds the copies', () => {
    const read = readPrintJob({
      ...JOB,
      copies: 2.5,
      document: { size: SIZE, elements: [{ ...TEXT, content: { a: 1 }, rotation: -90 }, null] },
    });
    expect(read?.copies).toBe(3);
    expect(read?.document?.elements).toEqual([{ ...TEXT, content: 'Sample Text', rotation: 270 }]);
  });

  it.each([null, 42, 'job', [JOB]])('leaves out an entry that is %j', (value) => {
    expect(readPrintJob(value)).toBeNull();
  });
});
