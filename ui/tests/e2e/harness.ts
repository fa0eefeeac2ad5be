// Start page of the end-to-end build: hands the page's stores and the catalog
// to WebDriver scripts. Only the test application embeds it; the product's own
// page keeps its stores to itself.
import { LABEL_TEMPLATES } from '../../model/labelTemplates';
import { useJobHistoryStore } from '../../stores/jobHistoryStore';
import { usePrinterStore } from '../../stores/printerStore';

const harness = {
  printerStore: usePrinterStore,
  jobHistoryStore: useJobHistoryStore,
  templates: LABEL_TEMPLATES,
};

declare global {
  interface Window {
    zumeliHarness?: typeof harness;
  }
}

window.zumeliHarness = harness;
