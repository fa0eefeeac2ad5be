import 'vitest-canvas-mock';
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DesignerPage } from '../../designer/DesignerPage';
import { labelExportJson } from '../../designer/labelExport';
import { paletteElement } from '../../model/paletteDefaults';
import type { LabelElementType, LabelSize } from '../../model/labelTypes';
import { createDesignerStore } from '../../stores/designerStore';
import { catchDownloads } from '../support/downloads';
import { freshStores } from '../support/freshStores';

const current = await vi.hoisted(async () => {
  const current = {
    stores: undefined as unknown as ReturnType<typeof freshStores>,
    designer: undefined as unknown as ReturnType<typeof createDesignerStore>,
  };
  (await import('../support/forwardingStore')).forwardStoreHooks({
    designer: () => current.designer,
    printer: () => current.stores.printer,
    settings: () => current.stores.settings,
    labels: () => current.stores.labels,
  });
  return current;
});

const designer = () => current.designer.getState();
const DEFAULT_SIZE: LabelSize = { name: '58×40mm (Retail / Barcode)', width: 58, height: 40 };

function add(kind: LabelElementType) {
  act(() => designer().addElement(paletteElement(kind, designer().labelSize)));
}

function renderPage() {
  const user = userEvent.setup();
  render(<DesignerPage />);
  return user;
}

function chooseFile(text: string, name = 'label.json') {
  const field = document.querySelector('input[type="file"]') as HTMLInputElement;
  const file = new File([text], name, { type: 'application/json' });
  Object.defineProperty(field, 'files', { value: [file], configurable: true });
  fireEvent.change(field);
  return field;
}

