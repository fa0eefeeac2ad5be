import { describe, expect, it } from 'vitest';
import { readPrinterDevice } from '../../stores/readPrinterDevice';
import type { PrinterDevice } from '../../stores/types';
import {
  expectedReading,
  expectPoisonedReading,
  poisonedRows,
  RECORD_LEFT_OUT,
  type MemberKind,
} from '../support/poisonedMembers';

const KEPT: PrinterDevice = {
  id: 'tcp-10.0.0.7-9101',
  name: 'Network Printer (10.0.0.7:9101)',
  detail: 'TCP/IP Network Port 9101 • Raw Socket',
  deviceType: 'tcp',
  isLikelyPrinter: false,
  portName: 'COM4',
  printerName: 'Office',
  jobCount: 2,
  isRecommended: true,
  category: 'thermal',
  status: 'ready',
  ip: '10.0.0.7',
  port: 9101,
};

const KINDS: Record<keyof PrinterDevice, [MemberKind, unknown]> = {
  id: ['text', RECORD_LEFT_OUT],
  name: ['text', RECORD_LEFT_OUT],
  detail: ['text', ''],
  deviceType: ['text', ''],
  isLikelyPrinter: ['boolean', true],
  portName: ['text', undefined],
  printerName: ['text', undefined],
  jobCount: ['number', undefined],
  isRecommended: ['boolean', false],
  category: ['text', ''],
  status: ['text', ''],
  ip: ['text', undefined],
  port: ['number', undefined],
};

// The host writes null for a member a record lacks.
const NULL_KEPT = new Set(['portName', 'printerName', 'jobCount']);

describe('readPrinterDevice: every member × missing, null, number, text, boolean, object, array', () => {
  it.each(poisonedRows(KEPT as unknown as Record<string, unknown>))('%s as %s', (member, poison, _value, record) => {
    const [kind, fallback] = KINDS[member as keyof PrinterDevice];
    const expected = poison === 'null' && NULL_KEPT.has(member) ? null : expectedReading(kind, poison, fallback);
    expectPoisonedReading(readPrinterDevice(record), KEPT, member, expected);
  });

  it.each([
    [{ port: 70000 }, undefined],
    [{ port: 9100.4 }, undefined],
    [{ port: -1 }, undefined],
    [{ port: 0 }, undefined],
    [{ port: 65535 }, 65535],
  ])('reads the port of %o as %s', (members, port) => {
    expect(readPrinterDevice({ ...KEPT, ...members })?.port).toBe(port);
  });
});

describe('readPrinterDevice: a network printer kept with its default name', () => {
  it.each([
    [{ ip: '::1', port: 43277, name: 'Network Printer (::1:43277)' }, 'Network Printer ([::1]:43277)'],
    [{ ip: 'fe80::1', port: 9100, name: 'Network Printer (fe80::1:9100)' }, 'Network Printer ([fe80::1]:9100)'],
    // names the user gave, and the default names that were right already, stay as they were
    [{ ip: '::1', port: 9100, name: 'Shelf ::1:9100' }, 'Shelf ::1:9100'],
    [{ ip: '[::1]', port: 9100, name: 'Network Printer ([::1]:9100)' }, 'Network Printer ([::1]:9100)'],
    [{ ip: '10.0.0.7', port: 9101, name: 'Network Printer (10.0.0.7:9101)' }, 'Network Printer (10.0.0.7:9101)'],
  ])('reads %o with the name %j', (members, name) => {
    expect(readPrinterDevice({ ...KEPT, ...members })?.name).toBe(name);
  });
});
