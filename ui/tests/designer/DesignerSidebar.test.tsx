import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DesignerSidebar } from '../../designer/DesignerSidebar';
import { createDesignerStore } from '../../stores/designerStore';
import { makeTcpPrinter } from '../../stores/printerStore';
import { freshStores } from '../support/freshStores';

const current = await vi.hoisted(async () => {
  const current = {
    stores: undefined as unknown as ReturnType<typeof freshStores>,
    designer: undefined as unknown as ReturnType<typeof createDesignerStore>,
  };
  (await import('../support/forwardingStore')).forwardStoreHooks({
    printer: () => current.stores.printer,
    designer: () => current.designer,
  });
  return current;
});

const designer = () => current.designer.getState();

function renderSidebar() {
  const onOpenPrintPreview = vi.fn();
  const onOpenConnectModal = vi.fn();
  render(<DesignerSidebar onOpenPrintPreview={onOpenPrintPreview} onOpenConnectModal={onOpenConnectModal} />);
  return { onOpenPrintPreview, onOpenConnectModal, user: userEvent.setup() };
}

beforeEach(() => {
  localStorage.clear();
  current.stores = freshStores();
  current.designer = createDesignerStore();
});
afterEach(cleanup);

describe('label size', () => {
  it('lists the presets and sets the chosen one; the size line follows', async () => {
    const { user } = renderSidebar();
    const list = screen.getByRole('combobox', { name: 'Label size' });
    expect(screen.getAllByRole('option').map((option) => option.textContent)).toHaveLength(7);
    await user.selectOptions(list, '101.6×152.4mm (4"×6" Shipping)');
    expect(designer().labelSize).toEqual({ name: '101.6×152.4mm (4"×6" Shipping)', width: 101.6, height: 152.4 });
    expect(screen.getByText('101.6 × 152.4 mm • portrait')).toBeTruthy();
  });

  it('shows the custom fields only for Custom and applies them when a field loses the focus with both numbers', async () => {
    const { user } = renderSidebar();
    expect(screen.queryByLabelText('W (mm)')).toBeNull();
    await user.selectOptions(screen.getByRole('combobox', { name: 'Label size' }), 'Custom');
    expect(designer().labelSize).toEqual({ name: 'Custom', width: 80, height: 60 });
    const width = screen.getByLabelText('W (mm)') as HTMLInputElement;
    const height = screen.getByLabelText('H (mm)') as HTMLInputElement;
    expect([width.value, height.value]).toEqual(['', '']);

    await user.type(width, '70');
    await user.click(height); // leaves W while H is empty: nothing changes
    expect(designer().labelSize).toEqual({ name: 'Custom', width: 80, height: 60 });
    await user.type(height, '4.55e1');
    await user.tab();
    expect(designer().labelSize).toEqual({ name: 'Custom', width: 70, height: 45.5 });
    expect([width.value, height.value]).toEqual(['70', '45.5']);
    expect(screen.getByText('70 × 45.5 mm • landscape')).toBeTruthy();
  });

  it.each([
    // W, H typed; the messages under the fields shown as invalid; the size the label has after leaving a field
    ['0', '-5', { 'W (mm)': 'Above 0 mm', 'H (mm)': 'Above 0 mm' }, { width: 70, height: 45 }],
    ['5000', '5000', { 'W (mm)': 'Max 1000 mm', 'H (mm)': 'Max 1000 mm' }, { width: 70, height: 45 }],
    ['1000.1', '40', { 'W (mm)': 'Max 1000 mm' }, { width: 70, height: 45 }],
    ['58', '0.001', {}, { width: 58, height: 0.001 }],
    ['1000', '1000', {}, { width: 1000, height: 1000 }],
  ])('custom W %s and H %s: invalid %j, the label is then %o', async (w, h, invalid, size) => {
    designer().setLabelSize({ name: 'Custom', width: 70, height: 45 });
    const { user } = renderSidebar();
    const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
    await user.type(field('W (mm)'), w);
    await user.type(field('H (mm)'), h);
    await user.tab();
    const shownInvalid = ['W (mm)', 'H (mm)'].filter((label) => field(label).getAttribute('aria-invalid') === 'true');
    expect(shownInvalid).toEqual(Object.keys(invalid));
    const messages = Object.fromEntries(
      shownInvalid.map((label) => [label, field(label).nextElementSibling?.textContent]),
    );
    expect(messages).toEqual(invalid);
    expect(designer().labelSize).toEqual({ name: 'Custom', ...size });
    expect(screen.getByText(`${size.width} × ${size.height} mm • landscape`)).toBeTruthy();
  });

  it('takes the entry once an invalid side is mended', async () => {
    designer().setLabelSize({ name: 'Custom', width: 70, height: 45 });
    const { user } = renderSidebar();
    const width = screen.getByLabelText('W (mm)') as HTMLInputElement;
    await user.type(width, '0');
    await user.type(screen.getByLabelText('H (mm)'), '30');
    await user.tab();
    expect(designer().labelSize).toEqual({ name: 'Custom', width: 70, height: 45 });
    await user.clear(width);
    await user.type(width, '50');
    await user.tab();
    expect(width.getAttribute('aria-invalid')).toBeNull();
    expect(designer().labelSize).toEqual({ name: 'Custom', width: 50, height: 30 });
  });

  it('matches no preset after the orientation was turned, and hides the custom fields', () => {
    current.designer.getState().toggleOrientation();
    renderSidebar();
    const list = screen.getByRole('combobox', { name: 'Label size' }) as HTMLSelectElement;
    expect(list.value).toBe('40×58mm (Portrait)');
    expect(list.selectedOptions[0].disabled).toBe(true);
    expect(screen.queryByLabelText('W (mm)')).toBeNull();
    expect(screen.getByText('40 × 58 mm • portrait')).toBeTruthy();
  });
});

