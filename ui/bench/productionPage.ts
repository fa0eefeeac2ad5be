// Benchmarks time the product's build of a page, not the development one.
import { buildTestPage } from '../tests/support/chromiumPage';

/**
 * Builds a test page with React's production bundle: Vitest runs with
 * NODE_ENV "test", which would pick the development bundle.
 */
export async function buildProductionTestPage(pageDir: string): Promise<string> {
  const nodeEnv = process.env.NODE_ENV;
  process.env.NODE_ENV = 'production';
  try {
    return await buildTestPage(pageDir);
  } finally {
    process.env.NODE_ENV = nodeEnv;
  }
}
