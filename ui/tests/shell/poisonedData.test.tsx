// Stored and restored data of every wrong type never breaks a screen, and a
// label read from it prints with values the host takes.
import 'vitest-canvas-mock';
import { act, cleanup, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { vi } from 'vitest';
import { importBackupJson } from '../../stores/backup';
import { openLabelInDesigner } from '../../stores/designerStore';
import { IDLE_HOST_ANSWERS, installFakeHost, removeFakeHost, settle, type FakeHost } from '../support/fakeHost';
import { freshPageStores, type PageStores } from '../support/freshStores';
import { POISONS } from '../support/poisonedMembers';
import poisonedBackup from '../support/poisonedBackup.json';
import { renderAppAt } from './appUnderTest';

const current = await vi.hoisted(async () =>
  (await import('../support/forwardingStore')).routedStores<PageStores>([
    'printer',
    'history',
    'labels',
    'settings',
    'designer',
  ]),
);

const SCREENS: readonly [path: string, heading: string][] = [
  ['/', ''],
  ['/designer', ''],
  ['/templates', 'Template & Label Library'],
  ['/history', 'Print History & Queue'],
  ['/printers', 'Printers & Hardware'],
  ['/settings', 'Settings'],
];

const LABEL_NAME = 'Poisoned Crate Tag';

let host: FakeHost;

beforeEach(() => {
  localStorage.clear();
  host = installFakeHost({ ...IDLE_HOST_ANSWERS, print_document: null });
});

afterEach(() => {
  cleanup();
  removeFakeHost();
});

/** Every kept record with each member poisoned in turn, a value of every JSON type. */
function storePoisonedRecords() {
  const members = (names: string[]) =>
    Object.fromEntries(names.map((name, i) => [name, POISONS[(i % (POISONS.length - 1)) + 1][1]]));
  const label = poisonedBackup.customLabels[0] as Record<string, unknown>;
  localStorage.setItem('zumeli_desktop_app_settings', JSON.stringify(poisonedBackup.settings));
  localStorage.setItem(
    'zumeli_saved_custom_labels',
    JSON.stringify([label, ...POISONS.map(([, value]) => value ?? 0)]),
  );
  localStorage.setItem(
    'zumeli_print_job_history',
    JSON.stringify([
      {
        ...members([
          'id',
          'title',
          'timestamp',
          'printerName',
          'printerType',
          'copies',
          'elementsCount',
          'status',
          'errorMessage',
        ]),
        size: label.size,
        document: label,
      },
      {
        id: 'job-2',
        title: { a: 1 },
        copies: [2],
        size: { name: 58, width: 58, height: 40 },
        status: 'success',
        document: 'none',
      },
      null,
      42,
    ]),
  );
  localStorage.setItem(
    'zumeli_printer_last_device',
    JSON.stringify({
      id: 'tcp-1',
      name: 42,
      detail: { a: 1 },
      deviceType: 'tcp',
      isLikelyPrinter: 'yes',
      ip: 127001,
      port: 9100.5,
      status: [],
    }),
  );
}

async function startAt(path: string) {
  current.stores = freshPageStores();
  await renderAppAt(path);
}

const brokenView = () => screen.queryByText('Something went wrong in this view');

describe('poisoned data', () => {
  it.each(SCREENS)('in local storage at start: %s renders', async (path, heading) => {
    storePoisonedRecords();
    await startAt(path);
    expect(brokenView()).toBeNull();
    if (heading) expect(screen.getByRole('heading', { level: 1, name: heading })).toBeTruthy();
  });

  it.each(SCREENS)('restored from a backup: %s renders, and after a restart too', async (path, heading) => {
    await startAt('/settings');
    expect(importBackupJson(JSON.stringify(poisonedBackup))).toEqual({
      kind: 'restored',
      leftOut: { setting: 12, label: 2, element: 4, repeatedLabel: 0 },
    });
    cleanup();
    await act(settle);
    await renderAppAt(path);
    expect(brokenView()).toBeNull();
    if (heading) expect(screen.getByRole('heading', { level: 1, name: heading })).toBeTruthy();
    cleanup();
    await startAt(path);
    expect(brokenView()).toBeNull();
  });

  it('restores the settings in their own types and the usable label, and the Settings screen shows the address as text', async () => {
    await startAt('/settings');
    importBackupJson(JSON.stringify(poisonedBackup));
    const settings = current.stores.settings.getState();
    expect(settings).toMatchObject({
      networkPrinterIp: '42',
      networkPrinterPort: 9100,
      density: 15,
      speed: 4,
      paperWidth: '58mm',
    });
    const names = current.stores.labels.getState().savedLabels.map((label) => label.name);
    expect(names).toEqual([LABEL_NAME, 'Zumeli Brand Product Tag', 'Pallet Tracking Shipping Label']);
    cleanup();
    await startAt('/settings');
    expect((screen.getByLabelText('Printer IP address') as HTMLInputElement).value).toBe('42');
  });

  it('prints the restored label with whole, unsigned rotations and thicknesses', async () => {
    storePoisonedRecords();
    await startAt('/history');
    const [saved] = current.stores.labels.getState().savedLabels;
    openLabelInDesigner(saved.size, saved.elements, current.stores.designer);
    const { labelSize, elements } = current.stores.designer.getState();
    current.stores.printer.getState().connectToDevice(current.stores.printer.getState().connectedDevice!);
    await current.stores.printer.getState().printDocument({ size: labelSize, elements }, { copies: 1 });
    const sent = host.calls.find((call) => call.command === 'print_document')!.args.document as {
      elements: Record<string, unknown>[];
    };
    expect(sent.elements.map((element) => [element.type, element.rotation, element.thickness ?? null])).toEqual([
      ['text', 270, null],
      ['text', 0, null],
      ['qrcode', 0, null],
      ['barcode', 0, null],
      ['line', 90, 3],
      ['box', 90, 3],
    ]);
    expect(sent.elements.map((element) => element.content ?? null)).toEqual([
      'Sample Text',
      '5',
      '5',
      '123456',
      null,
      null,
    ]);
    expect(current.stores.history.getState().jobs[0].status).toBe('success');
  });
});
