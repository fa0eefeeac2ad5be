import { useCallback, useEffect, useState } from 'react';
import { useNavigate } from '@tanstack/react-router';
import { Clock, RefreshCw, Trash } from 'lucide-react';
import { unencodableSymbol } from '../designer/printableSymbols';
import { errorText } from '../stores/bridge';
import { openLabelInDesigner, useDesignerStore } from '../stores/designerStore';
import { useJobHistoryStore } from '../stores/jobHistoryStore';
import type { PrintJobRecord } from '../stores/printJobRecord';
import { usePrinterStore } from '../stores/printerStore';
import { useSettingsStore } from '../stores/settingsStore';
import { Button } from '../widgets/Button';
import { EmptyListCard } from './EmptyListCard';
import { HistoryEntryRow } from './HistoryEntryRow';
import { HistoryStats } from './HistoryStats';
import { LocalMessage } from './LocalMessage';
import { PillGroup } from './PillGroup';
import { ScreenHeader } from './ScreenHeader';
import { ScreenPage } from './ScreenPage';
import { SearchBox } from './SearchBox';
import { filterHistory, type HistoryStatusFilter } from './historyFilter';
import { useTimedMessage } from './useTimedMessage';
import styles from './HistoryPage.module.css';

export const HISTORY_MESSAGE_MS = 4000;

/** More rows than the tallest window shows at once. */
const FIRST_SCREENFUL = 12;

const deleteJob = (id: string) => useJobHistoryStore.getState().deleteJob(id);

const STATUS_TABS: readonly { id: HistoryStatusFilter; label: string }[] = [
  { id: 'all', label: 'All' },
  { id: 'success', label: 'Success' },
  { id: 'failed', label: 'Failed' },
];

export function HistoryPage() {
  const navigate = useNavigate();
  const [statusFilter, setStatusFilter] = useState<HistoryStatusFilter>('all');
  const [search, setSearch] = useState('');
  const [reprintingId, setReprintingId] = useState<string | null>(null);
  const [message, showMessage] = useTimedMessage(HISTORY_MESSAGE_MS);

  const jobs = useJobHistoryStore((state) => state.jobs);
  const connectedDevice = usePrinterStore((state) => state.connectedDevice);
  const stuck = usePrinterStore((state) => state.activeQueueJobs.length);

  useEffect(() => {
    void usePrinterStore.getState().fetchQueue();
  }, []);

  const total = jobs.length;
  const successful = jobs.filter((job) => job.status === 'success').length;
  const counts: Record<HistoryStatusFilter, number> = { all: total, success: successful, failed: total - successful };
  const listed = filterHistory(jobs, statusFilter, search);

  const clearHistory = () => {
    if (!window.confirm('Clear all print history records?')) return;
    if (useJobHistoryStore.getState().clearHistory()) showMessage('Print history cleared.');
  };

  const clearQueue = async () => {
    const printer = usePrinterStore.getState();
    await printer.clearPrinterQueue();
    await printer.fetchQueue();
  };

  const reprint = useCallback(
    async (job: PrintJobRecord) => {
      const printer = usePrinterStore.getState();
      if (!printer.connectedDevice) {
        showMessage('Please connect a thermal printer first.');
        return;
      }
      if (!job.document) return;
      setReprintingId(job.id);
      const { density, speed, autoCut } = useSettingsStore.getState();
      try {
        await printer.printDocument(job.document, { copies: job.copies, density, speed, autoCut }, unencodableSymbol);
        showMessage(`Reprinted "${job.title}" successfully!`);
      } catch (failure) {
        showMessage(`Reprint failed: ${errorText(failure)}`);
      } finally {
        setReprintingId(null);
      }
    },
    [showMessage],
  );

  const edit = useCallback(
    (job: PrintJobRecord) => {
      // Without a document (the demo entries) the designer keeps the label it holds.
      if (job.document) openLabelInDesigner(job.document.size, job.document.elements, useDesignerStore);
      void navigate({ to: '/designer' });
    },
    [navigate],
  );

  const startReprint = useCallback((job: PrintJobRecord) => void reprint(job), [reprint]);

  return (
    <ScreenPage maxWidth={1100}>
      <ScreenHeader
        title="Print History & Queue"
        subtitle="Audit log of dispatched labels, thermal print status, and system spooler monitor"
      >
        <Button variant="secondary" size="sm" onClick={() => void usePrinterStore.getState().fetchQueue()}>
          <RefreshCw size={13} />
          Refresh Queue
        </Button>
        {total > 0 && (
          <Button variant="secondary" size="sm" onClick={clearHistory}>
            <Trash size={13} />
            Clear History
          </Button>
        )}
      </ScreenHeader>

      <LocalMessage message={message} className={styles.message} />

      <HistoryStats
        total={total}
        successful={successful}
        connectedDevice={connectedDevice}
        stuck={stuck}
        onClearQueue={() => void clearQueue()}
      />

      <div className={styles.filterRow}>
        <PillGroup
          label="Filter by status"
          options={STATUS_TABS.map((tab) => ({ value: tab.id, label: `${tab.label} (${counts[tab.id]})` }))}
          value={statusFilter}
          onChange={setStatusFilter}
          size="sm"
        />
        <SearchBox value={search} onChange={setSearch} placeholder="Search history by name..." width={260} />
      </div>

      {listed.length === 0 ? (
        <EmptyListCard
          icon={<Clock size={40} />}
          title="No print jobs found"
          text="Labels dispatched to your thermal printers will appear here automatically."
          actionLabel="Create New Label"
          onAction={() => void navigate({ to: '/designer' })}
          padding="48px"
        />
      ) : (
        <ul className={styles.list} aria-label="Print history">
          {listed.map((job, index) => (
            <HistoryEntryRow
              key={job.id}
              job={job}
              paintWhenInView={index >= FIRST_SCREENFUL}
              isReprinting={reprintingId === job.id}
              onReprint={startReprint}
              onEdit={edit}
              onDelete={deleteJob}
            />
          ))}
        </ul>
      )}
    </ScreenPage>
  );
}
