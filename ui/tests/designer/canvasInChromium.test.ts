// @vitest-environment node
// The design canvas in a real engine: symbols scan back from the screen, and
// pointer drags and handle resizes write the right millimetres to the store.
// With $CANVAS_SHOTS_DIR set, it also writes screenshots of every catalog
// template at 50 %, 100 % and 250 % there, to look at.
import { mkdir, rm } from 'node:fs/promises';
import { join } from 'node:path';
import type Konva from 'konva';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { LabelElement } from '../../model/labelTypes';
import { buildTestPage, openTestPage, type OpenedPage } from '../support/chromiumPage';
import {
  CANVAS_PAGE_DIR,
  canvasReady,
  decodeRegion,
  loadLabel,
  nodeBox,
  waitForSymbols,
  type TestLabel,
} from './canvasPageSteps';

// 17 mm at 4 px per mm leaves fewer pixels than the symbol has modules.
const TOO_NARROW_TO_SCAN = new Set(['jewelry-dumbbell-40x25/left-barcode']);
const QUIET_PX = 12;
const SHOTS_DIR = process.env.CANVAS_SHOTS_DIR;

let outDir: string;
let session: OpenedPage;

// Each limit is twice what the slowest step here took with every core busy.
beforeAll(async () => {
  outDir = await buildTestPage(CANVAS_PAGE_DIR);
  session = await openTestPage(outDir, { width: 1400, height: 1000 });
  await canvasReady(session.page);
}, 120_000);

afterAll(async () => {
  await session?.close();
  if (outDir) await rm(outDir, { recursive: true, force: true });
});

async function scan(id: string): Promise<string[]> {
  const box = await nodeBox(session.page, id);
  if (!box) throw new Error(`no drawn node for ${id}`);
  return decodeRegion(session.page, {
    x: box.x - QUIET_PX,
    y: box.y - QUIET_PX,
    width: box.width + 2 * QUIET_PX,
    height: box.height + 2 * QUIET_PX,
  });
}

function storedElement(id: string): Promise<Record<string, unknown> | undefined> {
  return session.page.evaluate(
    (id) =>
      window.canvasHarness!.designerStore.getState().elements.find((el) => el.id === id) as
        Record<string, unknown> | undefined,
    id,
  );
}

function selectedId(): Promise<string | null> {
  return session.page.evaluate(() => window.canvasHarness!.designerStore.getState().selectedElementId);
}

function drawnNode(id: string) {
  return session.page.evaluate((id) => {
    const node = window.canvasHarness!.Konva.stages[0].findOne((n: { id(): string }) => n.id() === id);
    return node ? { x: node.x(), scaleX: node.scaleX(), scaleY: node.scaleY(), className: node.getClassName() } : null;
  }, id);
}

/** Presses at a page point, moves in steps by (dx, dy) and releases. */
async function pointerDrag(from: { x: number; y: number }, dx: number, dy: number) {
  const { mouse } = session.page;
  await mouse.move(from.x, from.y);
  await mouse.down();
  await mouse.move(from.x + dx / 2, from.y + dy / 2, { steps: 4 });
  await mouse.move(from.x + dx, from.y + dy, { steps: 4 });
  await mouse.up();
}

/** A page point on a handle of the selected node. */
function handlePoint(name: string) {
  return session.page.evaluate((name) => {
    const stage = window.canvasHarness!.Konva.stages[0];
    const rect = stage.findOne(`.${name}`)!.getClientRect();
    const origin = stage.container().getBoundingClientRect();
    return { x: origin.left + rect.x + rect.width / 2, y: origin.top + rect.y + rect.height / 2 };
  }, name);
}

