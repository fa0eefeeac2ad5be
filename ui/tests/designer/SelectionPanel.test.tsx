import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ElementInspector } from '../../designer/SelectionPanel';
import { paletteElement } from '../../model/paletteDefaults';
import type { LabelElement, LabelElementType } from '../../model/labelTypes';
import { createDesignerStore, type NewLabelElement } from '../../stores/designerStore';

const current = await vi.hoisted(async () => {
  const current = { designer: undefined as unknown as ReturnType<typeof createDesignerStore> };
  (await import('../support/forwardingStore')).forwardStoreHooks({
    designer: () => current.designer,
  });
  return current;
});

const designer = () => current.designer.getState();
const SIZE = { name: '58×40mm (Retail / Barcode)', width: 58, height: 40 };

/** Adds the palette element of `kind` (selected) and answers the stored record. */
function add(kind: LabelElementType): LabelElement {
  designer().addElement(paletteElement(kind, SIZE));
  return designer().elements.at(-1)!;
}
const stored = () => designer().elements.find((element) => element.id === designer().selectedElementId)!;

beforeEach(() => {
  current.designer = createDesignerStore();
});
afterEach(cleanup);

function renderInspector() {
  render(<ElementInspector />);
  return userEvent.setup();
}

describe('properties tab', () => {
  it('shows the hint without a selection and for a selection that matches no element', () => {
    renderInspector();
    const hint = 'Select an element on canvas to adjust its properties.';
    expect(screen.getByText(hint)).toBeTruthy();
    act(() => {
      add('box');
      designer().setSelectedElement('gone');
    });
    expect(screen.getByText(hint)).toBeTruthy();
  });

  it.each([
    [
      'text',
      'Text Settings',
      ['X (mm)', 'Y (mm)', 'Text Content', 'Font Size', 'Bold Multiplier (Double Dot)', 'Rotation (°)'],
    ],
    [
      'barcode',
      'Barcode Settings',
      ['X (mm)', 'Y (mm)', 'Barcode Value', 'Symbology', 'Height (mm)', 'Show Human-Readable Value', 'Rotation (°)'],
    ],
    [
      'qrcode',
      'Qrcode Settings',
      ['X (mm)', 'Y (mm)', 'QR Content (URL or Text)', 'Size (mm)', 'Error Recovery', 'Rotation (°)'],
    ],
    ['line', 'Line Settings', ['X (mm)', 'Y (mm)', 'Length (mm)', 'Thickness (px)', 'Rotation (°)']],
    ['box', 'Box Settings', ['X (mm)', 'Y (mm)', 'Width (mm)', 'Height (mm)', 'Border (px)', 'Rotation (°)']],
  ] as const)('a %s shows %s with its fields in order', (kind, heading, labels) => {
    add(kind);
    const { container } = render(<ElementInspector />);
    expect(screen.getByRole('heading').textContent).toBe(heading);
    const shown = [...container.querySelectorAll('label')].map((label) => label.textContent);
    expect(shown).toEqual(labels);
  });

  it.each([
    ['text', 'Text Content', 'Sample Text', 'Hello', { content: 'Hello' }],
    ['text', 'X (mm)', '4.0', '3', { x: 4 }],
    ['text', 'Y (mm)', '4.0', 'abc', { y: 0 }],
    ['barcode', 'Barcode Value', '1234567890', '42', { content: '42' }],
    ['barcode', 'Height (mm)', '12', '0', { height: 10 }],
    ['barcode', 'Height (mm)', '12', '7.5', { height: 7.5 }],
    ['qrcode', 'Size (mm)', '18', '0', { size: 20 }],
    ['qrcode', 'Size (mm)', '18', '25', { size: 25 }],
    ['line', 'Length (mm)', '52.0', '', { width: 10 }],
    ['line', 'Thickness (px)', '2', '3.9', { thickness: 3 }],
    ['line', 'Thickness (px)', '2', '0', { thickness: 1 }],
    ['line', 'Thickness (px)', '2', '-3', { thickness: 1 }],
    ['line', 'Thickness (px)', '2', '99999999999', { thickness: 4294967295 }],
    ['box', 'Width (mm)', '54.0', '20.25', { width: 20.25 }],
    ['box', 'Height (mm)', '36.0', 'x', { height: 10 }],
    ['box', 'Border (px)', '1', '12', { thickness: 12 }],
    ['box', 'Rotation (°)', '0', '45', { rotation: 45 }],
    ['box', 'Border (px)', '1', '-2.5', { thickness: 1 }],
    ['box', 'Rotation (°)', '0', '-90', { rotation: 270 }],
    ['box', 'Rotation (°)', '0', '450', { rotation: 90 }],
    ['box', 'Rotation (°)', '0', '-360', { rotation: 0 }],
    ['box', 'Rotation (°)', '0', '9.4', { rotation: 9 }],
  ] as const)('%s: %s showing %j, typed %j, stores %o', async (kind, label, before, typed, patch) => {
    add(kind);
    const user = renderInspector();
    const field = screen.getByLabelText(label) as HTMLInputElement;
    expect(field.value).toBe(before);
    await user.clear(field);
    if (typed) await user.type(field, typed);
    expect(stored()).toMatchObject(patch);
  });

  // How the field looks once left is checked in Chromium: jsdom writes
  // number fields in its own form.
  it('stores every key and shows the typed text while typing', async () => {
    add('text');
    const user = renderInspector();
    const x = screen.getByLabelText('X (mm)') as HTMLInputElement;
    const snapshots = designer().history.length;
    await user.clear(x);
    await user.type(x, '13');
    expect(x.value).toBe('13');
    expect(stored().x).toBe(14);
    expect(designer().history.length).toBe(snapshots + 3);
  });

  it.each([
    ['text', 'Font Size', '5', { fontSize: '5' }, '5 (Extra Large - 32×48 dots)'],
    ['barcode', 'Symbology', 'EAN13', { barcodeType: 'EAN13' }, 'EAN-13 (Retail)'],
    ['qrcode', 'Error Recovery', 'H', { errorCorrection: 'H' }, 'H (30% Recovery - High)'],
  ] as const)('%s: the %s drop-down stores %s', async (kind, label, value, patch, optionText) => {
    add(kind);
    const user = renderInspector();
    const list = screen.getByLabelText(label) as HTMLSelectElement;
    await user.selectOptions(list, value);
    expect(stored()).toMatchObject(patch);
    expect(list.selectedOptions[0].textContent).toBe(optionText);
  });

  it.each([
    ['text', 'Text Content'],
    ['barcode', 'Barcode Value'],
    ['qrcode', 'QR Content (URL or Text)'],
  ] as const)('%s: a lone surrogate in the %s field is stored as U+FFFD', (kind, label) => {
    add(kind);
    renderInspector();
    fireEvent.change(screen.getByLabelText(label), { target: { value: 'A\uD800 \uD83D\uDE00' } });
    expect(stored()).toMatchObject({ content: 'A\uFFFD \uD83D\uDE00' });
  });

  it('lists the seven symbologies and the five fonts', () => {
    add('barcode');
    renderInspector();
    const symbologies = within(screen.getByLabelText('Symbology')).getAllByRole('option');
    expect(symbologies.map((option) => (option as HTMLOptionElement).value)).toEqual([
      'CODE128',
      'CODE39',
      'EAN13',
      'EAN8',
      'UPC-A',
      'ITF',
      'CODABAR',
    ]);
    act(() => designer().addElement(paletteElement('text', SIZE)));
    expect(within(screen.getByLabelText('Font Size')).getAllByRole('option')).toHaveLength(5);
  });

  it.each([
    ['text', 'Bold Multiplier (Double Dot)', 'bold', true],
    ['barcode', 'Show Human-Readable Value', 'showText', false],
  ] as const)('%s: the check box %s flips %s', async (kind, label, member, after) => {
    add(kind);
    const user = renderInspector();
    await user.click(screen.getByLabelText(label));
    expect((stored() as unknown as Record<string, unknown>)[member]).toBe(after);
  });

  it('deletes the element, and moves it to the front or back', async () => {
    const box = add('box');
    add('line');
    designer().setSelectedElement(box.id);
    const user = renderInspector();
    await user.click(screen.getByRole('button', { name: 'Bring to Front' }));
    expect(designer().elements.at(-1)!.id).toBe(box.id);
    await user.click(screen.getByRole('button', { name: 'Send to Back' }));
    expect(designer().elements[0].id).toBe(box.id);
    await user.click(screen.getByTitle('Delete element'));
    expect(designer().elements.map((element) => element.type)).toEqual(['line']);
    expect(screen.getByText('Select an element on canvas to adjust its properties.')).toBeTruthy();
  });

  it('keeps a field being typed into from showing its text on another element', async () => {
    const first = add('box');
    add('box');
    const user = renderInspector();
    const width = screen.getByLabelText('Width (mm)') as HTMLInputElement;
    await user.clear(width);
    await user.type(width, '2');
    act(() => designer().setSelectedElement(first.id));
    expect((screen.getByLabelText('Width (mm)') as HTMLInputElement).value).toBe('54.0');
  });
});

