// What the connect-printer dialog derives from the printer store's records.
import { DEFAULT_BAUD_RATE } from '../stores/printerStore';
import type { PrinterDevice, ProbeResult } from '../stores/types';

export const BAUD_RATES = [9600, 19200, 38400, 57600, 115200] as const;

export function baudRateLabel(rate: number): string {
  return `${rate} baud ${rate === DEFAULT_BAUD_RATE ? '(Default)' : ''}`;
}

/** Likely thermal printers first in their own list; system printers and the unlikely ones in the other. */
export function splitDevices(devices: readonly PrinterDevice[]): {
  thermal: PrinterDevice[];
  other: PrinterDevice[];
} {
  const thermal: PrinterDevice[] = [];
  const other: PrinterDevice[] = [];
  for (const device of devices) {
    (device.category !== 'system' && device.isLikelyPrinter ? thermal : other).push(device);
  }
  return { thermal, other };
}

export function connectionCountText(count: number): string {
  return `${count} connection${count === 1 ? '' : 's'} detected`;
}

export function otherPrintersToggleText(count: number, unfolded: boolean): string {
  return unfolded ? 'Hide other system printers' : `Show ${count} other system printer(s) (PDF, OneNote, etc.)`;
}

export type DeviceKind = 'spooler' | 'tcp' | 'bluetooth';

export function deviceKind(device: PrinterDevice): DeviceKind {
  if (device.deviceType === 'spooler') return 'spooler';
  if (device.deviceType === 'tcp') return 'tcp';
  return 'bluetooth';
}

export const KIND_BADGES: Readonly<Record<DeviceKind, string>> = {
  spooler: 'USB Driver',
  tcp: 'TCP Socket',
  bluetooth: 'Bluetooth SPP',
};

export function stuckJobCount(device: PrinterDevice): number {
  return typeof device.jobCount === 'number' && device.jobCount > 0 ? device.jobCount : 0;
}

export type HealthTone = 'ready' | 'stuck' | 'offline';

export function healthTone(diagnostic: ProbeResult | null): HealthTone {
  const jobs = diagnostic?.jobCount ?? 0;
  if (diagnostic?.reachable === true && jobs === 0) return 'ready';
  if (jobs > 0) return 'stuck';
  return 'offline';
}

export type HealthState = 'testing' | 'stuck' | 'ready' | 'offline';

export function healthState(diagnostic: ProbeResult | null, isProbing: boolean): HealthState {
  if (isProbing) return 'testing';
  if (diagnostic?.reachable === true) return (diagnostic.jobCount ?? 0) > 0 ? 'stuck' : 'ready';
  return 'offline';
}

export function healthPillText(state: HealthState, jobCount: number): string {
  switch (state) {
    case 'testing':
      return 'Testing…';
    case 'stuck':
      return `${jobCount} Stuck in Spooler`;
    case 'ready':
      return 'Ready to Print';
    case 'offline':
      return 'Device Offline / Unreachable';
  }
}

export const VERIFIED_TEXT = 'Connection verified. Device is ready for print commands.';

/** The health card's message line: the error, else the status text, else the verified note. */
export function healthMessage(diagnostic: ProbeResult | null): { error: string } | { text: string } {
  if (diagnostic?.error) return { error: diagnostic.error };
  if (diagnostic?.statusText) return { text: diagnostic.statusText };
  return { text: VERIFIED_TEXT };
}