const make = {
  barcode: (id: string, barcodeType: string, content: string, y: number, showText: boolean): LabelElement => ({
    id,
    type: 'barcode',
    x: 6,
    y,
    rotation: 0,
    content,
    barcodeType,
    width: 60,
    height: 15,
    showText,
  }),
  box: (id: string, x: number, y: number): LabelElement => ({
    id,
    type: 'box',
    x,
    y,
    rotation: 0,
    width: 20,
    height: 10,
    thickness: 4,
  }),
  text: (id: string, x: number, y: number): LabelElement => ({
    id,
    type: 'text',
    x,
    y,
    rotation: 0,
    content: 'Resize me',
    fontSize: '3',
    bold: false,
    width: 30,
    height: 6,
  }),
  line: (id: string, x: number, y: number): LabelElement => ({
    id,
    type: 'line',
    x,
    y,
    rotation: 0,
    width: 20,
    thickness: 4,
  }),
};

describe('symbols scan back at 100 %', () => {
  it('every barcode and QR code of the catalog', async () => {
    const templates = await session.page.evaluate(() => window.canvasHarness!.templates);
    for (const template of templates) {
      await loadLabel(session.page, template as TestLabel);
      await waitForSymbols(session.page);
      for (const el of template.elements) {
        if (el.type !== 'barcode' && el.type !== 'qrcode') continue;
        const key = `${template.id}/${el.id}`;
        if (TOO_NARROW_TO_SCAN.has(key)) {
          expect((await drawnNode(el.id))?.className, key).toBe('Image');
        } else {
          const reader = el.type === 'qrcode' ? 'QR-Code' : 'CODE-128';
          expect(await scan(el.id), key).toEqual([`${reader}:${el.content}`]);
        }
      }
    }
  }, 120_000);

  it('each symbology, the empty value, an unknown type and a level-H QR code', async () => {
    const cases: [string, string, string][] = [
      ['CODE128', 'ZUMELI-128', 'CODE-128:ZUMELI-128'],
      ['CODE39', 'ZUM39', 'CODE-39:ZUM39'],
      ['EAN13', '590123412345', 'EAN-13:5901234123457'],
      ['EAN8', '9638507', 'EAN-8:96385074'],
      // The reader reports UPC-A as the EAN-13 it is part of.
      ['UPC-A', '03600029145', 'EAN-13:0036000291452'],
      ['ITF', '12345678901231', 'I2/5:12345678901231'],
      ['CODABAR', 'A40156B', 'Codabar:A40156B'],
      ['CODE128', '', 'CODE-128:PREVIEW'],
      ['QR', 'FALLBACK-7', 'CODE-128:FALLBACK-7'],
    ];
    const elements = cases.map(([type, content], i) => make.barcode(`b${i}`, type, content, 4 + i * 22, i % 2 === 0));
    elements.push({
      id: 'qr-h',
      type: 'qrcode',
      x: 80,
      y: 4,
      rotation: 0,
      content: 'https://www.zumeli.com/h',
      size: 25,
      errorCorrection: 'H',
    });
    await loadLabel(session.page, { size: { name: 'Scan sheet', width: 120, height: 210 }, elements });
    await waitForSymbols(session.page);
    for (const [i, [type, , expected]] of cases.entries()) {
      expect(await scan(`b${i}`), type).toEqual([expected]);
    }
    expect(await scan('qr-h')).toEqual(['QR-Code:https://www.zumeli.com/h']);
  }, 120_000);

  it('a value the symbology refuses leaves the light placeholder, which still selects', async () => {
    const page = session.page;
    // A good symbol beside it, rendered in the same pass: once it is drawn, the
    // refused render (which fails before any image is made) is over too.
    const elements = [
      make.barcode('bad', 'EAN13', 'ABC123', 10, true),
      make.barcode('good', 'CODE128', 'GOOD-1', 30, true),
    ];
    await loadLabel(page, { size: { name: 'x', width: 80, height: 50 }, elements });
    await expect.poll(async () => (await drawnNode('good'))?.className, { timeout: 10_000 }).toBe('Image');
    expect(await drawnNode('bad')).toBeNull();
    const fills = await page.evaluate(() =>
      window.canvasHarness!.Konva.stages[0].find('Rect').map((r) => (r as Konva.Rect).fill()),
    );
    expect(fills).toContain('#f8fafc');
    const origin = await page.evaluate(() =>
      window.canvasHarness!.Konva.stages[0].container().getBoundingClientRect().toJSON(),
    );
    await page.mouse.click(origin.left + 30 * 4, origin.top + 15 * 4);
    expect(await selectedId()).toBe('bad');
  });
});

