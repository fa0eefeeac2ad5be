// The design canvas in a real engine: symbols scan back from the screen, and
// pointer drags and handle resizes write the right millimetres to the store.
// Run with: node --test tests/browser/canvas/canvas.browser.mjs
import assert from 'node:assert/strict';
import { rm } from 'node:fs/promises';
import { after, before, describe, test } from 'node:test';
import { buildCanvasPage, openCanvasPage } from './canvasPage.mjs';
import { decodeRegion, loadLabel, nodeBox, waitForSymbols } from './canvasPageHelpers.mjs';

// 17 mm at 4 px per mm leaves fewer pixels than the symbol has modules.
const TOO_NARROW_TO_SCAN = new Set(['jewelry-dumbbell-40x25/left-barcode']);
const QUIET_PX = 12;

let outDir;
let session;

before(async () => {
  outDir = await buildCanvasPage();
  session = await openCanvasPage(outDir, { width: 1400, height: 1000 });
});

after(async () => {
  await session?.close();
  if (outDir) await rm(outDir, { recursive: true, force: true });
});

async function scan(id) {
  const box = await nodeBox(session.page, id);
  assert.ok(box, `no drawn node for ${id}`);
  return decodeRegion(session.page, {
    x: box.x - QUIET_PX,
    y: box.y - QUIET_PX,
    width: box.width + 2 * QUIET_PX,
    height: box.height + 2 * QUIET_PX,
  });
}

function storedElement(id) {
  return session.page.evaluate(
    (id) => window.canvasHarness.designerStore.getState().elements.find((el) => el.id === id),
    id,
  );
}

function drawnNode(id) {
  return session.page.evaluate((id) => {
    const node = window.canvasHarness.Konva.stages[0].findOne((n) => n.id() === id);
    return node && { x: node.x(), y: node.y(), scaleX: node.scaleX(), scaleY: node.scaleY(), className: node.getClassName() };
  }, id);
}

/** Presses at a page point, moves in steps by (dx, dy) and releases. */
async function pointerDrag(from, dx, dy) {
  const { mouse } = session.page;
  await mouse.move(from.x, from.y);
  await mouse.down();
  await mouse.move(from.x + dx / 2, from.y + dy / 2, { steps: 4 });
  await mouse.move(from.x + dx, from.y + dy, { steps: 4 });
  await mouse.up();
}

/** A page point on a transformer handle of the selected node. */
function handlePoint(name) {
  return session.page.evaluate((name) => {
    const stage = window.canvasHarness.Konva.stages[0];
    const anchor = stage.findOne(`.${name}`);
    const origin = stage.container().getBoundingClientRect();
    const rect = anchor.getClientRect();
    return { x: origin.left + rect.x + rect.width / 2, y: origin.top + rect.y + rect.height / 2 };
  }, name);
}

const element = {
  barcode: (id, barcodeType, content, y, showText = true) => ({
    id, type: 'barcode', x: 6, y, rotation: 0, content, barcodeType, width: 60, height: 15, showText,
  }),
  box: (id, x, y, width, height) => ({ id, type: 'box', x, y, rotation: 0, width, height, thickness: 4 }),
  text: (id, x, y) => ({ id, type: 'text', x, y, rotation: 0, content: 'Resize me', fontSize: '3', bold: false, width: 30, height: 6 }),
  line: (id, x, y, width) => ({ id, type: 'line', x, y, rotation: 0, width, thickness: 4 }),
};

