// @vitest-environment node
// The designer screen in a real browser: its three columns at the window
// sizes the application allows, and screenshots with each dialog open
// (written to $DESIGNER_SHOTS_DIR when it is set).
import { mkdir, rm } from 'node:fs/promises';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { buildTestPage, openTestPage, settled } from '../support/chromiumPage';

type PageWindow = { designerPage: typeof import('./page/main').designerPage };

const PAGE_DIR = fileURLToPath(new URL('./page/', import.meta.url));
const SHOTS_DIR = process.env.DESIGNER_SHOTS_DIR;
let outDir: string;

// Each limit is twice what the slowest step here took with every core busy.
beforeAll(async () => {
  outDir = await buildTestPage(PAGE_DIR);
  if (SHOTS_DIR) await mkdir(SHOTS_DIR, { recursive: true });
}, 120_000);

afterAll(async () => {
  if (outDir) await rm(outDir, { recursive: true, force: true });
});

async function shoot(page: Page, name: string) {
  if (!SHOTS_DIR) return;
  await settled(page);
  await page.screenshot({ path: join(SHOTS_DIR, `chromium-${name}.png`) });
}

/** Loads the first catalog template and selects its first element. */
async function loadTemplate(page: Page) {
  await page.evaluate(() => {
    const { designerStore, templates } = (window as unknown as PageWindow).designerPage;
    designerStore.getState().loadTemplate(templates[0]);
    designerStore.getState().setSelectedElement(designerStore.getState().elements[0].id);
  });
  await page.getByText('Text Settings').waitFor({ timeout: 15_000 });
}

describe.each([
  [1200, 800, [240, 260]],
  [960, 640, [210, 230]],
])('at %i × %i', (width, height, [left, right]) => {
  it('fills the window with three columns and scrolls nothing outside them', async () => {
    const { page, errors, close } = await openTestPage(outDir, { width, height });
    try {
      await loadTemplate(page);
      const columns = await page.evaluate(() =>
        [...document.querySelector('#root > div')!.children]
          .slice(0, 3)
          .map((column) => column.getBoundingClientRect().width),
      );
      expect(columns).toEqual([left, width - left - right, right]);
      const overflow = await page.evaluate(() => ({
        x: document.documentElement.scrollWidth - window.innerWidth,
        y: document.documentElement.scrollHeight - window.innerHeight,
      }));
      expect(overflow).toEqual({ x: 0, y: 0 });
      await shoot(page, `designer-${width}x${height}`);

      await page.getByRole('tab', { name: /Layers/ }).click();
      await shoot(page, `designer-layers-${width}x${height}`);

      await page.getByRole('button', { name: 'Save', exact: true }).click();
      await page.getByRole('dialog', { name: 'Save Label to Library' }).waitFor({ timeout: 15_000 });
      await shoot(page, `designer-save-${width}x${height}`);
      await page.keyboard.press('Escape');

      await page.getByRole('button', { name: 'Print Preview' }).click();
      await page.getByRole('dialog', { name: 'Print Label' }).waitFor({ timeout: 15_000 });
      await shoot(page, `designer-print-${width}x${height}`);
      await page.keyboard.press('Escape');

      await page.getByRole('button', { name: 'Connect', exact: true }).click();
      await page.getByRole('dialog', { name: 'Connect Thermal Printer' }).waitFor({ timeout: 15_000 });
      await shoot(page, `designer-connect-${width}x${height}`);
      expect(errors).toEqual([]);
    } finally {
      await close();
    }
  }, 120_000);
});

it('shows the typed text in a number field while typing and the stored value once the field is left', async () => {
  const { page, errors, close } = await openTestPage(outDir);
  try {
    await loadTemplate(page);
    const x = page.getByLabel('X (mm)');
    await x.fill('');
    await x.pressSequentially('13');
    expect(await x.inputValue()).toBe('13');
    await page.keyboard.press('Tab');
    expect(await x.inputValue()).toBe('14.0');
    expect(
      await page.evaluate(() => (window as unknown as PageWindow).designerPage.designerStore.getState().elements[0].x),
    ).toBe(14);
    await page.evaluate(() => (window as unknown as PageWindow).designerPage.designerStore.getState().undo());
    // The store's change is drawn after the script returns.
    await expect.poll(() => x.inputValue(), { timeout: 10_000 }).toBe('2.0');
    expect(errors).toEqual([]);
  } finally {
    await close();
  }
}, 120_000);
