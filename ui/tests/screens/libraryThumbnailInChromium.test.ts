// @vitest-environment node
// Long texts in the library's thumbnails, drawn by a real browser: a thumbnail
// draws only the part of a text that can reach the label, and that part looks
// exactly as the whole text would.
import { rm } from 'node:fs/promises';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { LabelElement, SavedLabel } from '../../model/labelTypes';
import { appMounted, buildAppPage, type AppWindow } from '../support/appInChromium';
import { openTestPage } from '../support/chromiumPage';

let outDir: string;

// Each limit is twice what the slowest step here took with every core busy.
beforeAll(async () => {
  outDir = await buildAppPage();
}, 120_000);

afterAll(async () => {
  if (outDir) await rm(outDir, { recursive: true, force: true });
});

const repeated = (unit: string, length: number) => unit.repeat(Math.ceil(length / unit.length)).slice(0, length);

/** Texts of a few thousand characters, each at [x, font, bold]; the narrow and roomless ones are the hard cases. */
const LONG_TEXTS: readonly [what: string, content: string, x: number, fontSize: string, bold: boolean][] = [
  ['words', repeated('Keep refrigerated below 5 °C. ', 3000), 1, '1', false],
  ['the narrowest glyphs', repeated("i'l.|", 3000), 1, '1', false],
  ['letters with combining accents', repeated('e\u0301a\u0308', 3000), 1, '2', false],
  ['hair and thin spaces', repeated('x\u200a\u2009', 3000), 1, '1', true],
  ['runs of blanks and line breaks', repeated('a' + ' '.repeat(900) + 'b\n\n\nc\t \n d', 30_000), 1, '1', false],
  ['only line breaks between letters', repeated('w\n\n', 3000), 1, '3', false],
  ['emoji', repeated('😀👍🏽', 3000), 1, '1', false],
  ['Chinese', repeated('保持冷藏', 3000), 1, '2', true],
  ['a text that starts left of the label', repeated('Lot 2026-14 ', 3000), -25, '1', false],
];

/** A small label, so its thumbnail (180 × 90 px at most) draws each millimetre 9 pixels wide. */
function labelOf(index: number, content: string, x: number, fontSize: string, bold: boolean): SavedLabel {
  const element: LabelElement = {
    id: `text-${index}`,
    type: 'text',
    x,
    y: 3,
    rotation: 0,
    content,
    fontSize,
    bold,
    width: 18,
    height: 4,
  };
  return {
    id: `long-${index}`,
    name: `Long text ${index}`,
    category: 'food',
    description: '',
    updatedAt: '2026-12-01T08:00:00.000Z',
    size: { name: '20×10mm', width: 20, height: 10 },
    elements: [element],
  };
}

describe('library thumbnails of long texts in Chromium', () => {
  it('draw a short part of each text that looks exactly like the whole text', async () => {
    const { page, errors, close } = await openTestPage(outDir, { width: 1200, height: 800 });
    try {
      await appMounted(page);
      const labels = LONG_TEXTS.map(([, content, x, fontSize, bold], i) => labelOf(i, content, x, fontSize, bold));
      await page.evaluate(async (savedLabels) => {
        const { zumeliHarness } = window as unknown as AppWindow;
        zumeliHarness.savedLabelsStore.setState({ savedLabels });
        await zumeliHarness.router.navigate({ to: '/templates' });
      }, labels);
      for (const [i, [what, content]] of LONG_TEXTS.entries()) {
        const thumbnail = page.getByRole('article', { name: `Long text ${i}` }).getByRole('img');
        const drawn = await thumbnail
          .locator('text')
          .evaluate((text) => text.textContent ?? '', null, { timeout: 15_000 });
        expect(drawn.length, what).toBeLessThan(300);
        const shown = await thumbnail.screenshot({ timeout: 15_000 });
        await thumbnail.locator('text').evaluate((text, whole) => {
          text.textContent = whole;
        }, content);
        const whole = await thumbnail.screenshot({ timeout: 15_000 });
        expect(shown.equals(whole), `${what}: the thumbnail differs from the whole text's drawing`).toBe(true);
      }
      expect(errors).toEqual([]);
    } finally {
      await close();
    }
  }, 120_000);
});
