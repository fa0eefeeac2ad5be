// Figures for the design canvas in headless Chromium (no pass or fail):
//  - time from loading a catalog template to its last symbol drawn (target < 300 ms),
//  - frame time while dragging one element over a label of 200 elements (target < 16 ms),
//  - redraw after a zoom change with 20 barcodes (target < 500 ms).
import { rm } from 'node:fs/promises';
import { buildCanvasPage, openCanvasPage } from '../tests/browser/canvas/canvasPage.mjs';
import { loadLabel, nodeBox } from '../tests/browser/canvas/canvasPageHelpers.mjs';

const DRAG_MOVES = 120;

const ms = (v) => `${v.toFixed(1)} ms`;

/** In the page: runs `act`, then resolves with the time until every symbol shows an image made for its box. */
function timeUntilSymbolsDrawn(page, act, timeoutMs = 10_000) {
  return page.evaluate(
    ({ act, timeoutMs }) =>
      new Promise((resolve, reject) => {
        const { designerStore, Konva, templates } = window.canvasHarness;
        const stage = Konva.stages[0];
        const before = new Map(stage.find('Image').map((node) => [node.id(), node.image()]));
        const start = performance.now();
        new Function('store', 'templates', act)(designerStore, templates);
        const check = () => {
          const { elements, zoom } = designerStore.getState();
          const done = elements
            .filter((el) => el.type === 'barcode' || el.type === 'qrcode')
            .every((el) => {
              const node = stage.findOne((n) => n.id() === el.id);
              return (
                node?.getClassName() === 'Image' &&
                node.image() !== before.get(el.id) &&
                Math.abs(node.width() - (el.width ?? el.size) * 4 * zoom) < 0.01
              );
            });
          if (done) resolve(performance.now() - start);
          else if (performance.now() - start > timeoutMs) reject(new Error('symbols not drawn in time'));
          else requestAnimationFrame(check);
        };
        check();
      }),
    { act, timeoutMs },
  );
}

function manyElements(count) {
  const elements = [];
  for (let i = 0; i < count; i += 1) {
    const x = 2 + (i % 10) * 9.5;
    const y = 2 + Math.floor(i / 10) * 7.4;
    const base = { id: `e${i}`, x, y, rotation: 0 };
    const kind = i % 20;
    if (kind < 8) elements.push({ ...base, type: 'text', content: `Item ${i}`, fontSize: String((i % 5) + 1), bold: i % 2 === 0, width: 9, height: 4 });
    else if (kind < 12) elements.push({ ...base, type: 'box', width: 8, height: 6, thickness: 2 });
    else if (kind < 16) elements.push({ ...base, type: 'line', width: 8, thickness: 2 });
    else if (kind < 19) elements.push({ ...base, type: 'barcode', content: `B${i}`, barcodeType: 'CODE128', width: 9, height: 6, showText: false });
    else elements.push({ ...base, type: 'qrcode', content: `Q${i}`, size: 6, errorCorrection: 'M' });
  }
  return elements;
}

async function firstDraw(outDir) {
  const session = await openCanvasPage(outDir);
  try {
    const cold = await timeUntilSymbolsDrawn(session.page, 'store.getState().loadTemplate(templates[3]);');
    const warm = [];
    const count = await session.page.evaluate(() => window.canvasHarness.templates.length);
    for (let i = 0; i < count; i += 1) {
      warm.push(await timeUntilSymbolsDrawn(session.page, `store.getState().loadTemplate(templates[${i}]);`));
    }
    console.log(`first draw, cold (libraries loaded on first use): ${ms(cold)}`);
    console.log(`first draw, each catalog template: mean ${ms(warm.reduce((a, b) => a + b) / warm.length)}, worst ${ms(Math.max(...warm))}`);
  } finally {
    await session.close();
  }
}

async function dragFrames(outDir) {
  const session = await openCanvasPage(outDir, { width: 1200, height: 900 });
  const { page } = session;
  try {
    await loadLabel(page, { size: { name: '4x6', width: 101.6, height: 152.4 }, elements: manyElements(200) });
    await timeUntilSymbolsDrawn(page, '');
    await page.evaluate(() => {
      const layer = window.canvasHarness.Konva.stages[0].getLayers()[0];
      const probe = { draws: [], frames: [], start: 0, running: true };
      layer.on('beforeDraw', () => (probe.start = performance.now()));
      layer.on('draw', () => probe.draws.push(performance.now() - probe.start));
      let last = performance.now();
      const frame = (now) => {
        probe.frames.push(now - last);
        last = now;
        if (probe.running) requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
      window.dragProbe = probe;
    });
    const box = await nodeBox(page, 'e9');
    await page.mouse.move(box.x + box.width / 2, box.y + 1);
    await page.mouse.down();
    for (let i = 1; i <= DRAG_MOVES; i += 1) {
      await page.mouse.move(box.x + box.width / 2 - i * 2, box.y + 1 + i * 3);
    }
    await page.mouse.up();
    const { draws, frames } = await page.evaluate(() => {
      window.dragProbe.running = false;
      return { draws: window.dragProbe.draws, frames: window.dragProbe.frames.slice(1) };
    });
    const mean = (list) => list.reduce((a, b) => a + b, 0) / Math.max(1, list.length);
    console.log(`drag over 200 elements, layer draw: mean ${ms(mean(draws))}, worst ${ms(Math.max(...draws))} (${draws.length} draws)`);
    console.log(`drag over 200 elements, frame interval: mean ${ms(mean(frames))}, worst ${ms(Math.max(...frames))}`);
  } finally {
    await session.close();
  }
}

async function zoomRedraw(outDir) {
  const session = await openCanvasPage(outDir, { width: 1400, height: 1000 });
  const { page } = session;
  try {
    const barcodes = Array.from({ length: 20 }, (_, i) => ({
      id: `b${i}`, type: 'barcode', x: 4 + (i % 2) * 48, y: 4 + Math.floor(i / 2) * 14, rotation: 0,
      content: `ZUMELI-${1000 + i}`, barcodeType: 'CODE128', width: 44, height: 12, showText: true,
    }));
    await loadLabel(page, { size: { name: 'Sheet', width: 100, height: 150 }, elements: barcodes });
    await timeUntilSymbolsDrawn(page, '');
    const times = [];
    for (const zoom of [2, 1, 0.5, 1.5, 2.5, 1]) {
      times.push(await timeUntilSymbolsDrawn(page, `store.getState().setZoom(${zoom});`));
    }
    console.log(`zoom redraw with 20 barcodes: mean ${ms(times.reduce((a, b) => a + b) / times.length)}, worst ${ms(Math.max(...times))}`);
  } finally {
    await session.close();
  }
}

const outDir = await buildCanvasPage();
try {
  await firstDraw(outDir);
  await dragFrames(outDir);
  await zoomRedraw(outDir);
} finally {
  await rm(outDir, { recursive: true, force: true });
}
