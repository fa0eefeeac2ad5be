// Figures for the designer screen in headless Chromium, printed, never
// asserted: typing into the inspector's "Barcode Value" field of a barcode on
// a label of 50 elements, the time from each key to the canvas showing the
// barcode's new symbol (target under 50 ms a key).
import { fileURLToPath } from 'node:url';
import { it } from 'vitest';
import type { LabelElement } from '../model/labelTypes';
import type { designerPage } from '../tests/designer/page/main';
import { HANG_GUARD_MS } from './hangGuard';
import { mixedElement } from './mixedElements';
import { productionTestPage } from './productionPage';

type PageWindow = Window & {
  designerPage: typeof designerPage;
  keyTimes: number[];
  imageBefore: unknown;
};

const PAGE_DIR = fileURLToPath(new URL('../tests/designer/page/', import.meta.url));
const KEYS = 30;
const ELEMENTS = 50;

const openPage = productionTestPage(PAGE_DIR);

/** 50 elements over a 100 × 75 mm label, one in five a barcode; the typed-into barcode last. */
function busyLabel(): LabelElement[] {
  return Array.from({ length: ELEMENTS }, (_, i): LabelElement => {
    const base = { id: `e${i}`, x: 2 + (i % 5) * 19, y: 2 + Math.floor(i / 5) * 7, rotation: 0 };
    if (i === ELEMENTS - 1) {
      return {
        ...base,
        id: 'typed',
        type: 'barcode',
        content: 'A',
        barcodeType: 'CODE128',
        width: 48,
        height: 12,
        showText: true,
      };
    }
    return mixedElement(i, base, 17);
  });
}

const ms = (v: number) => `${v.toFixed(1)} ms`;

it('typing into a barcode value on a label of 50 elements', async () => {
  const { page, close } = await openPage({ width: 1200, height: 800 });
  try {
    await page.evaluate((elements) => {
      const w = window as unknown as PageWindow;
      const { designerStore } = w.designerPage;
      designerStore.getState().loadTemplate({ size: { name: 'Bench', width: 100, height: 75 }, elements });
      designerStore.getState().setSelectedElement('typed');
      w.keyTimes = [];
      window.addEventListener('keydown', (event) => w.keyTimes.push(event.timeStamp), true);
    }, busyLabel());
    const field = page.getByLabel('Barcode Value');
    await field.click();
    await page.keyboard.press('End');

    const times: number[] = [];
    for (let i = 0; i < KEYS; i += 1) {
      await page.evaluate(() => {
        const w = window as unknown as PageWindow;
        const node = w.designerPage.Konva.stages[0].findOne('#typed') as unknown as { image(): unknown } | undefined;
        w.imageBefore = node?.image();
      });
      await page.keyboard.press(String(i % 10));
      times.push(
        await page.evaluate(
          (guard) =>
            new Promise<number>((resolve, reject) => {
              const w = window as unknown as PageWindow;
              const start = w.keyTimes.at(-1)!;
              // Looked for between tasks; on screen with the next frame drawn.
              const check = () => {
                const node = w.designerPage.Konva.stages[0].findOne('#typed') as unknown as
                  { image(): unknown } | undefined;
                if (node && node.image() !== w.imageBefore)
                  requestAnimationFrame(() => resolve(performance.now() - start));
                else if (performance.now() - start > guard)
                  reject(new Error(`the new symbol still not shown after ${guard / 60_000} min`));
                else setTimeout(check, 0);
              };
              check();
            }),
          HANG_GUARD_MS,
        ),
      );
    }
    const sorted = [...times].sort((a, b) => a - b);
    const mean = times.reduce((a, b) => a + b, 0) / times.length;
    console.log(
      `key to new barcode on canvas (${ELEMENTS} elements, ${KEYS} keys): mean ${ms(mean)}, ` +
        `median ${ms(sorted[sorted.length >> 1])}, worst ${ms(sorted.at(-1)!)} (target < 50 ms)`,
    );
  } finally {
    await close();
  }
});
