import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

// The native build passes --outDir so the embedded files come from its own tree.
export default defineConfig({
  plugins: [react()],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
  },
});
