import { defineConfig, mergeConfig } from 'vitest/config';
import viteConfig from './vite.config.ts';

export default mergeConfig(
  viteConfig,
  defineConfig({
    test: {
      environment: 'jsdom',
      include: ['tests/**/*.test.{ts,tsx}'],
      restoreMocks: true,
      unstubGlobals: true,
      // Style modules are compiled, so a class a component names but its
      // sheet lacks comes out undefined instead of a made-up name.
      css: { include: [/\.module\.css$/] },
    },
  }),
);
