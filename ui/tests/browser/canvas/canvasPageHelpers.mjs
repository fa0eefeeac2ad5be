// Steps the canvas browser tests and the benchmark share, run in the page.
import { execFile } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

/** Replaces the store's label; options may turn snapping off and set the zoom. */
export async function loadLabel(page, label, { snap = true, zoom = 1, selectedId = null } = {}) {
  await page.evaluate(
    ({ label, snap, zoom, selectedId }) => {
      const store = window.canvasHarness.designerStore;
      store.getState().loadTemplate(label);
      store.setState({ snapToGrid: snap, selectedElementId: selectedId });
      store.getState().setZoom(zoom);
    },
    { label, snap, zoom, selectedId },
  );
}

/**
 * Waits until every barcode and QR element shows a rendered image made for
 * its current box, or until `timeoutMs`; `except` names elements expected to
 * stay placeholders.
 */
export async function waitForSymbols(page, { except = [], timeoutMs = 10_000 } = {}) {
  await page.waitForFunction(
    (except) => {
      const { designerStore, Konva } = window.canvasHarness;
      const { elements, zoom } = designerStore.getState();
      const stage = Konva.stages[0];
      const s = 4 * zoom;
      return elements
        .filter((el) => (el.type === 'barcode' || el.type === 'qrcode') && !except.includes(el.id))
        .every((el) => {
          const node = stage.findOne((n) => n.id() === el.id);
          return node?.getClassName() === 'Image' && Math.abs(node.width() - (el.width ?? el.size) * s) < 0.01;
        });
    },
    except,
    { timeout: timeoutMs, polling: 'raf' },
  );
}

/** Where an element's node lies on the page, in page pixels. */
export async function nodeBox(page, id) {
  return page.evaluate((id) => {
    const stage = window.canvasHarness.Konva.stages[0];
    const node = stage.findOne((n) => n.id() === id);
    if (!node) return null;
    const origin = stage.container().getBoundingClientRect();
    const rect = node.getClientRect();
    return { x: origin.left + rect.x, y: origin.top + rect.y, width: rect.width, height: rect.height };
  }, id);
}

/** The symbols zbarimg reads in a region of the page, as "TYPE:data" lines. */
export async function decodeRegion(page, clip) {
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
