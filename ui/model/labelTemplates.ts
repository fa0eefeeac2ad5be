import { productSiteAddress } from './product';
import type {
  BarcodeElement,
  BoxElement,
  LabelSize,
  LabelTemplate,
  LineElement,
  QRCodeElement,
  TextElement,
} from './labelTypes';
import { LABEL_SIZE_PRESETS } from './labelSizePresets';
import type { TemplateCategoryId } from './templateCategories';

// Compact builders for the catalog below: every element starts unrotated,
// every barcode is Code 128 and every QR code uses level M.

function text(
  id: string,
  x: number,
  y: number,
  width: number,
  height: number,
  fontSize: string,
  content: string,
  bold = false,
): TextElement {
  return { id, type: 'text', x, y, rotation: 0, content, fontSize, bold, width, height };
}

function barcode(
  id: string,
  x: number,
  y: number,
  width: number,
  height: number,
  showText: boolean,
  content: string,
): BarcodeElement {
  return { id, type: 'barcode', x, y, rotation: 0, content, barcodeType: 'CODE128', width, height, showText };
}

function qrcode(id: string, x: number, y: number, size: number, content: string): QRCodeElement {
  return { id, type: 'qrcode', x, y, rotation: 0, content, size, errorCorrection: 'M' };
}

function line(id: string, x: number, y: number, length: number, thickness: number): LineElement {
  return { id, type: 'line', x, y, rotation: 0, width: length, thickness };
}

function box(id: string, x: number, y: number, width: number, height: number, thickness: number): BoxElement {
  return { id, type: 'box', x, y, rotation: 0, width, height, thickness };
}

const BOLD = true;
const SHOWN = true;
const HIDDEN = false;

const [RETAIL_58X40, JEWELRY_40X30, MEDIUM_80X50, , , SHIPPING_4X6] = LABEL_SIZE_PRESETS;

