// Start page of the full-application test build: the product's own mount,
// plus the page's stores, catalog and router handed to WebDriver scripts.
// Only the test application embeds it; the product's page exposes nothing.
import '../../shell/main';
import { LABEL_SIZE_PRESETS } from '../../model/labelSizePresets';
import { LABEL_TEMPLATES } from '../../model/labelTemplates';
import { router } from '../../shell/router';
import { openLabelInDesigner, useDesignerStore } from '../../stores/designerStore';
import { useJobHistoryStore } from '../../stores/jobHistoryStore';
import { usePrinterStore } from '../../stores/printerStore';
import { useSavedLabelsStore } from '../../stores/savedLabelsStore';
import { useSettingsStore } from '../../stores/settingsStore';

// Scans the screens start by themselves (the dashboard and the printers screen
// on opening), counted from before the first one, so a script can wait until
// none runs any more. The product mounts first, but its effects run later.
const scans = { started: 0, ended: 0 };
const scanDevices = usePrinterStore.getState().scanDevices;
usePrinterStore.setState({
  scanDevices: async () => {
    scans.started += 1;
    try {
      return await scanDevices();
    } finally {
      scans.ended += 1;
    }
  },
});

const harness = {
  scans,
  printerStore: usePrinterStore,
  settingsStore: useSettingsStore,
  jobHistoryStore: useJobHistoryStore,
  savedLabelsStore: useSavedLabelsStore,
  designerStore: useDesignerStore,
  openLabelInDesigner,
  templates: LABEL_TEMPLATES,
  sizePresets: LABEL_SIZE_PRESETS,
  router,
};

// Typed loosely here: the stores-only test page declares the same global with its own shape.
(window as unknown as { zumeliHarness: typeof harness }).zumeliHarness = harness;
