import { defineConfig, mergeConfig } from 'vite';
import productConfig from '../../vite.config';

// The product's configuration with this folder as the page root; the images
// still come from the product's public folder.
export default mergeConfig(productConfig, defineConfig({ publicDir: '../../public' }));