export const LABEL_TEMPLATES: readonly LabelTemplate[] = [
  {
    id: 'retail-barcode-58x40',
    name: 'Retail SKU & Barcode',
    category: 'retail',
    description: 'Clean retail product tag with product name, SKU barcode, and price.',
    size: { ...RETAIL_58X40 },
    elements: [
      text('title', 4, 3, 50, 5, '3', 'ORGANIC COFFEE BEANS', BOLD),
      text('subtitle', 4, 9, 50, 4, '1', 'Dark Roast 250g | Fair Trade'),
      barcode('barcode', 4, 15, 50, 12, SHOWN, '793573194012'),
      text('sku', 4, 32, 28, 4, '1', 'SKU: CF-250-DRK'),
      text('price', 35, 30, 19, 7, '4', '$14.99', BOLD),
    ],
  },
  {
    id: 'price-tag-40x30',
    name: 'Compact Price Tag',
    category: 'retail',
    description: 'Compact 40x30mm retail price tag for apparel, jewelry, and accessories.',
    size: { ...JEWELRY_40X30 },
    elements: [
      text('store', 3, 2, 34, 3, '1', 'ZUMELI APPAREL', BOLD),
      text('item', 3, 6, 34, 4, '2', 'Cotton T-Shirt (M)'),
      barcode('barcode', 3, 11, 34, 9, HIDDEN, '0123456789'),
      text('size-badge', 3, 23, 16, 4, '1', 'SIZE: M', BOLD),
      text('price', 20, 21, 17, 6, '3', '$29.00', BOLD),
    ],
  },
  {
    id: 'jewelry-dumbbell-40x25',
    name: 'Jewelry & Cable Dumbbell Tag',
    category: 'retail',
    description: 'Folded dumbbell wrap label with dual side print for rings, necklaces, and cables.',
    size: { name: '40×25mm (Jewelry Wrap)', width: 40, height: 25 },
    elements: [
      text('left-brand', 2, 2, 18, 3, '1', 'ZUMELI FINE', BOLD),
      text('left-material', 2, 6, 18, 3, '1', '14K Gold / 2.4g'),
      barcode('left-barcode', 2, 11, 17, 7, HIDDEN, 'JW-8812'),
      line('fold-line', 20, 1, 1, 1),
      text('right-sku', 22, 2, 16, 3, '1', 'SKU: RG-104'),
      text('right-price-label', 22, 7, 16, 3, '1', 'PRICE:'),
      text('right-price', 22, 12, 16, 7, '4', '$240', BOLD),
    ],
  },
  {
    id: 'shipping-4x6',
    name: 'Standard 4"×6" Shipping Waybill',
    category: 'shipping',
    description: 'Full logistics shipping label with Origin, Destination, Carrier Zone, and Code128 Tracking.',
    size: { ...SHIPPING_4X6 },
    elements: [
      box('border', 3, 3, 95.6, 146.4, 2),
      text('priority-banner', 6, 6, 65, 6, '3', 'PRIORITY EXPRESS 2-DAY', BOLD),
      box('zone-box', 74, 5, 22, 12, 2),
      text('zone-text', 77, 8, 16, 5, '3', 'ZONE 4', BOLD),
      line('line1', 3, 19, 95.6, 2),
      text('from-label', 6, 21, 40, 3, '1', 'SHIP FROM:', BOLD),
      text('from-company', 6, 25, 85, 4, '2', 'Zumeli Distribution Center'),
      text('from-street', 6, 30, 85, 4, '2', '100 Industrial Loop, Dock 4'),
      text('from-city', 6, 35, 85, 4, '2', 'Fernhollow IL 60999-2004'),
      line('line2', 3, 42, 95.6, 2),
      text('to-label', 6, 44, 40, 3, '1', 'SHIP TO:', BOLD),
      text('to-name', 6, 49, 85, 6, '4', 'TOBIAS WRENFIELD', BOLD),
      text('to-company', 6, 57, 85, 4, '2', 'ACME CORP - SUITE 400'),
      text('to-street', 6, 62, 85, 5, '3', '516 ORCHARD BEND ROAD', BOLD),
      text('to-city', 6, 69, 85, 5, '3', 'WESTLOW OR 97999', BOLD),
      line('line3', 3, 77, 95.6, 3),
      text('tracking-label', 6, 80, 40, 3, '1', 'TRACKING #:'),
      text('tracking-num', 6, 84, 60, 5, '3', '1Z 999 999 92 9823 4810', BOLD),
      qrcode('tracking-qr', 74, 80, 20, productSiteAddress('track', '/PKG-98234-US')),
      barcode('tracking-barcode', 8, 104, 84, 24, SHOWN, '1Z9999999298234810'),
      line('line4', 3, 139, 95.6, 1),
      text('footer', 6, 142, 90, 4, '1', 'WEIGHT: 3.5 LBS | REF: ORD-49102-B | CARRIER: GROUND'),
    ],
  },
  {
    id: 'amazon-fba-4x6',
    name: 'Amazon FBA Box & Carton Label',
    category: 'shipping',
    description: 'FBA carton shipment ID with Code128 barcode, SKU item count, and fulfillment center routing.',
    size: { ...SHIPPING_4X6 },
    elements: [
      box('border', 3, 3, 95.6, 146.4, 3),
      text('fba-banner', 6, 6, 65, 5, '3', 'FBA SHIPMENT IDENTIFIER', BOLD),
      box('fba-dest-box', 72, 5, 24, 14, 2),
      text('dest-title', 74, 6, 20, 3, '1', 'FC DEST:'),
      text('dest-code', 74, 10, 20, 5, '3', 'MDW2', BOLD),
      line('line1', 3, 21, 95.6, 2),
      text('fba-shipment-id-label', 6, 23, 50, 3, '1', 'FBA SHIPMENT ID:'),
      text('fba-shipment-id', 6, 27, 60, 6, '4', 'FBA17Z8PQ9KL', BOLD),
      barcode('fba-barcode', 6, 35, 88, 25, SHOWN, 'FBA17Z8PQ9KLU000001'),
      line('line2', 3, 67, 95.6, 2),
      text('box-info-label', 6, 70, 40, 3, '1', 'BOX CONTENTS:', BOLD),
      text('box-sku', 6, 75, 85, 4, '2', 'SKU: B09X-PRINTER-STAND', BOLD),
      text('box-qty', 6, 81, 85, 4, '2', 'QUANTITY: 24 UNITS | SINGLE SKU CARRIER CASE'),
      line('line3', 3, 89, 95.6, 2),
      text('package-id-label', 6, 92, 60, 3, '1', 'PACKAGE ID (BOX 1 OF 4):'),
      barcode('pkg-barcode', 6, 98, 88, 25, SHOWN, 'amzn.ss.01.FBA17Z8PQ9KL'),
      line('line4', 3, 135, 95.6, 1),
      text('fba-warning', 6, 139, 90, 4, '1', 'PLEASE LEAVE THIS LABEL UNCOVERED FOR CARRIER SCAN', BOLD),
    ],
  },
  {
    id: 'food-expiry-58x40',
    name: 'Food Expiration & Allergen Tag',
    category: 'food',
    description: 'Commercial kitchen deli tag with pack date, best-before notice, ingredients, and allergen warning.',
    size: { ...RETAIL_58X40 },
    elements: [
      text('item-title', 3, 2, 52, 4, '2', 'ROASTED ARTISAN TURKEY', BOLD),
      line('divider-1', 3, 7, 52, 1),
      text('packed-date', 3, 9, 26, 3, '1', 'PACKED: 16-SEP-2026'),
      text('best-before', 30, 9, 26, 3, '1', 'USE BY: 23-SEP-2026', BOLD),
      text('storage', 3, 13, 52, 3, '1', 'KEEP REFRIGERATED (AT OR BELOW 4°C)'),
      text('ingredients', 3, 17, 52, 3, '1', 'Ingredients: Turkey Breast, Sea Salt, Herbs.'),
      text('allergen', 3, 21, 52, 3, '1', 'ALLERGENS: GLUTEN-FREE • CONTAINS CELERY', BOLD),
      barcode('barcode', 3, 26, 34, 9, HIDDEN, '20819400125'),
      text('net-weight', 38, 28, 17, 5, '3', '350g', BOLD),
      text('price-final', 38, 34, 17, 5, '3', '$8.75', BOLD),
    ],
  },
  {
    id: 'medical-specimen-50x30',
    name: 'Medical & Lab Specimen Tube Tag',
    category: 'medical',
    description: 'Clinical laboratory specimen label with Patient MRN barcode, collection time, and tube test type.',
    size: { name: '50×30mm (Medical / Specimen)', width: 50, height: 30 },
    elements: [
      text('patient-name', 2, 2, 46, 4, '2', 'VALE, MIRA (F - 42Y)', BOLD),
      text('mrn-label', 2, 6, 46, 3, '1', 'MRN: 902-814-01 | DOB: 14-MAY-1984'),
      barcode('barcode', 2, 10, 46, 10, HIDDEN, 'MRN90281401'),
      text('test-type', 2, 22, 46, 3, '1', 'TEST: CBC + METABOLIC PANEL', BOLD),
      text('collect-info', 2, 26, 46, 3, '1', 'COLL: 16-SEP 08:30 • TECH: DR-44'),
    ],
  },
  {
    id: 'inventory-asset-80x50',
    name: 'Warehouse Asset Tag',
    category: 'inventory',
    description: 'High-visibility inventory tracking tag with QR code, serial number, and department.',
    size: { ...MEDIUM_80X50 },
    elements: [
      box('border', 2, 2, 76, 46, 2),
      text('header', 6, 5, 68, 4, '2', 'PROPERTY OF ZUMELI LOGISTICS', BOLD),
      line('div1', 6, 10, 68, 2),
      qrcode('qr', 6, 14, 24, productSiteAddress('assets', '/item/AST-884920')),
      text('asset-id-label', 34, 14, 38, 3, '1', 'ASSET ID:'),
      text('asset-id', 34, 18, 38, 5, '3', 'AST-884920', BOLD),
      text('dept', 34, 26, 38, 3, '1', 'Dept: Fulfillment Center B'),
      text('serial', 34, 31, 38, 3, '1', 'SN: 2026-X99-4401'),
      text('warning', 6, 42, 68, 3, '1', 'DO NOT REMOVE OR TAMPER WITH THIS TAG'),
    ],
  },
  {
    id: 'warehouse-bin-70x30',
    name: 'Warehouse Bin & Rack Locator',
    category: 'inventory',
    description: 'High-contrast warehouse shelf rack locator tag with large aisle coordinates and scan barcode.',
    size: { name: '70×30mm (Warehouse Bin)', width: 70, height: 30 },
    elements: [
      box('bin-border', 2, 2, 66, 26, 2),
      text('zone-title', 4, 4, 62, 3, '1', 'AISLE 04 • BAY 12 • LVL 3'),
      text('bin-code', 4, 8, 62, 6, '4', '04-12-03-A', BOLD),
      barcode('bin-barcode', 4, 16, 62, 10, HIDDEN, '041203A'),
    ],
  },
  {
    id: 'visitor-badge-80x50',
    name: 'Conference & Visitor Access Badge',
    category: 'office',
    description: 'Event attendee name badge with organization, VIP access pill, and QR check-in code.',
    size: { ...MEDIUM_80X50 },
    elements: [
      box('badge-border', 2, 2, 76, 46, 2),
      text('event-name', 6, 5, 68, 3, '1', 'GLOBAL LOGISTICS SUMMIT 2026', BOLD),
      line('badge-div', 6, 9, 68, 1),
      text('first-name', 6, 12, 48, 8, '5', 'NADIA', BOLD),
      text('last-name', 6, 21, 48, 6, '4', 'VOSSBERG', BOLD),
      text('company', 6, 29, 48, 4, '2', 'Zumeli Logistics Systems'),
      qrcode('qr-badge', 56, 12, 18, productSiteAddress('events', '/v/NADIA-V-881')),
      box('access-box', 6, 36, 32, 8, 2),
      text('access-text', 8, 38, 28, 4, '2', 'ALL ACCESS VIP', BOLD),
      text('date-text', 44, 39, 30, 3, '1', 'SEP 16-18, 2026'),
    ],
  },
  {
    id: 'rma-return-75x50',
    name: 'Return Merchandise (RMA) Tag',
    category: 'inventory',
    description: 'E-commerce return tag with RMA tracking barcode, customer ID, and inspection checklist.',
    size: { name: '75×50mm (RMA Return)', width: 75, height: 50 },
    elements: [
      box('outer-box', 2, 2, 71, 46, 2),
      text('title', 5, 5, 64, 4, '2', 'RETURN MERCHANDISE AUTH (RMA)', BOLD),
      line('divider', 5, 10, 64, 1),
      text('rma-label', 5, 12, 64, 4, '2', 'RMA #: RMA-2026-9941', BOLD),
      barcode('rma-barcode', 5, 18, 64, 12, HIDDEN, 'RMA20269941'),
      text('reason', 5, 33, 64, 3, '1', 'Reason: Defective Unit / Exchange Requested'),
      box('inspect-box-1', 5, 38, 4, 4, 1),
      text('inspect-text-1', 11, 39, 18, 3, '1', 'Passed QA'),
      box('inspect-box-2', 32, 38, 4, 4, 1),
      text('inspect-text-2', 38, 39, 18, 3, '1', 'Restock Fee'),
      box('inspect-box-3', 58, 38, 4, 4, 1),
      text('inspect-text-3', 64, 39, 12, 3, '1', 'Scrap'),
    ],
  },
  {
    id: 'fragile-warning-80x50',
    name: 'Fragile / Handle With Care',
    category: 'warning',
    description: 'High-contrast warning label with bold notice and handle-with-care instructions.',
    size: { ...MEDIUM_80X50 },
    elements: [
      box('outer-box', 3, 3, 74, 44, 4),
      box('inner-box', 5, 5, 70, 40, 1),
      text('header', 14, 8, 52, 7, '4', '⚠️ FRAGILE ⚠️', BOLD),
      line('line', 8, 17, 64, 2),
      text('body1', 12, 20, 56, 5, '3', 'HANDLE WITH CARE', BOLD),
      text('body2', 9, 27, 62, 4, '1', 'DO NOT DROP • KEEP DRY • THIS SIDE UP', BOLD),
      barcode('barcode', 14, 33, 52, 8, HIDDEN, 'FRAGILE-GLASS'),
    ],
  },
];

/**
 * The catalog as the dashboard and the template library list it: templates of
 * the category (or all), whose name, description or size name contains the
 * trimmed search text, case-insensitively; catalog order kept.
 */
export function filterTemplates(
  templates: readonly LabelTemplate[],
  category: TemplateCategoryId,
  searchText: string,
): LabelTemplate[] {
  const query = searchText.trim().toLowerCase();
  return templates.filter(
    (template) =>
      (category === 'all' || template.category === category) &&
      (query === '' ||
        template.name.toLowerCase().includes(query) ||
        template.description.toLowerCase().includes(query) ||
        template.size.name.toLowerCase().includes(query)),
  );
}

/** The badge a catalog card shows: the size name up to its first blank (such as 58×40mm). */
export function sizeBadge(size: LabelSize): string {
  return size.name.split(' ')[0];
}
