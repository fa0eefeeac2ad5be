import { describe, expect, it } from 'vitest';
import { DEFAULT_LABEL_SIZE, LABEL_SIZE_PRESETS } from '../../model/labelSizePresets';
import { LABEL_TEMPLATES, filterTemplates, sizeBadge } from '../../model/labelTemplates';
import { TEMPLATE_CATEGORIES } from '../../model/templateCategories';
import { PRODUCT_WEB_ADDRESS } from '../../model/product';
import type { LabelElement } from '../../model/labelTypes';

const MEMBERS_BY_KIND: Record<LabelElement['type'], string[]> = {
  text: ['content', 'fontSize', 'bold', 'width', 'height'],
  barcode: ['content', 'barcodeType', 'width', 'height', 'showText'],
  qrcode: ['content', 'size', 'errorCorrection'],
  line: ['width', 'thickness'],
  box: ['width', 'height', 'thickness'],
};

describe('size presets', () => {
  it('lists the seven sizes in order, Custom last with the warehouse box size', () => {
    expect(LABEL_SIZE_PRESETS.map((p) => [p.name, p.width, p.height])).toEqual([
      ['58×40mm (Retail / Barcode)', 58, 40],
      ['40×30mm (Jewelry / Price)', 40, 30],
      ['80×50mm (Medium / Storage)', 80, 50],
      ['80×60mm (Warehouse Box)', 80, 60],
      ['100×75mm (Large Product)', 100, 75],
      ['101.6×152.4mm (4"×6" Shipping)', 101.6, 152.4],
      ['Custom', 80, 60],
    ]);
    expect(DEFAULT_LABEL_SIZE).toBe(LABEL_SIZE_PRESETS[0]);
  });
});

describe('template catalog', () => {
  it('holds the twelve templates in catalog order', () => {
    expect(LABEL_TEMPLATES.map((t) => t.id)).toEqual([
      'retail-barcode-58x40',
      'price-tag-40x30',
      'jewelry-dumbbell-40x25',
      'shipping-4x6',
      'amazon-fba-4x6',
      'food-expiry-58x40',
      'medical-specimen-50x30',
      'inventory-asset-80x50',
      'warehouse-bin-70x30',
      'visitor-badge-80x50',
      'rma-return-75x50',
      'fragile-warning-80x50',
    ]);
  });

  it('gives the shipping waybill its 4×6 size and twenty-two elements, border first', () => {
    const waybill = LABEL_TEMPLATES.find((t) => t.id === 'shipping-4x6')!;
    expect(waybill.size).toEqual({ name: '101.6×152.4mm (4"×6" Shipping)', width: 101.6, height: 152.4 });
    expect(waybill.elements).toHaveLength(22);
    expect(waybill.elements[0]).toEqual({
      id: 'border',
      type: 'box',
      x: 3,
      y: 3,
      rotation: 0,
      width: 95.6,
      height: 146.4,
      thickness: 2,
    });
    expect(waybill.elements.at(-1)!.id).toBe('footer');
  });

  it('gives every element all members of its kind, unrotated, with ids unique in its template', () => {
    for (const template of LABEL_TEMPLATES) {
      const ids = template.elements.map((e) => e.id);
      expect(new Set(ids).size, template.id).toBe(ids.length);
      for (const element of template.elements) {
        expect(Object.keys(element).sort(), `${template.id}/${element.id}`).toEqual(
          ['id', 'type', 'x', 'y', 'rotation', ...MEMBERS_BY_KIND[element.type]].sort(),
        );
        expect(element.rotation).toBe(0);
        if (element.type === 'barcode') expect(element.barcodeType).toBe('CODE128');
        if (element.type === 'qrcode') expect(element.errorCorrection).toBe('M');
      }
    }
  });

  it('keeps the four sizes that are not presets, and every size name starts with its dimensions', () => {
    const presetNames = new Set(LABEL_SIZE_PRESETS.map((p) => p.name));
    const others = LABEL_TEMPLATES.filter((t) => !presetNames.has(t.size.name)).map((t) => t.size);
    expect(others).toEqual([
      { name: '40×25mm (Jewelry Wrap)', width: 40, height: 25 },
      { name: '50×30mm (Medical / Specimen)', width: 50, height: 30 },
      { name: '70×30mm (Warehouse Bin)', width: 70, height: 30 },
      { name: '75×50mm (RMA Return)', width: 75, height: 50 },
    ]);
    for (const template of LABEL_TEMPLATES) {
      expect(sizeBadge(template.size)).toBe(`${template.size.width}×${template.size.height}mm`);
    }
  });

  it('points the QR codes at sites of the product with their given paths', () => {
    const productDomain = new URL(PRODUCT_WEB_ADDRESS).hostname.replace(/^www\./, '');
    const qrCodes = LABEL_TEMPLATES.flatMap((t) => t.elements).filter((e) => e.type === 'qrcode');
    expect(qrCodes.map((qr) => new URL(qr.content).pathname)).toEqual([
      '/PKG-98234-US',
      '/item/AST-884920',
      '/v/NADIA-V-881',
    ]);
    for (const qr of qrCodes) {
      const address = new URL(qr.content);
      expect(address.protocol).toBe('https:');
      expect(address.hostname.endsWith(`.${productDomain}`)).toBe(true);
    }
  });
});

describe('catalog filter', () => {
  it('finds the two jewelry templates by name, description or size name, whatever the case and blanks', () => {
    for (const query of ['jewelry', '  JEWELRY ']) {
      expect(filterTemplates(LABEL_TEMPLATES, 'all', query).map((t) => t.name)).toEqual([
        'Compact Price Tag',
        'Jewelry & Cable Dumbbell Tag',
      ]);
    }
  });

  it('combines the category with the search, and lists everything for all with no search', () => {
    expect(filterTemplates(LABEL_TEMPLATES, 'all', '')).toEqual(LABEL_TEMPLATES);
    expect(filterTemplates(LABEL_TEMPLATES, 'inventory', '').map((t) => t.id)).toEqual([
      'inventory-asset-80x50',
      'warehouse-bin-70x30',
      'rma-return-75x50',
    ]);
    expect(filterTemplates(LABEL_TEMPLATES, 'shipping', 'jewelry')).toEqual([]);
  });

  it('offers eight categories, all first, covering every template', () => {
    expect(TEMPLATE_CATEGORIES.map((c) => c.id)).toEqual([
      'all',
      'retail',
      'shipping',
      'inventory',
      'food',
      'medical',
      'office',
      'warning',
    ]);
    expect(TEMPLATE_CATEGORIES[0].label).toBe('All Templates');
    const ids = new Set<string>(TEMPLATE_CATEGORIES.map((c) => c.id));
    for (const template of LABEL_TEMPLATES) expect(ids.has(template.category)).toBe(true);
  });
});
