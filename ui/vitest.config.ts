import { defineConfig, mergeConfig } from 'vitest/config';
import viteConfig from './vite.config.ts';

export default mergeConfig(
  viteConfig,
  defineConfig({
    test: {
      environment: 'jsdom',
      include: ['tests/**/*.test.{ts,tsx}'],
      // A test's limit and its waits' (tests/support/waitLimits.ts) leave room
      // for a loaded machine (with every core busy the slowest took 38 s); a
      // passing test ends as soon as it is done.
      testTimeout: 90_000,
      hookTimeout: 120_000,
      setupFiles: ['tests/support/waitLimits.ts'],
      restoreMocks: true,
      unstubGlobals: true,
      // Style modules are compiled, so a class a component names but its
      // sheet lacks comes out undefined instead of a made-up name.
      css: { include: [/\.module\.css$/] },
    },
  }),
);
