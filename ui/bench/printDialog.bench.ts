// Figures for the print dialog in headless Chromium, printed, never asserted:
// time from opening the dialog on a label of 200 elements to the next painted
// frame with every element in the preview (target < 200 ms).
import { fileURLToPath } from 'node:url';
import { it } from 'vitest';
import { productionTestPage } from './productionPage';

const PAGE_DIR = fileURLToPath(new URL('./printDialog/', import.meta.url));
const OPENINGS = 30;

const openPage = productionTestPage(PAGE_DIR);

const ms = (v: number) => `${v.toFixed(1)} ms`;

it('opening the print dialog on a label of 200 elements', async () => {
  const { page, close } = await openPage({ width: 1200, height: 800 });
  try {
    await page.waitForFunction(() => 'printDialogBench' in window);
    const first = await page.evaluate(() => window.printDialogBench.open());
    await page.evaluate(() => window.printDialogBench.close());
    const times: number[] = [];
    for (let i = 0; i < OPENINGS; i += 1) {
      times.push(await page.evaluate(() => window.printDialogBench.open()));
      await page.evaluate(() => window.printDialogBench.close());
    }
    const mean = times.reduce((a, b) => a + b, 0) / times.length;
    console.log(`print dialog on 200 elements, first opening: ${ms(first)}`);
    console.log(
      `print dialog on 200 elements, ${OPENINGS} openings: mean ${ms(mean)}, ` +
        `worst ${ms(Math.max(...times))} (target < 200 ms)`,
    );
  } finally {
    await close();
  }
});