describe('symbols scan back at 100 %', () => {
  test('every barcode and QR code of the catalog', async () => {
    const templates = await session.page.evaluate(() => window.canvasHarness.templates);
    for (const template of templates) {
      await loadLabel(session.page, template);
      await waitForSymbols(session.page);
      for (const el of template.elements.filter((e) => e.type === 'barcode' || e.type === 'qrcode')) {
        const key = `${template.id}/${el.id}`;
        const expected = el.type === 'qrcode' ? `QR-Code:${el.content}` : `CODE-128:${el.content}`;
        if (TOO_NARROW_TO_SCAN.has(key)) {
          assert.equal((await drawnNode(el.id)).className, 'Image', `${key} is drawn as a symbol`);
        } else {
          assert.deepEqual(await scan(el.id), [expected], key);
        }
      }
    }
  });

  test('each symbology, the empty value, an unknown type and a level-H QR code', async () => {
    const cases = [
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
    const elements = cases.map(([type, content], i) => element.barcode(`b${i}`, type, content, 4 + i * 22, i % 2 === 0));
    elements.push({ id: 'qr-h', type: 'qrcode', x: 80, y: 4, rotation: 0, content: 'https://www.zumeli.com/h', size: 25, errorCorrection: 'H' });
    await loadLabel(session.page, { size: { name: 'Scan sheet', width: 120, height: 210 }, elements });
    await waitForSymbols(session.page);
    for (const [i, [type, , expected]] of cases.entries()) {
      assert.deepEqual(await scan(`b${i}`), [expected], type);
    }
    assert.deepEqual(await scan('qr-h'), ['QR-Code:https://www.zumeli.com/h']);
  });

  test('a value the symbology refuses leaves the light placeholder, still selectable', async () => {
    const label = { size: { name: 'x', width: 80, height: 40 }, elements: [element.barcode('bad', 'EAN13', 'ABC123', 10)] };
    await loadLabel(session.page, label);
    await session.page.waitForFunction(() => window.canvasHarness.Konva.stages[0].find('Rect').length >= 3);
    // A render that fails still has to settle before the node is judged.
    await session.page.waitForTimeout(300);
    assert.equal(await drawnNode('bad'), undefined);
    const placeholderFill = await session.page.evaluate(() =>
      window.canvasHarness.Konva.stages[0].find('Rect').map((r) => r.fill()),
    );
    assert.ok(placeholderFill.includes('#f8fafc'));
    const page = session.page;
    const origin = await page.evaluate(() => window.canvasHarness.Konva.stages[0].container().getBoundingClientRect().toJSON());
    await page.mouse.click(origin.left + 30 * 4, origin.top + 15 * 4);
    assert.equal(await page.evaluate(() => window.canvasHarness.designerStore.getState().selectedElementId), 'bad');
  });
});

describe('pointer work writes millimetres', () => {
  const label = (elements) => ({ size: { name: 'Work', width: 80, height: 50 }, elements });

  for (const [snap, expectedX] of [[true, 14], [false, 13.4]]) {
    test(`a box dropped at 13.37 mm stores ${expectedX} with snapping ${snap ? 'on' : 'off'}`, async () => {
      // The pointer moves in whole pixels: 48 px at 4 px per mm from 1.37 mm ends at 13.37 mm.
      await loadLabel(session.page, label([element.box('box', 1.37, 20, 20, 10)]), { snap });
      const box = await nodeBox(session.page, 'box');
      // Grab the top edge (a box has no fill, only its outline takes the pointer).
      await pointerDrag({ x: Math.round(box.x + box.width / 2), y: Math.round(box.y + 1) }, 48, 0);
      const stored = await storedElement('box');
      assert.equal(stored.x, expectedX);
      assert.equal(stored.y, 20);
      assert.equal((await drawnNode('box')).x, expectedX * 4);
    });
  }

  test('a small drag that snaps back to the old position redraws the node there', async () => {
    await loadLabel(session.page, label([element.box('box', 10, 20, 20, 10)]), { snap: true });
    const box = await nodeBox(session.page, 'box');
    await pointerDrag({ x: box.x + box.width / 2, y: box.y + 1 }, 3, 0);
    assert.equal((await storedElement('box')).x, 10);
    assert.equal((await drawnNode('box')).x, 40);
  });

  test('a box resized by its corner handle stores its new size and is drawn unscaled', async () => {
    await loadLabel(session.page, label([element.box('box', 10, 10, 20, 10)]), { snap: false, selectedId: 'box' });
    await pointerDrag(await handlePoint('bottom-right'), 40, 20);
    const stored = await storedElement('box');
    assert.deepEqual([stored.x, stored.y, stored.width, stored.height], [10, 10, 30, 15]);
    const node = await drawnNode('box');
    assert.deepEqual([node.scaleX, node.scaleY], [1, 1]);
  });

  test('a box squeezed to 4 mm wide stores the 5 mm minimum', async () => {
    await loadLabel(session.page, label([element.box('box', 10, 10, 20, 10)]), { snap: false, selectedId: 'box' });
    await pointerDrag(await handlePoint('middle-right'), -64, 0);
    assert.equal((await storedElement('box')).width, 5);
  });

  test('a text resized by a handle moves but keeps its font', async () => {
    await loadLabel(session.page, label([element.text('text', 20, 20)]), { snap: false, selectedId: 'text' });
    await pointerDrag(await handlePoint('top-left'), -20, -20);
    const stored = await storedElement('text');
    assert.ok(stored.x < 20 && stored.y < 20, `moved to ${stored.x}, ${stored.y}`);
    assert.equal(stored.fontSize, '3');
    assert.deepEqual([stored.width, stored.height], [30, 6]);
    const node = await drawnNode('text');
    assert.deepEqual([node.scaleX, node.scaleY], [1, 1]);
    assert.equal(node.x, stored.x * 4);
  });

  test('a line stretched by its end handle stores its new length', async () => {
    await loadLabel(session.page, label([element.line('line', 10, 20, 20)]), { snap: false, selectedId: 'line' });
    const handles = await session.page.evaluate(() =>
      window.canvasHarness.Konva.stages[0].findOne('Transformer').enabledAnchors(),
    );
    assert.deepEqual(handles.toSorted(), ['middle-left', 'middle-right']);
    await pointerDrag(await handlePoint('middle-right'), 40, 0);
    const stored = await storedElement('line');
    // The handles' box holds the stroke too, so the length grows a little less than the drag.
    assert.ok(Math.abs(stored.width - 30) <= 1, `width ${stored.width}`);
    assert.ok(Math.abs(stored.x - 10) <= 0.5, `x ${stored.x}`);
    assert.equal(stored.thickness, 4);
    assert.equal((await drawnNode('line')).scaleX, 1);
  });

  test('a press on the bare label clears the selection, a click on an element selects it', async () => {
    await loadLabel(session.page, label([element.box('box', 10, 10, 20, 10)]), { selectedId: 'box' });
    const page = session.page;
    const box = await nodeBox(page, 'box');
    await page.mouse.click(box.x + box.width + 40, box.y + box.height + 40);
    assert.equal(await page.evaluate(() => window.canvasHarness.designerStore.getState().selectedElementId), null);
    // The detached handles leave the hit map with the next frame's redraw.
    await page.evaluate(() => new Promise(requestAnimationFrame));
    await page.mouse.click(box.x + box.width / 2, box.y + 1);
    assert.equal(await page.evaluate(() => window.canvasHarness.designerStore.getState().selectedElementId), 'box');
  });
});

test('the page raised no script errors', () => {
  assert.deepEqual(session.errors, []);
});
