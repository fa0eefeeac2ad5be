import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { WEB_PREVIEW_DEVICES } from '../../stores/webPreviewHost';
import { removeFakeHost } from '../support/fakeHost';
import { freshStores } from '../support/freshStores';

// Without the desktop host's bridge the page simulates a few answers.

function load() {
  return freshStores().printer;
}

beforeEach(() => {
  localStorage.clear();
  removeFakeHost();
});

afterEach(() => {
  vi.useRealTimers();
});

describe('web preview', () => {
  it('shows the two simulated devices 300 ms after a scan starts, connecting neither', async () => {
    vi.useFakeTimers();
    const store = load();
    await store.getState().scanDevices();
    expect(store.getState()).toMatchObject({ isScanning: true, discoveredDevices: [] });
    vi.advanceTimersByTime(299);
    expect(store.getState().isScanning).toBe(true);
    vi.advanceTimersByTime(1);
    expect(store.getState()).toMatchObject({ isScanning: false, connectedDevice: null });
    expect(store.getState().discoveredDevices.map((d) => d.name)).toEqual([
      'Thermal Label Printer (USB)',
      'Bluetooth Thermal Printer',
    ]);
    expect(store.getState().discoveredDevices).toEqual(WEB_PREVIEW_DEVICES);
  });

  it('auto-detects the USB printer and probes it as reachable', async () => {
    const store = load();
    const chosen = (await store.getState().autoDetectPrinter())?.device;
    expect(chosen?.id).toBe('spooler-thermal-usb');
    await Promise.resolve();
    expect(store.getState()).toMatchObject({
      connectedDevice: chosen,
      isConnecting: false,
      lastSuccessMessage: 'Auto-connected to Thermal Label Printer (USB)!',
      diagnostic: { reachable: true, jobCount: 0, statusText: 'Mock Printer Connected (Web Preview)' },
      activeQueueJobs: [],
    });
    expect(store.getState().diagnostic).not.toHaveProperty('error');
  });

  it('probes a network printer as reachable at its address', async () => {
    const store = load();
    expect(await store.getState().addTcpPrinter('10.0.0.5')).toBe(true);
    expect(store.getState().diagnostic?.statusText).toBe('Connected to Network Printer at 10.0.0.5:9100');
  });

  it('answers the Bluetooth and driver actions with a browser alert', async () => {
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    const store = load();
    await store.getState().openBluetoothSettings();
    await store.getState().installPrinterDriver();
    expect(alert.mock.calls).toEqual([
      ['Opening Bluetooth Settings (Web Preview)'],
      ['Driver installation is only available in the desktop app.'],
    ]);
    expect(store.getState().lastError).toBeNull();
  });

  it('fails the printing actions for want of the host', async () => {
    const store = load();
    store.getState().connectToDevice(WEB_PREVIEW_DEVICES[1]);
    await store.getState().testPrint();
    expect(store.getState().lastError).toBe('Test print failed: The desktop host is not available (web preview)');
    const document = { size: { name: 'x', width: 10, height: 10 }, elements: [] };
    await expect(store.getState().printDocument(document)).rejects.toBe(
      'The desktop host is not available (web preview)',
    );
    expect(await store.getState().fetchQueue('Thermal Label Printer')).toEqual([]);
  });
});
