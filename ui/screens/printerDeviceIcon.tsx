import { Bluetooth, Printer, Wifi } from 'lucide-react';
import type { PrinterDevice } from '../stores/types';

/** A device's picture: network, wireless serial, or a printer. */
export function PrinterDeviceIcon({ device, size = 18 }: { device: PrinterDevice; size?: number }) {
  if (device.deviceType === 'tcp') return <Wifi size={size} data-icon="wifi" />;
  if (device.deviceType === 'serial') return <Bluetooth size={size} data-icon="bluetooth" />;
  return <Printer size={size} data-icon="printer" />;
}