beforeEach(() => {
  localStorage.clear();
  current.stores = freshStores();
  current.designer = createDesignerStore();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('toolbar', () => {
  const tool = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;
  const SELECTION_TOOLS = [
    'Align Left',
    'Center Horizontally',
    'Align Right',
    'Align Top',
    'Center Vertically',
    'Align Bottom',
    'Duplicate',
    'Delete (Delete)',
  ];

  it('disables undo, redo and the selection tools until they can act', async () => {
    const user = renderPage();
    expect(tool('Undo (Ctrl+Z)').disabled).toBe(true);
    expect(tool('Redo (Ctrl+Y)').disabled).toBe(true);
    for (const name of SELECTION_TOOLS) expect(tool(name).disabled, name).toBe(true);

    add('box');
    expect(tool('Undo (Ctrl+Z)').disabled).toBe(false);
    for (const name of SELECTION_TOOLS) expect(tool(name).disabled, name).toBe(false);
    await user.click(tool('Undo (Ctrl+Z)'));
    expect(designer().elements).toEqual([]);
    expect(tool('Redo (Ctrl+Y)').disabled).toBe(false);
    expect(tool('Undo (Ctrl+Z)').disabled).toBe(true);
  });

  it.each([
    ['Align Left', { x: 2, y: 4 }],
    ['Center Horizontally', { x: 9, y: 4 }],
    ['Align Right', { x: 16, y: 4 }],
    ['Align Top', { x: 4, y: 2 }],
    ['Center Vertically', { x: 4, y: 16 }],
    ['Align Bottom', { x: 4, y: 30 }],
  ])('%s moves the selected 40 × 8 mm text to %o', async (name, after) => {
    add('text');
    const user = renderPage();
    await user.click(tool(name));
    expect(designer().elements[0]).toMatchObject(after);
  });

  it('duplicates and deletes the selection', async () => {
    add('qrcode');
    const user = renderPage();
    await user.click(tool('Duplicate'));
    expect(designer().elements.map((element) => [element.x, element.y])).toEqual([
      [4, 8],
      [7, 11],
    ]);
    await user.click(tool('Delete (Delete)'));
    expect(designer().elements).toHaveLength(1);
    expect(tool('Duplicate').disabled).toBe(true);
  });

  it.each([
    [1, 'Zoom Out', 0.8, '80%'],
    [1, 'Zoom In', 1.2, '120%'],
    [2.4, 'Reset to 100%', 1, '100%'],
  ])('at zoom %d %s gives %d shown as %s', async (zoom, name, after, shown) => {
    act(() => designer().setZoom(zoom));
    const user = renderPage();
    await user.click(tool(name));
    expect(designer().zoom).toBeCloseTo(after);
    expect(within(screen.getByRole('toolbar')).getByText(shown)).toBeTruthy();
  });

  it.each([
    [0.6, 'Zoom Out', true],
    [0.8, 'Zoom Out', false],
    [2.4, 'Zoom In', true],
    [2.2, 'Zoom In', false],
  ])('at zoom %d %s is disabled: %s', (zoom, name, disabled) => {
    act(() => designer().setZoom(zoom));
    renderPage();
    expect(tool(name).disabled).toBe(disabled);
  });

  it.each([
    ['Zoom Out', 0.6, '60%'],
    ['Zoom In', 2.4, '240%'],
  ])('%s pressed from 100 percent until it turns disabled stops at %d, shown as %s', async (name, last, shown) => {
    const user = renderPage();
    for (let press = 0; press < 10 && !tool(name).disabled; press++) await user.click(tool(name));
    expect(tool(name).disabled).toBe(true);
    expect(designer().zoom).toBe(last);
    expect(within(screen.getByRole('toolbar')).getByText(shown)).toBeTruthy();
  });

  it('shows the orientation and the grid and snap toggles as they are', async () => {
    const user = renderPage();
    const grid = screen.getByTitle('Toggle Millimeter Drafting Grid');
    const snap = screen.getByTitle('Toggle Snap to Grid (2mm)');
    expect([grid.getAttribute('aria-pressed'), snap.getAttribute('aria-pressed')]).toEqual(['true', 'true']);
    await user.click(grid);
    await user.click(snap);
    expect([designer().showGrid, designer().snapToGrid]).toEqual([false, false]);
    expect([grid.getAttribute('aria-pressed'), snap.getAttribute('aria-pressed')]).toEqual(['false', 'false']);
    const orientation = screen.getByTitle('Toggle Portrait / Landscape orientation');
    expect(orientation.textContent).toBe('landscape');
    await user.click(orientation);
    expect(orientation.textContent).toBe('portrait');
    expect(designer().labelSize.name).toBe('40×58mm (Portrait)');
  });
});

describe('keyboard', () => {
  it('undoes, redoes, duplicates, moves and deletes from the page, not from the inspector fields', async () => {
    add('box');
    const user = renderPage();
    await user.keyboard('{Control>}d{/Control}');
    expect(designer().elements).toHaveLength(2);
    await user.keyboard('{Shift>}{ArrowRight}{/Shift}');
    expect(designer().elements[1]).toMatchObject({ x: 8, y: 6 }); // the copy at 5, 5 snapped to the grid
    await user.keyboard('{Control>}z{/Control}');
    expect(designer().elements[1]).toMatchObject({ x: 5, y: 5 });
    await user.keyboard('{Meta>}{Shift>}z{/Shift}{/Meta}');
    expect(designer().elements[1]).toMatchObject({ x: 8, y: 6 });

    const width = screen.getByLabelText('Width (mm)');
    await user.click(width);
    await user.keyboard('{Control>}z{/Control}{Backspace}{Control>}d{/Control}');
    expect(designer().elements).toHaveLength(2);
    expect(designer().elements[1]).toMatchObject({ x: 8, y: 6 });

    await user.click(document.body);
    await user.keyboard('{Delete}');
    expect(designer().elements).toHaveLength(1);
  });

  it("suppresses the browser's own handling only when a shortcut acts", () => {
    renderPage();
    const undo = new KeyboardEvent('keydown', { key: 'z', ctrlKey: true, bubbles: true, cancelable: true });
    const duplicateWithoutSelection = new KeyboardEvent('keydown', {
      key: 'd',
      ctrlKey: true,
      bubbles: true,
      cancelable: true,
    });
    window.dispatchEvent(undo);
    window.dispatchEvent(duplicateWithoutSelection);
    expect([undo.defaultPrevented, duplicateWithoutSelection.defaultPrevented]).toEqual([true, false]);
  });

  it('stops listening when the screen goes', () => {
    add('box');
    renderPage();
    cleanup();
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Delete', bubbles: true }));
    expect(designer().elements).toHaveLength(1);
  });
});

describe('save dialog', () => {
  it.each([
    [DEFAULT_SIZE, 'Custom 58×40mm Label'],
    [{ name: 'Custom', width: 80, height: 60 }, 'Custom Custom Label'],
    [{ name: '101.6×152.4mm (4"×6" Shipping)', width: 101.6, height: 152.4 }, 'Custom 101.6×152.4mm Label'],
  ])('on %o suggests %j', async (size, suggestion) => {
    act(() => designer().setLabelSize(size));
    const user = renderPage();
    await user.click(screen.getByRole('button', { name: 'Save' }));
    expect((screen.getByLabelText('Label Name *') as HTMLInputElement).value).toBe(suggestion);
    expect((screen.getByLabelText('Category') as HTMLSelectElement).value).toBe('retail');
  });

  it('saves the trimmed fields with the label first in the library, then shows the notice for 3.5 s', async () => {
    add('text');
    add('box');
    const user = renderPage();
    await user.click(screen.getByRole('button', { name: 'Save' }));
    const dialog = screen.getByRole('dialog', { name: 'Save Label to Library' });
    expect(within(dialog).getByText('Dimensions: 58 × 40 mm • 2 element(s)')).toBeTruthy();
    const name = within(dialog).getByLabelText('Label Name *');
    const save = within(dialog).getByRole('button', { name: 'Save Label' }) as HTMLButtonElement;
    await user.clear(name);
    await user.type(name, '   ');
    expect(save.disabled).toBe(true);
    await user.type(name, ' Shelf tag ');
    await user.selectOptions(within(dialog).getByLabelText('Category'), 'inventory');
    await user.type(within(dialog).getByLabelText('Description (Optional)'), '  aisle 4 ');
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    fireEvent.click(save);

    const [saved] = current.stores.labels.getState().savedLabels;
    expect(saved).toMatchObject({
      name: 'Shelf tag',
      category: 'inventory',
      description: 'aisle 4',
      size: DEFAULT_SIZE,
    });
    expect(saved.elements).toEqual(designer().elements);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByRole('status').textContent).toBe('Saved "Shelf tag" to Library!');
    act(() => vi.advanceTimersByTime(3499));
    expect(screen.queryByRole('status')).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('leaves the description out when it is blank, and keeps the fields after Cancel until the next opening', async () => {
    const user = renderPage();
    await user.click(screen.getByRole('button', { name: 'Save' }));
    await user.type(screen.getByLabelText('Label Name *'), '!');
    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(current.stores.labels.getState().savedLabels.some((label) => label.name.endsWith('!'))).toBe(false);

    await user.click(screen.getByRole('button', { name: 'Save' }));
    expect((screen.getByLabelText('Label Name *') as HTMLInputElement).value).toBe('Custom 58×40mm Label');
    await user.click(screen.getByRole('button', { name: 'Save Label' }));
    expect(current.stores.labels.getState().savedLabels[0]).not.toHaveProperty('description');
  });
});

describe('export', () => {
  it('offers label-WxHmm.json named Custom Label before any save, and with the saved name after one', async () => {
    add('barcode');
    const { downloads, revoke } = catchDownloads();
    const user = renderPage();
    const exportButton = screen.getByTitle('Export label as JSON file');
    await user.click(exportButton);
    expect(screen.getByRole('status').textContent).toBe('Exported label JSON!');

    await user.click(screen.getByRole('button', { name: 'Save' }));
    const name = screen.getByLabelText('Label Name *');
    await user.clear(name);
    await user.type(name, 'Shelf tag');
    await user.click(screen.getByRole('button', { name: 'Save Label' }));
    await user.click(exportButton);

    expect(downloads.map((download) => [download.name, download.linkWasConnected])).toEqual([
      ['label-58x40mm.json', true],
      ['label-58x40mm.json', true],
    ]);
    const [first, second] = await Promise.all(downloads.map((download) => download.blob.text()));
    expect(downloads[0].blob.type).toBe('application/json');
    expect(JSON.parse(first)).toMatchObject({
      name: 'Custom Label',
      size: DEFAULT_SIZE,
      elements: designer().elements,
    });
    expect(JSON.parse(second).name).toBe('Shelf tag');
    expect(first).toBe(JSON.stringify(JSON.parse(first), null, 2));
    expect(document.querySelector('a[download]')).toBeNull();
    await waitFor(() => expect(revoke).toHaveBeenCalledTimes(2));
  });
});

describe('import', () => {
  it('loads the file with new ids and snapped positions, notes its name, and takes the same file again', async () => {
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    renderPage();
    const size = { name: 'Custom', width: 70, height: 45 };
    const text = labelExportJson(
      'Shelf tag',
      size,
      [
        { id: 'keep-me', type: 'box', x: 3, y: 5, rotation: 0, width: 20, height: 10, thickness: 1 },
        {
          id: 'me-too',
          type: 'text',
          x: 1,
          y: 9,
          rotation: 0,
          content: 'Hi',
          fontSize: '2',
          bold: false,
          width: 40,
          height: 8,
        },
      ],
      new Date(),
    );
    const field = chooseFile(text);
    expect(field.value).toBe('');
    expect(await screen.findByRole('status')).toHaveProperty('textContent', 'Imported "Shelf tag"!');
    expect(designer().labelSize).toEqual(size);
    expect(designer().elements.map((element) => [element.type, element.x, element.y])).toEqual([
      ['box', 4, 6],
      ['text', 2, 10],
    ]);
    expect(designer().elements.map((element) => element.id)).not.toContain('keep-me');
    expect(designer().selectedElementId).toBe(designer().elements[1].id);

    chooseFile(text);
    await waitFor(() => expect(designer().history.length).toBe(7));
    expect(alert).not.toHaveBeenCalled();
  });

  // A file padded with blanks to an exact byte count, so the limit itself is tried.
  const labelFileOfBytes = (bytes: number) => {
    const text = labelExportJson('Big', { name: 'Big', width: 50, height: 30 }, [], new Date());
    return text + ' '.repeat(bytes - text.length);
  };

  it.each([
    ['at the 1 MB limit', 1024 * 1024, 'Imported "Big"!', 'Big'],
    ['one byte over it', 1024 * 1024 + 1, 'Label file is too large (over 1 MB).', DEFAULT_SIZE.name],
  ])('takes a file %s or refuses it unread with a notice', async (_name, bytes, notice, sizeName) => {
    add('box');
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    const read = vi.spyOn(Blob.prototype, 'text');
    renderPage();
    chooseFile(labelFileOfBytes(bytes));
    expect(await screen.findByRole('status')).toHaveProperty('textContent', notice);
    expect(designer().labelSize.name).toBe(sizeName);
    expect(read).toHaveBeenCalledTimes(sizeName === 'Big' ? 1 : 0);
    expect(alert).not.toHaveBeenCalled();
  });

  it.each([
    ['not JSON', '{"size": 58', 'Could not parse JSON file.'],
    ['no size', '{"elements": []}', 'Invalid label JSON schema.'],
    ['size 0', '{"size": 0, "elements": []}', 'Invalid label JSON schema.'],
    [
      'elements not a list',
      '{"size": {"name": "A", "width": 50, "height": 30}, "elements": "all"}',
      'Invalid label JSON schema.',
    ],
    [
      'a size that cannot be drawn',
      '{"size": {"name": "A", "width": "wide", "height": 30}, "elements": []}',
      'Invalid label JSON schema.',
    ],
  ])('refuses a file with %s and changes nothing', async (_name, text, message) => {
    add('box');
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    renderPage();
    const before = designer();
    chooseFile(text);
    await waitFor(() => expect(alert).toHaveBeenCalledWith(message));
    expect(designer().elements).toBe(before.elements);
    expect(designer().labelSize).toBe(before.labelSize);
  });

  it('loads only the usable elements of a hostile file, and the canvas, the inspector and the print preview show them', async () => {
    vi.spyOn(window, 'alert').mockImplementation(() => {});
    const user = renderPage();
    chooseFile(
      JSON.stringify({
        name: 'Odd',
        size: { name: 'Odd', width: 50, height: 30 },
        elements: [
          { type: 'barcode', x: 1, y: 1, content: { evil: true }, height: 'tall', barcodeType: null },
          { type: 'script', x: 1, y: 1 },
          { type: 'line', x: 'left', y: 1 },
          { type: 'qrcode', x: 2, y: 2, size: 'big', errorCorrection: 5 },
        ],
      }),
    );
    expect(await screen.findByText('Qrcode Settings')).toBeTruthy();
    expect(designer().elements.map((element) => element.type)).toEqual(['barcode', 'qrcode']);
    expect(designer().elements[0]).toMatchObject({
      content: '1234567890',
      height: 12,
      barcodeType: 'CODE128',
      width: 42,
    });
    expect(designer().elements[1]).toMatchObject({ size: 18, errorCorrection: 'M' });
    act(() => designer().setSelectedElement(designer().elements[0].id));
    expect((screen.getByLabelText('Barcode Value') as HTMLInputElement).value).toBe('1234567890');
    await user.click(screen.getByRole('button', { name: 'Print Preview' }));
    expect(
      within(await screen.findByRole('dialog', { name: 'Print Label' })).getAllByText(/Odd/).length,
    ).toBeGreaterThan(0);
  });
});

describe('print and connect dialogs', () => {
  it('opens the print dialog from the toolbar and the sidebar; its copies start at Default Copies and follow only its changes', async () => {
    add('text');
    const user = renderPage();
    const dialogCopies = async () => {
      const dialog = await screen.findByRole('dialog', { name: 'Print Label' });
      return within(dialog).getByRole('spinbutton') as HTMLInputElement;
    };
    const close = async () => {
      await user.keyboard('{Escape}');
      await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    };
    await user.clear(screen.getByLabelText('Default Copies'));
    await user.type(screen.getByLabelText('Default Copies'), '4');
    await user.click(screen.getByRole('button', { name: 'Print Preview' }));
    expect((await dialogCopies()).value).toBe('4');
    // The typed 9 replaces the whole text.
    await user.type(await dialogCopies(), '9', { initialSelectionStart: 0, initialSelectionEnd: 1 });
    await close();

    await user.click(screen.getByRole('button', { name: 'Print Preview' }));
    expect((await dialogCopies()).value).toBe('9');
    await close();

    await user.clear(screen.getByLabelText('Default Copies'));
    await user.type(screen.getByLabelText('Default Copies'), '6');
    await user.click(screen.getByRole('button', { name: /Print Label \(1\)/ }));
    const again = await screen.findByRole('dialog', { name: 'Print Label' });
    expect((within(again).getByRole('spinbutton') as HTMLInputElement).value).toBe('6');
  });

  it('hands a print without a printer to the connect dialog, and opens it from the sidebar', async () => {
    add('text');
    const user = renderPage();
    await user.click(screen.getByRole('button', { name: 'Print Preview' }));
    await user.click(await screen.findByRole('button', { name: /Print Now/ }));
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Print Label' })).toBeNull());
    expect(screen.getByRole('dialog')).toBeTruthy();
    await user.keyboard('{Escape}');
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    await user.click(screen.getByRole('button', { name: 'Connect' }));
    expect(await screen.findByRole('dialog')).toBeTruthy();
  });
});