describe('pointer work writes millimetres', () => {
  const label = (element: LabelElement): TestLabel => ({
    size: { name: 'Work', width: 80, height: 50 },
    elements: [element],
  });

  it.each([
    [true, 14],
    [false, 13.4],
  ])('a box dropped at 13.37 mm with snapping %s stores %s', async (snap, expectedX) => {
    // The pointer moves in whole pixels: 48 px at 4 px per mm from 1.37 mm ends at 13.37 mm.
    await loadLabel(session.page, label(make.box('box', 1.37, 20)), { snap });
    const box = (await nodeBox(session.page, 'box'))!;
    // Grab the top edge: a box has no fill, only its outline takes the pointer.
    await pointerDrag({ x: Math.round(box.x + box.width / 2), y: Math.round(box.y + 1) }, 48, 0);
    expect(await storedElement('box')).toMatchObject({ x: expectedX, y: 20 });
    expect((await drawnNode('box'))?.x).toBe(expectedX * 4);
  });

  it('a small drag that snaps back to the old position redraws the node there', async () => {
    await loadLabel(session.page, label(make.box('box', 10, 20)), { snap: true });
    const box = (await nodeBox(session.page, 'box'))!;
    await pointerDrag({ x: box.x + box.width / 2, y: box.y + 1 }, 3, 0);
    expect((await storedElement('box'))?.x).toBe(10);
    expect((await drawnNode('box'))?.x).toBe(40);
  });

  it('a box resized by its corner handle stores its new size and is drawn unscaled', async () => {
    await loadLabel(session.page, label(make.box('box', 10, 10)), { snap: false, selectedId: 'box' });
    await pointerDrag(await handlePoint('bottom-right'), 40, 20);
    expect(await storedElement('box')).toMatchObject({ x: 10, y: 10, width: 30, height: 15 });
    expect(await drawnNode('box')).toMatchObject({ scaleX: 1, scaleY: 1 });
  });

  it('a box squeezed to 4 mm wide stores the 5 mm minimum', async () => {
    await loadLabel(session.page, label(make.box('box', 10, 10)), { snap: false, selectedId: 'box' });
    await pointerDrag(await handlePoint('middle-right'), -64, 0);
    expect((await storedElement('box'))?.width).toBe(5);
  });

  it('a text resized by a handle moves but keeps its font and box', async () => {
    await loadLabel(session.page, label(make.text('text', 20, 20)), { snap: false, selectedId: 'text' });
    await pointerDrag(await handlePoint('top-left'), -20, -20);
    const stored = (await storedElement('text'))!;
    expect(stored.x).toBeLessThan(20);
    expect(stored.y).toBeLessThan(20);
    expect(stored).toMatchObject({ fontSize: '3', width: 30, height: 6 });
    expect(await drawnNode('text')).toMatchObject({ scaleX: 1, scaleY: 1, x: (stored.x as number) * 4 });
  });

  it('a line has only end handles and stores the length they stretch it to', async () => {
    await loadLabel(session.page, label(make.line('line', 10, 20)), { snap: false, selectedId: 'line' });
    const anchors = await session.page.evaluate(() =>
      (window.canvasHarness!.Konva.stages[0].findOne('Transformer') as Konva.Transformer).enabledAnchors(),
    );
    expect([...anchors].sort()).toEqual(['middle-left', 'middle-right']);
    await pointerDrag(await handlePoint('middle-right'), 40, 0);
    const stored = (await storedElement('line'))!;
    // The handles' box holds the stroke too, so the length grows a little less than the drag.
    expect(Math.abs((stored.width as number) - 30)).toBeLessThanOrEqual(1);
    expect(Math.abs((stored.x as number) - 10)).toBeLessThanOrEqual(0.5);
    expect(stored.thickness).toBe(4);
    expect((await drawnNode('line'))?.scaleX).toBe(1);
  });

  it('a press on the bare label clears the selection, a click on an element selects it', async () => {
    const page = session.page;
    await loadLabel(page, label(make.box('box', 10, 10)), { selectedId: 'box' });
    const box = (await nodeBox(page, 'box'))!;
    await page.mouse.click(box.x + box.width + 40, box.y + box.height + 40);
    expect(await selectedId()).toBeNull();
    // The detached handles leave the hit map with the next frame's redraw.
    await page.evaluate(() => new Promise(requestAnimationFrame));
    await page.mouse.click(box.x + box.width / 2, box.y + 1);
    expect(await selectedId()).toBe('box');
  });
});

