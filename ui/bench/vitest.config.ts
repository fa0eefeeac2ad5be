import { defineConfig, mergeConfig } from 'vitest/config';
import viteConfig from '../vite.config.ts';
import { BENCHMARK_GUARD_MS, HANG_GUARD_MS } from './hangGuard.ts';

// Benchmarks print figures and assert nothing; they run apart from the tests.
// Their limits only guard against a hang (hangGuard.ts).
export default mergeConfig(
  viteConfig,
  defineConfig({
    test: {
      environment: 'node',
      include: ['bench/**/*.bench.ts'],
      testTimeout: BENCHMARK_GUARD_MS,
      hookTimeout: HANG_GUARD_MS,
    },
  }),
);
