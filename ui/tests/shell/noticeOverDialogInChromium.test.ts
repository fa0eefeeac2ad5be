// @vitest-environment node
// The page frame's lasting notice and the dialogs, in a real browser at both
// window sizes: storage that is really full refuses a write, and whether the
// notice came before a dialog opened or while it was open, the dialog's title,
// close button and buttons stay uncovered (screenshots go to $NOTICE_SHOTS_DIR
// when it is set).
import { mkdir, rm } from 'node:fs/promises';
import { join } from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { appMounted, buildAppPage, type AppWindow } from '../support/appInChromium';
import { openTestPage, settled } from '../support/chromiumPage';

const SHOTS_DIR = process.env.NOTICE_SHOTS_DIR;
const WAIT = { timeout: 15_000 };
let outDir: string;

// Each limit is twice what the slowest step here took with every core busy.
beforeAll(async () => {
  outDir = await buildAppPage();
  if (SHOTS_DIR) await mkdir(SHOTS_DIR, { recursive: true });
}, 120_000);

afterAll(async () => {
  if (outDir) await rm(outDir, { recursive: true, force: true });
});

/** Fills the page's local storage to its last character, so the next write is refused. */
async function fillStorage(page: Page) {
  await page.evaluate(() => {
    let size = 1 << 20;
    for (let i = 0; size >= 1; i += 1) {
      try {
        localStorage.setItem(`ballast-${i}`, 'x'.repeat(size));
      } catch {
        size >>= 1;
      }
    }
  });
}

/**
 * For each control, whether it lies clear of the notice and the point at its
 * middle hits the control itself (or what it holds). The box is compared too:
 * an open dialog turns off pointer events on the page behind it, notice
 * included, so hit tests pass through the notice.
 */
async function uncovered(notice: Locator, controls: Locator[]): Promise<boolean[]> {
  const covering = await notice.boundingBox(WAIT);
  return Promise.all(
    controls.map((control) =>
      control.evaluate((element, over) => {
        const box = element.getBoundingClientRect();
        const overlaps =
          over !== null &&
          box.left < over.x + over.width &&
          over.x < box.right &&
          box.top < over.y + over.height &&
          over.y < box.bottom;
        const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
        return !overlaps && hit !== null && element.contains(hit);
      }, covering),
    ),
  );
}

async function shoot(page: Page, name: string) {
  if (!SHOTS_DIR) return;
  await settled(page);
  await page.screenshot({ path: join(SHOTS_DIR, `${name}.png`) });
}

// Found by its role attribute: while a dialog is open, the page behind it is hidden from the accessibility tree.
const noticeText = (page: Page) => page.locator('[role="alert"]', { hasText: 'not saved' });

describe.each([
  [1200, 800],
  [960, 640],
])('a storage notice and a dialog at %i × %i', (width, height) => {
  it("a notice leaves the screen heading, then the Connect dialog's title and close button, uncovered", async () => {
    const { page, errors, close } = await openTestPage(outDir, { width, height });
    try {
      await appMounted(page);
      await fillStorage(page);
      await page.getByRole('link', { name: 'Settings' }).click(WAIT);
      await page.getByRole('button', { name: '80mm' }).click(WAIT);
      await noticeText(page).waitFor(WAIT);
      await settled(page);
      // The screen moves below the notice too, so its heading stays in sight.
      expect(await uncovered(noticeText(page), [page.getByRole('heading', { name: 'Settings' }).first()])).toEqual([
        true,
      ]);

      await page.getByTitle('Click to configure thermal printer connection').click(WAIT);
      const dialog = page.getByRole('dialog');
      await dialog.waitFor(WAIT);
      await settled(page);
      const controls = [
        dialog.getByRole('heading').first(),
        dialog.getByRole('button', { name: 'Close', exact: true }),
      ];
      expect(await uncovered(noticeText(page), controls)).toEqual([true, true]);
      await shoot(page, `connect-dialog-below-notice-${width}x${height}`);
      expect(errors).toEqual([]);
    } finally {
      await close();
    }
  }, 120_000);

  it('a notice shown while the Save dialog stays open moves the dialog below it', async () => {
    const { page, errors, close } = await openTestPage(outDir, { width, height });
    try {
      await appMounted(page);
      await page.evaluate(() => (window as unknown as AppWindow).zumeliHarness.router.navigate({ to: '/designer' }));
      await page.getByTitle('Save this label design to your library').click(WAIT);
      const dialog = page.getByRole('dialog');
      await dialog.getByPlaceholder('e.g. Summer Sale Price Tag').fill('Shelf Tag', WAIT);
      await fillStorage(page);
      await dialog.getByRole('button', { name: 'Save Label' }).click(WAIT);
      await noticeText(page).waitFor(WAIT);
      await settled(page);

      const controls = [
        dialog.getByRole('heading').first(),
        dialog.getByRole('button', { name: 'Close', exact: true }),
        dialog.getByRole('button', { name: 'Save Label' }),
      ];
      expect(await uncovered(noticeText(page), controls)).toEqual([true, true, true]);
      await shoot(page, `save-dialog-below-notice-${width}x${height}`);

      // Once the notice is closed, dialogs have their whole height again.
      await dialog.getByRole('button', { name: 'Cancel' }).click(WAIT);
      await dialog.waitFor({ state: 'detached', ...WAIT });
      await page.getByRole('button', { name: 'Close message' }).click(WAIT);
      await noticeText(page).waitFor({ state: 'detached', ...WAIT });
      const reserve = await page.evaluate(() =>
        document.documentElement.style.getPropertyValue('--notice-top-reserve'),
      );
      expect(reserve).toBe('');
      expect(errors).toEqual([]);
    } finally {
      await close();
    }
  }, 120_000);
});