describe('a box takes the pointer on its outline only', () => {
  // The palette's box on the default label, added last and so drawn on top of the rest.
  const covered: TestLabel = {
    size: { name: '58×40mm (Retail / Barcode)', width: 58, height: 40 },
    elements: [
      make.text('text', 6, 6),
      make.barcode('barcode', 'CODE128', '1234567890', 16, true),
      { id: 'box', type: 'box', x: 2, y: 2, rotation: 0, width: 54, height: 36, thickness: 1 },
    ],
  };
  const centre = (box: { x: number; y: number; width: number; height: number }) => ({
    x: Math.round(box.x + box.width / 2),
    y: Math.round(box.y + box.height / 2),
  });
  const nextFrame = () => session.page.evaluate(() => new Promise(requestAnimationFrame));

  it.each(['text', 'barcode'])(
    'a click on the %s inside the box selects it, also while the box is selected',
    async (id) => {
      await loadLabel(session.page, covered, { selectedId: 'box' });
      await waitForSymbols(session.page);
      await nextFrame();
      const target = centre((await nodeBox(session.page, id))!);
      await session.page.mouse.click(target.x, target.y);
      expect(await selectedId()).toBe(id);
    },
  );

  it('the text inside the box can be dragged', async () => {
    await loadLabel(session.page, covered, { snap: false });
    const from = centre((await nodeBox(session.page, 'text'))!);
    await pointerDrag(from, 40, 20);
    expect(await storedElement('text')).toMatchObject({ x: 16, y: 11 });
    expect(await storedElement('box')).toMatchObject({ x: 2, y: 2 });
  });

  it.each([
    // where, what the press selects, page pixels from the box's drawn top-left corner
    ['on the outline', 'box', 100, 0],
    ['3 px above the outline', 'box', 100, -3],
    ['3 px inside the outline', 'box', 100, 3],
    ['12 px inside, on bare label', null, 120, 12],
    ['in the middle of the bare inside', null, 190, 130],
  ])('a press %s selects %s', async (_where, selected, dx, dy) => {
    await loadLabel(session.page, covered, { selectedId: 'text' });
    await nextFrame();
    const origin = await session.page.evaluate(() =>
      window.canvasHarness!.Konva.stages[0].container().getBoundingClientRect().toJSON(),
    );
    // The box's outline runs along 2 mm from the label's edges: 8 px at 4 px per mm.
    await session.page.mouse.click(origin.left + 8 + dx, origin.top + 8 + dy);
    expect(await selectedId()).toBe(selected);
  });
});

describe.runIf(SHOTS_DIR)('screenshots', () => {
  it.each([0.5, 1, 2.5])(
    'every catalog template at zoom %s',
    async (zoom) => {
      await mkdir(SHOTS_DIR!, { recursive: true });
      const page = session.page;
      const templates = await page.evaluate(() => window.canvasHarness!.templates);
      for (const viewport of [
        { width: 1200, height: 800 },
        { width: 960, height: 640 },
      ]) {
        await page.setViewportSize(viewport);
        for (const template of templates) {
          await loadLabel(page, template as TestLabel, { zoom });
          await waitForSymbols(page);
          await page.screenshot({
            path: join(SHOTS_DIR!, `${template.id}-${zoom * 100}-${viewport.width}.png`),
            fullPage: true,
          });
        }
      }
      await page.setViewportSize({ width: 1400, height: 1000 });
    },
    120_000,
  );
});

it('the page raised no script errors and asked for nothing outside itself', () => {
  expect(session.errors).toEqual([]);
  expect(session.refused).toEqual([]);
});