describe('layers tab', () => {
  async function openLayers() {
    const user = renderInspector();
    await user.click(screen.getByRole('tab', { name: /Layers/ }));
    return user;
  }
  const rows = () => screen.getAllByRole('listitem');

  it('says so when the label is empty', async () => {
    await openLayers();
    expect(screen.getByRole('tab', { name: 'Layers (0)' })).toBeTruthy();
    expect(screen.getByText('No elements on canvas.')).toBeTruthy();
  });

  it('lists every element bottom-most first with its caption', async () => {
    add('text');
    designer().addElement({ ...paletteElement('text', SIZE), content: '' } as NewLabelElement);
    add('barcode');
    designer().addElement({ ...paletteElement('qrcode', SIZE), content: 'ABC' } as NewLabelElement);
    add('line');
    add('box');
    await openLayers();
    expect(screen.getByRole('tab', { name: 'Layers (6)' })).toBeTruthy();
    expect(rows().map((row) => row.textContent)).toEqual([
      'Sample Text',
      'Text',
      'CODE128: 1234567890',
      'QR: ABC',
      'Line 52mm',
      'Box 54×36mm',
    ]);
  });

  it('selects a row by a click; its buttons reorder and delete without selecting', async () => {
    const text = add('text');
    const box = add('box');
    const user = await openLayers();
    await user.click(within(rows()[0]).getByText('Sample Text'));
    expect(designer().selectedElementId).toBe(text.id);
    expect(rows()[0].getAttribute('aria-selected')).toBe('true');
    expect(rows()[1].getAttribute('aria-selected')).toBe('false');

    await user.click(within(rows()[0]).getByTitle('Bring Forward'));
    expect(designer().elements.map((element) => element.id)).toEqual([box.id, text.id]);
    await user.click(within(rows()[1]).getByTitle('Send Backward'));
    expect(designer().elements.map((element) => element.id)).toEqual([text.id, box.id]);
    await user.click(within(rows()[1]).getByTitle('Delete'));
    expect(designer().elements.map((element) => element.id)).toEqual([text.id]);
    expect(designer().selectedElementId).toBe(text.id);
  });
});
