// Figures for the design canvas in headless Chromium, printed, never asserted:
//  - time from loading a catalog template to its last symbol drawn (target < 300 ms),
//  - frame time while dragging one element over a label of 200 elements (target < 16 ms),
//  - redraw after a zoom change with 20 barcodes (target < 500 ms).
import { rm } from 'node:fs/promises';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, it } from 'vitest';
import type { LabelElement } from '../model/labelTypes';
import { buildTestPage, openTestPage } from '../tests/support/chromiumPage';
import { CANVAS_PAGE_DIR, canvasReady, loadLabel, nodeBox } from '../tests/designer/canvasPageSteps';
import { HANG_GUARD_MS } from './hangGuard';

const DRAG_MOVES = 120;

let outDir: string;

beforeAll(async () => {
  outDir = await buildTestPage(CANVAS_PAGE_DIR);
});

afterAll(async () => {
  if (outDir) await rm(outDir, { recursive: true, force: true });
});

const ms = (v: number) => `${v.toFixed(1)} ms`;
const mean = (list: number[]) => list.reduce((a, b) => a + b, 0) / Math.max(1, list.length);
const figures = (list: number[]) => `mean ${ms(mean(list))}, worst ${ms(Math.max(...list))}`;

async function openCanvas(viewport: { width: number; height: number }) {
  const session = await openTestPage(outDir, viewport, { timeoutMs: HANG_GUARD_MS });
  await canvasReady(session.page);
  return session;
}

/**
 * Runs the store action named by `action` (with `arg`) in the page and
 * resolves with the time until every symbol shows a new image made for its box.
 */
function timeUntilSymbolsDrawn(page: Page, action: 'loadTemplate' | 'setZoom' | 'none', arg: unknown = null) {
  return page.evaluate(
    ({ action, arg, guard }) =>
      new Promise<number>((resolve, reject) => {
        const { designerStore, Konva, templates } = window.canvasHarness!;
        const stage = Konva.stages[0];
        const before = new Map(
          stage.find('Image').map((node) => [node.id(), (node as unknown as { image(): unknown }).image()]),
        );
        const start = performance.now();
        if (action === 'loadTemplate') designerStore.getState().loadTemplate(templates[arg as number]);
        if (action === 'setZoom') designerStore.getState().setZoom(arg as number);
        const check = () => {
          const { elements, zoom } = designerStore.getState();
          const done = elements.every((el) => {
            if (el.type !== 'barcode' && el.type !== 'qrcode') return true;
            const node = stage.findOne((n: { id(): string }) => n.id() === el.id);
            const side = el.type === 'barcode' ? el.width : el.size;
            return (
              node?.getClassName() === 'Image' &&
              (action === 'none' || (node as unknown as { image(): unknown }).image() !== before.get(el.id)) &&
              Math.abs(node.width() - side * 4 * zoom) < 0.01
            );
          });
          if (done) resolve(performance.now() - start);
          else if (performance.now() - start > guard)
            reject(new Error(`symbols still not drawn after ${guard / 60_000} min`));
          else requestAnimationFrame(check);
        };
        check();
      }),
    { action, arg, guard: HANG_GUARD_MS },
  );
}

function manyElements(count: number): LabelElement[] {
  return Array.from({ length: count }, (_, i): LabelElement => {
    const base = { id: `e${i}`, x: 2 + (i % 10) * 9.5, y: 2 + Math.floor(i / 10) * 7.4, rotation: 0 };
    const kind = i % 20;
    if (kind < 8)
      return {
        ...base,
        type: 'text',
        content: `Item ${i}`,
        fontSize: String((i % 5) + 1),
        bold: i % 2 === 0,
        width: 9,
        height: 4,
      };
    if (kind < 12) return { ...base, type: 'box', width: 8, height: 6, thickness: 2 };
    if (kind < 16) return { ...base, type: 'line', width: 8, thickness: 2 };
    if (kind < 19)
      return {
        ...base,
        type: 'barcode',
        content: `B${i}`,
        barcodeType: 'CODE128',
        width: 9,
        height: 6,
        showText: false,
      };
    return { ...base, type: 'qrcode', content: `Q${i}`, size: 6, errorCorrection: 'M' };
  });
}

