// The designer screen alone on a page, with the global sheet and its stores
// on window, for the benchmark and the screenshots in a real browser.
import '../../../widgets/global.css';
import Konva from 'konva';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { LABEL_TEMPLATES } from '../../../model/labelTemplates';
import { useDesignerStore } from '../../../stores/designerStore';
import { usePrinterStore } from '../../../stores/printerStore';
import { DesignerPage } from '../../../designer/DesignerPage';

export const designerPage = {
  designerStore: useDesignerStore,
  printerStore: usePrinterStore,
  templates: LABEL_TEMPLATES,
  Konva,
};
(window as unknown as { designerPage: typeof designerPage }).designerPage = designerPage;

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <DesignerPage />
  </StrictMode>,
);
