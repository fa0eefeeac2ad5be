import { useEffect, useState } from 'react';
import { Plus, Settings2 } from 'lucide-react';
import { LABEL_SIZE_PRESETS } from '../model/labelSizePresets';
import { usePrinterStore } from '../stores/printerStore';
import { Button } from '../widgets/Button';
import { ConnectPrinterModal } from '../printing/ConnectPrinterModal';
import { BlankPresets } from './BlankPresets';
import { DashboardPrinterCard } from './DashboardPrinterCard';
import { getGreeting } from './greeting';
import { NewLabelSection } from './NewLabelSection';
import { PrinterMessages } from './PrinterMessages';
import { TemplateCatalog } from './TemplateCatalog';
import { useOpenInDesigner } from './useOpenInDesigner';
import styles from './DashboardPage.module.css';

export function DashboardPage() {
  const [connectOpen, setConnectOpen] = useState(false);
  const { openTemplate, startBlankLabel } = useOpenInDesigner();
  const openConnect = () => setConnectOpen(true);

  // One scan per visit: it also connects the best printer when none is connected yet.
  useEffect(() => {
    void usePrinterStore.getState().scanDevices();
  }, []);

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <div>
          <h1 className={styles.greeting}>{getGreeting()}</h1>
          <p className={styles.tagline}>Zumeli Print Studio • Universal thermal label &amp; receipt printing</p>
        </div>
        <div className={styles.headerActions}>
          <Button variant="secondary" size="sm" onClick={openConnect}>
            <Settings2 size={14} />
            Configure Ports
          </Button>
          <Button variant="primary" size="sm" onClick={() => startBlankLabel(LABEL_SIZE_PRESETS[0])}>
            <Plus size={14} />
            New Blank Label
          </Button>
        </div>
      </header>

      <PrinterMessages iconSize={18} className={styles.banners} bannerClassName={styles.banner} />

      <DashboardPrinterCard onOpenConnect={openConnect} />
      <NewLabelSection onOpenTemplate={openTemplate} onStartBlank={startBlankLabel} />
      <TemplateCatalog onOpenTemplate={openTemplate} />
      <BlankPresets onStartBlank={startBlankLabel} />

      {/* Kept mounted while closed: it probes the connected device when the screen opens. */}
      <ConnectPrinterModal open={connectOpen} onClose={() => setConnectOpen(false)} />
    </div>
  );
}