it('first draw of catalog templates', async () => {
  const session = await openCanvas({ width: 1200, height: 800 });
  try {
    const cold = await timeUntilSymbolsDrawn(session.page, 'loadTemplate', 3);
    const count = await session.page.evaluate(() => window.canvasHarness!.templates.length);
    const warm: number[] = [];
    for (let i = 0; i < count; i += 1) warm.push(await timeUntilSymbolsDrawn(session.page, 'loadTemplate', i));
    console.log(`first draw, libraries not yet loaded: ${ms(cold)} (target < 300 ms)`);
    console.log(`first draw, each catalog template: ${figures(warm)} (target < 300 ms)`);
  } finally {
    await session.close();
  }
});

it('dragging one element over 200', async () => {
  const session = await openCanvas({ width: 1200, height: 900 });
  const { page } = session;
  try {
    await loadLabel(page, { size: { name: '4x6', width: 101.6, height: 152.4 }, elements: manyElements(200) });
    await timeUntilSymbolsDrawn(page, 'none');
    await page.evaluate(() => {
      const layer = window.canvasHarness!.Konva.stages[0].getLayers()[0];
      const probe = { draws: [] as number[], frames: [] as number[], start: 0, running: true };
      layer.on('beforeDraw', () => (probe.start = performance.now()));
      layer.on('draw', () => probe.draws.push(performance.now() - probe.start));
      let last = performance.now();
      const frame = (now: number) => {
        probe.frames.push(now - last);
        last = now;
        if (probe.running) requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
      (window as unknown as { dragProbe: typeof probe }).dragProbe = probe;
    });
    const box = (await nodeBox(page, 'e9'))!;
    await page.mouse.move(box.x + box.width / 2, box.y + 1);
    await page.mouse.down();
    for (let i = 1; i <= DRAG_MOVES; i += 1) await page.mouse.move(box.x + box.width / 2 - i * 2, box.y + 1 + i * 3);
    await page.mouse.up();
    const { draws, frames } = await page.evaluate(() => {
      const probe = (window as unknown as { dragProbe: { draws: number[]; frames: number[]; running: boolean } })
        .dragProbe;
      probe.running = false;
      return { draws: probe.draws, frames: probe.frames.slice(1) };
    });
    console.log(`drag over 200 elements, layer draw: ${figures(draws)} over ${draws.length} draws (target < 16 ms)`);
    console.log(`drag over 200 elements, frame interval: ${figures(frames)}`);
  } finally {
    await session.close();
  }
});

it('redraw after a zoom change with 20 barcodes', async () => {
  const session = await openCanvas({ width: 1400, height: 1000 });
  const { page } = session;
  try {
    const barcodes = Array.from({ length: 20 }, (_, i): LabelElement => ({
      id: `b${i}`,
      type: 'barcode',
      x: 4 + (i % 2) * 48,
      y: 4 + Math.floor(i / 2) * 14,
      rotation: 0,
      content: `ZUMELI-${1000 + i}`,
      barcodeType: 'CODE128',
      width: 44,
      height: 12,
      showText: true,
    }));
    await loadLabel(page, { size: { name: 'Sheet', width: 100, height: 150 }, elements: barcodes });
    await timeUntilSymbolsDrawn(page, 'none');
    const times: number[] = [];
    for (const zoom of [2, 1, 0.5, 1.5, 2.5, 1]) times.push(await timeUntilSymbolsDrawn(page, 'setZoom', zoom));
    console.log(`zoom redraw with 20 barcodes: ${figures(times)} (target < 500 ms)`);
  } finally {
    await session.close();
  }
});
