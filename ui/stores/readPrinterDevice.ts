// The one reader of the printer record kept in local storage from the last launch.
import { booleanOr, isPlainObject, textOr, wholeNumberOr } from '../model/recordMembers';
import { tcpPortOr } from '../model/tcpPort';
import { defaultTcpPrinterName } from '../model/printerAddress';
import type { PrinterDevice } from './types';

/** Text, or null as the host writes for a member a record lacks; undefined when unusable. */
function nullableText(value: unknown): string | null | undefined {
  return value === null ? null : textOr(value, undefined);
}

/**
 * A network printer kept under the page's own name for an IPv6 address written
 * without brackets ("Network Printer (::1:9100)") shows the address in brackets.
 */
function shownName(name: string, ip: string | undefined, port: number | undefined): string {
  if (ip === undefined || port === undefined || name !== `Network Printer (${ip}:${port})`) return name;
  return defaultTcpPrinterName(ip, port);
}

/**
 * The kept record, with each member in its own type or left at its default;
 * one without an id or a name, which nothing could address, is null.
 */
export function readPrinterDevice(value: unknown): PrinterDevice | null {
  if (!isPlainObject(value)) return null;
  const id = textOr(value.id, '');
  const name = textOr(value.name, '');
  if (id === '' || name === '') return null;
  const ip = textOr(value.ip, undefined);
  const port = tcpPortOr(value.port, undefined);
  return {
    id,
    name: shownName(name, ip, port),
    detail: textOr(value.detail, ''),
    deviceType: textOr(value.deviceType, ''),
    isLikelyPrinter: booleanOr(value.isLikelyPrinter, true),
    isRecommended: booleanOr(value.isRecommended, false),
    category: textOr(value.category, ''),
    status: textOr(value.status, ''),
    portName: nullableText(value.portName),
    printerName: nullableText(value.printerName),
    jobCount: value.jobCount === null ? null : wholeNumberOr(value.jobCount, undefined),
    ip,
    port,
  };
}
