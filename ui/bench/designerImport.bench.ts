// Figures for the designer screen in headless Chromium, printed, never
// asserted: importing a label file through the toolbar's file field, the time
// from the file's choice to the next painted frame with the notice shown and
// every element on the canvas. Two files: 5,000 elements of every kind as the
// export writes them (target under 1 s), and the largest file an import takes
// filled with the barest elements, the most nodes a file can bring.
import { fileURLToPath } from 'node:url';
import { it } from 'vitest';
import { labelExportJson, MAX_LABEL_FILE_BYTES } from '../designer/labelExport';
import type { LabelElement } from '../model/labelTypes';
import type { designerPage } from '../tests/designer/page/main';
import { HANG_GUARD_MS } from './hangGuard';
import { mixedElement } from './mixedElements';
import { productionTestPage } from './productionPage';

type PageWindow = Window & {
  designerPage: typeof designerPage;
  chosenAt: number;
};

const PAGE_DIR = fileURLToPath(new URL('../tests/designer/page/', import.meta.url));
const ELEMENTS = 5_000;
const ROUNDS = 3;
const SIZE = { name: 'Bench', width: 100, height: 75 };

const openPage = productionTestPage(PAGE_DIR);

/** Elements of every kind over the label, one in five of each, at odd positions so snapping moves them. */
function crowdedLabel(): LabelElement[] {
  return Array.from({ length: ELEMENTS }, (_, i): LabelElement => {
    const base = { id: `e${i}`, x: 1 + (i % 9) * 11, y: 1 + (Math.floor(i / 9) % 11) * 7, rotation: 0 };
    return mixedElement(i, base, 10);
  });
}

const ms = (v: number) => `${v.toFixed(1)} ms`;
const median = (times: number[]) => ms([...times].sort((a, b) => a - b)[times.length >> 1]);

/** The element of the fewest bytes a label file can hold; the reader fills in the rest. */
const BARE_LINE = '{"type":"line","x":1,"y":1}';

/** A label file of bare lines, as many as stay within the size an import reads. */
function fullFileOfBareLines(): { text: string; count: number } {
  const frame = (elements: string) => `{"name":"Bare","size":${JSON.stringify(SIZE)},"elements":[${elements}]}`;
  const count = Math.floor((MAX_LABEL_FILE_BYTES - frame('').length + 1) / (BARE_LINE.length + 1));
  return { text: frame(Array(count).fill(BARE_LINE).join(',')), count };
}

/**
 * Imports `text` through the file field `ROUNDS` times; the times to the notice
 * with every element, and to every symbol drawn.
 */
async function timeImports(text: string, count: number): Promise<{ shown: number[]; symbolsDrawn: number[] }> {
  const { page, close } = await openPage({ width: 1200, height: 800 });
  const file = { name: 'crowded.json', mimeType: 'application/json', buffer: Buffer.from(text) };
  try {
    await page.evaluate(() => {
      const w = window as unknown as PageWindow;
      document
        .querySelector('input[type="file"]')!
        .addEventListener('change', () => (w.chosenAt = performance.now()), true);
    });
    const shown: number[] = [];
    const symbolsDrawn: number[] = [];
    for (let round = 0; round < ROUNDS; round += 1) {
      await page.evaluate(() => (window as unknown as PageWindow).designerPage.designerStore.getState().clearAll());
      await page.locator('input[type="file"]').setInputFiles(file);
      const [toNotice, toSymbols] = await page.evaluate(
        ({ count, guard }) =>
          new Promise<[number, number]>((resolve, reject) => {
            const w = window as unknown as PageWindow;
            const start = w.chosenAt;
            let noticeSeen = false;
            let noticeAt = 0;
            // Looked for between tasks; on screen with the next frame drawn. The
            // notice and the elements are committed together; symbols follow.
            const check = () => {
              const notice = document.querySelector('[role="status"]')?.textContent ?? '';
              const ids = new Set(w.designerPage.designerStore.getState().elements.map((element) => element.id));
              const withImage = w.designerPage.Konva.stages[0].find((node: { id(): string }) =>
                ids.has(node.id()),
              ).length;
              if (!noticeSeen && notice.startsWith('Imported') && ids.size === count) {
                noticeSeen = true;
                requestAnimationFrame(() => (noticeAt = performance.now() - start));
              }
              if (noticeAt && withImage === count)
                requestAnimationFrame(() => resolve([noticeAt, performance.now() - start]));
              else if (performance.now() - start > guard)
                reject(
                  new Error(
                    `the import still not finished after ${guard / 60_000} min (notice "${notice}", ${ids.size} elements, ${withImage} symbols drawn)`,
                  ),
                );
              else setTimeout(check, noticeAt ? 20 : 0);
            };
            check();
          }),
        { count, guard: HANG_GUARD_MS },
      );
      shown.push(toNotice);
      symbolsDrawn.push(toSymbols);
      // The notice of this round must be gone before the next one is looked for.
      await page.waitForSelector('[role="status"]', { state: 'detached' });
    }
    return { shown, symbolsDrawn };
  } finally {
    await close();
  }
}

it(`importing a label file of ${ELEMENTS} elements`, async () => {
  const { shown, symbolsDrawn } = await timeImports(
    labelExportJson('Crowded', SIZE, crowdedLabel(), new Date()),
    ELEMENTS,
  );
  console.log(
    `file chosen to label on canvas (${ELEMENTS} elements, ${ROUNDS} imports): median ${median(shown)}, ` +
      `worst ${ms(Math.max(...shown))} (target < 1 s); ` +
      `every barcode and QR symbol drawn: median ${median(symbolsDrawn)}`,
  );
});

it('importing the largest label file of bare lines', async () => {
  const { text, count } = fullFileOfBareLines();
  const { shown } = await timeImports(text, count);
  console.log(
    `file chosen to label on canvas (${count} bare lines, ${(text.length / 1024).toFixed(0)} kB, ${ROUNDS} imports): ` +
      `median ${median(shown)}, worst ${ms(Math.max(...shown))}`,
  );
});
