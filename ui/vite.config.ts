import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

// The native build passes --outDir so the embedded files come from its own tree.
export default defineConfig({
  plugins: [react()],
  server: {
    // product.json, shared with the native half, lies one level above the page's root.
    fs: { allow: ['..'] },
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
  },
});
