// Steps in the canvas test page (tests/designer/canvasPage) that the browser
// tests and the canvas benchmark share.
import { execFile } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import type { LabelElement, LabelSize } from '../../model/labelTypes';

export const CANVAS_PAGE_DIR = fileURLToPath(new URL('./canvasPage/', import.meta.url));

export interface TestLabel {
  size: LabelSize;
  elements: LabelElement[];
}

/** Waits for the page's harness; call once after opening the page. */
export async function canvasReady(page: Page): Promise<void> {
  await page.waitForFunction(() => 'canvasHarness' in window, null, { timeout: 10_000 });
}

/** Replaces the store's label; options may turn snapping off, set the zoom and a selection. */
export async function loadLabel(
  page: Page,
  label: TestLabel,
  { snap = true, zoom = 1, selectedId = null }: { snap?: boolean; zoom?: number; selectedId?: string | null } = {},
): Promise<void> {
  await page.evaluate(
    ({ label, snap, zoom, selectedId }) => {
      const store = window.canvasHarness!.designerStore;
      store.getState().loadTemplate(label);
      store.setState({ snapToGrid: snap, selectedElementId: selectedId });
      store.getState().setZoom(zoom);
    },
    { label, snap, zoom, selectedId },
  );
}

/** Waits until every barcode and QR element shows an image made for its current box. */
export async function waitForSymbols(page: Page, timeoutMs = 10_000): Promise<void> {
  await page.waitForFunction(
    () => {
      const { designerStore, Konva } = window.canvasHarness!;
      const { elements, zoom } = designerStore.getState();
      const stage = Konva.stages[0];
      return elements.every((el) => {
        if (el.type !== 'barcode' && el.type !== 'qrcode') return true;
        const node = stage.findOne((n: { id(): string }) => n.id() === el.id);
        const side = el.type === 'barcode' ? el.width : el.size;
        return node?.getClassName() === 'Image' && Math.abs(node.width() - side * 4 * zoom) < 0.01;
      });
    },
    null,
    { timeout: timeoutMs, polling: 'raf' },
  );
}

export interface PageBox {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Where an element's node lies on the page, in page pixels; null when no node carries its id. */
export function nodeBox(page: Page, id: string): Promise<PageBox | null> {
  return page.evaluate((id) => {
    const stage = window.canvasHarness!.Konva.stages[0];
    const node = stage.findOne((n: { id(): string }) => n.id() === id);
    if (!node) return null;
    const origin = stage.container().getBoundingClientRect();
    const rect = node.getClientRect();
    return { x: origin.left + rect.x, y: origin.top + rect.y, width: rect.width, height: rect.height };
  }, id);
}

/** The symbols zbarimg reads in a region of the page, as "TYPE:data" lines. */
export async function decodeRegion(page: Page, clip: PageBox): Promise<string[]> {
  const dir = await mkdtemp(join(tmpdir(), 'canvas-scan-'));
  try {
    const file = join(dir, 'region.png');
    await page.screenshot({ path: file, clip });
    return await new Promise((resolve) => {
      execFile('zbarimg', ['-q', file], { timeout: 20_000 }, (error, stdout) =>
        resolve(error ? [] : stdout.trim().split('\n')),
      );
    });
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}
