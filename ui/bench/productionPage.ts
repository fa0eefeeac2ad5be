// Benchmarks time the product's build of a page, not the development one.
import { rm } from 'node:fs/promises';
import { afterAll, beforeAll } from 'vitest';
import { buildTestPage, openTestPage, type OpenedPage } from '../tests/support/chromiumPage';
import { HANG_GUARD_MS } from './hangGuard';

/**
 * Builds a test page with React's production bundle: Vitest runs with
 * NODE_ENV "test", which would pick the development bundle.
 */
async function buildProductionTestPage(pageDir: string): Promise<string> {
  const nodeEnv = process.env.NODE_ENV;
  process.env.NODE_ENV = 'production';
  try {
    return await buildTestPage(pageDir);
  } finally {
    process.env.NODE_ENV = nodeEnv;
  }
}

/**
 * Builds the page in `pageDir` for production once before the file's
 * benchmarks and removes the build after them; returns what opens it. The
 * page's waits (Playwright's own included) hold until the hang guard.
 */
export function productionTestPage(
  pageDir: string,
): (viewport: { width: number; height: number }) => Promise<OpenedPage> {
  let outDir: string | undefined;
  beforeAll(async () => {
    outDir = await buildProductionTestPage(pageDir);
  });
  afterAll(async () => {
    if (outDir) await rm(outDir, { recursive: true, force: true });
  });
  return (viewport) => openTestPage(outDir!, viewport, { timeoutMs: HANG_GUARD_MS });
}
