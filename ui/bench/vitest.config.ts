import { defineConfig, mergeConfig } from 'vitest/config';
import viteConfig from '../vite.config.ts';

// Benchmarks print figures and assert nothing; they run apart from the tests.
export default mergeConfig(
  viteConfig,
  defineConfig({
    test: {
      environment: 'node',
      include: ['bench/**/*.bench.ts'],
      testTimeout: 180_000,
      hookTimeout: 60_000,
    },
  }),
);
