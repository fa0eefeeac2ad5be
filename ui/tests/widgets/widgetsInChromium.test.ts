// @vitest-environment node
import { rm } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { buildTestPage, openTestPage } from '../support/chromiumPage';

const PAGE_DIR = fileURLToPath(new URL('./page/', import.meta.url));
let outDir: string;

// Each limit is twice what the slowest step here took with every core busy.
beforeAll(async () => {
  outDir = await buildTestPage(PAGE_DIR);
}, 120_000);

afterAll(async () => {
  if (outDir) await rm(outDir, { recursive: true, force: true });
});

async function frameWidths(windowWidth: number, limits: (string | number | undefined)[]) {
  const opened = await openTestPage(outDir, { width: windowWidth, height: 800 });
  try {
    const widths: number[] = [];
    for (const limit of limits) {
      await opened.page.evaluate((value) => window.showWidgets!(value), limit);
      const frame = opened.page.getByRole('dialog');
      await frame.waitFor({ timeout: 15_000 });
      widths.push(Math.round((await frame.boundingBox({ timeout: 15_000 }))!.width));
    }
    expect(opened.errors).toEqual([]);
    return widths;
  } finally {
    await opened.close();
  }
}

describe('shared widgets in Chromium', () => {
  it('sizes the dialog frame to its limit on a wide window and to 94 % of a narrow one', async () => {
    expect(await frameWidths(1200, [undefined, 460, '680px', '780px'])).toEqual([560, 460, 680, 780]);
    expect(await frameWidths(400, [460, '680px'])).toEqual([376, 376]);
  }, 120_000);

  it('shows Work Sans from the page itself, asks no other origin, and dims a disabled button', async () => {
    const opened = await openTestPage(outDir);
    try {
      const { page } = opened;
      const loaded = await page.evaluate(async () => {
        const faces = await Promise.all(
          [300, 400, 500, 600, 700].map((weight) => document.fonts.load(`${weight} 16px "Work Sans"`)),
        );
        return faces.map((found) => found.length);
      });
      expect(loaded).toEqual([1, 1, 1, 1, 1]);
      // The open dialog hides the page behind it from the accessibility tree.
      const disabled = page.locator('button:disabled', { hasText: 'Disabled' });
      const look = await disabled.evaluate(
        (button) => [getComputedStyle(button).opacity, getComputedStyle(button).cursor],
        null,
        {
          timeout: 15_000,
        },
      );
      expect(look).toEqual(['0.5', 'not-allowed']);
      expect(opened.refused).toEqual([]);
      expect(opened.errors).toEqual([]);
    } finally {
      await opened.close();
    }
  }, 120_000);
});
