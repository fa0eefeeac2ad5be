import { useNavigate } from '@tanstack/react-router';
import type { LabelSize, LabelTemplate } from '../model/labelTypes';
import { useDesignerStore } from '../stores/designerStore';

/** Loads the designer first, then moves there; the designer's current label is replaced without asking. */
export function useOpenInDesigner() {
  const navigate = useNavigate();
  return {
    openTemplate(template: LabelTemplate) {
      useDesignerStore.getState().loadTemplate(template);
      void navigate({ to: '/designer' });
    },
    startBlankLabel(size: LabelSize) {
      const designer = useDesignerStore.getState();
      designer.setLabelSize(size);
      designer.clearAll();
      void navigate({ to: '/designer' });
    },
  };
}