describe('palette', () => {
  it.each([
    ['Add Text', 'text'],
    ['Add Barcode', 'barcode'],
    ['Add QR Code', 'qrcode'],
    ['Add Divider Line', 'line'],
    ['Add Rectangle Box', 'box'],
  ])('%s adds a selected %s element sized for the current label', async (tooltip, kind) => {
    current.designer.getState().setLabelSize({ name: '40×30mm (Jewelry / Price)', width: 40, height: 30 });
    const { user } = renderSidebar();
    await user.click(screen.getByTitle(tooltip));
    const [added] = designer().elements;
    expect(added.type).toBe(kind);
    expect(designer().selectedElementId).toBe(added.id);
    if (kind === 'barcode') expect(added).toMatchObject({ width: 32 });
    if (kind === 'box') expect(added).toMatchObject({ width: 36, height: 26 });
  });
});

describe('print output', () => {
  it.each([
    ['3', 3],
    ['0', 1],
    ['-4', 1],
    ['2.7', 2],
    ['150', 150],
  ])('Default Copies typed as %j stores %i', async (typed, stored) => {
    const { user } = renderSidebar();
    const field = screen.getByLabelText('Default Copies') as HTMLInputElement;
    expect(field.value).toBe('1');
    await user.clear(field);
    await user.type(field, typed);
    expect(designer().copies).toBe(stored);
    await user.tab();
    expect(field.value).toBe(String(stored));
  });

  it('reads an emptied copies field as 1', async () => {
    current.designer.getState().setCopies(7);
    const { user } = renderSidebar();
    await user.clear(screen.getByLabelText('Default Copies'));
    expect(designer().copies).toBe(1);
  });

  it('shows Offline with Connect, or the connected printer with Change; both open the connect dialog', async () => {
    const { user, onOpenConnectModal } = renderSidebar();
    expect(screen.getByText('● Offline')).toBeTruthy();
    await user.click(screen.getByRole('button', { name: 'Connect' }));
    current.stores.printer.getState().connectToDevice(makeTcpPrinter('127.0.0.1', 9100, 'Shelf Printer'));
    expect(await screen.findByText('● Shelf Printer')).toBeTruthy();
    await user.click(screen.getByRole('button', { name: 'Change' }));
    expect(onOpenConnectModal).toHaveBeenCalledTimes(2);
  });

  it('counts the elements on the print button, disabled at none; Clear Canvas clears at once and undo brings them back', async () => {
    const { user, onOpenPrintPreview } = renderSidebar();
    const print = () => screen.getByRole('button', { name: /Print Label/ }) as HTMLButtonElement;
    expect(print().textContent).toContain('Print Label (0)');
    expect(print().disabled).toBe(true);
    await user.click(screen.getByTitle('Add Text'));
    await user.click(screen.getByTitle('Add Rectangle Box'));
    expect(print().textContent).toContain('Print Label (2)');
    await user.click(print());
    expect(onOpenPrintPreview).toHaveBeenCalledOnce();

    await user.click(screen.getByRole('button', { name: /Clear Canvas/ }));
    expect(designer().elements).toEqual([]);
    expect(print().disabled).toBe(true);
    designer().undo();
    expect(designer().elements).toHaveLength(2);
  });
});
