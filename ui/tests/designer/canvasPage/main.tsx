// Test page: the design canvas alone, with the designer store, the catalog and
// Konva handed to the browser scripts.
import Konva from 'konva';
import { createRoot } from 'react-dom/client';
import { DesignCanvas } from '../../../designer/DesignCanvas';
import { LABEL_TEMPLATES } from '../../../model/labelTemplates';
import { useDesignerStore } from '../../../stores/designerStore';

const canvasHarness = { designerStore: useDesignerStore, templates: LABEL_TEMPLATES, Konva };

declare global {
  interface Window {
    canvasHarness?: typeof canvasHarness;
  }
}

window.canvasHarness = canvasHarness;
createRoot(document.getElementById('root')!).render(<DesignCanvas />);
