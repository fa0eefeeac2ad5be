import { create } from 'zustand';
import { readPrintJobs } from './readPrintJob';
import { keepStored, readStoredListOr } from './storage';
import type { PrintJobRecord } from './printJobRecord';

export const JOB_HISTORY_KEY = 'zumeli_print_job_history';
export const MAX_HISTORY_JOBS = 100;

/** A record as the printer store hands it over; `addJob` fills in what is missing. */
export type NewPrintJob = Omit<PrintJobRecord, 'id' | 'timestamp'> & { id?: string; timestamp?: string };

export interface JobHistoryStore {
  jobs: PrintJobRecord[];
  /** Each answers true when the change was kept; otherwise the history stays as stored. */
  addJob: (job: NewPrintJob) => boolean;
  deleteJob: (id: string) => boolean;
  clearHistory: () => boolean;
}

const MINUTE_MS = 60_000;

function makeSeedJobs(loadedAt: number): PrintJobRecord[] {
  return [
    {
      id: 'job-init-01',
      title: 'Amazon FBA Carton Barcode',
      timestamp: new Date(loadedAt - 45 * MINUTE_MS).toISOString(),
      printerName: 'Thermal Label Printer (USB)',
      printerType: 'spooler',
      copies: 2,
      size: { width: 101.6, height: 152.4, name: '4"×6" Shipping' },
      elementsCount: 6,
      status: 'success',
    },
    {
      id: 'job-init-02',
      title: 'Retail Jewelry Price Tag',
      timestamp: new Date(loadedAt - 180 * MINUTE_MS).toISOString(),
      printerName: 'Bluetooth Thermal Printer',
      printerType: 'serial',
      copies: 5,
      size: { width: 58, height: 40, name: '58×40mm' },
      elementsCount: 4,
      status: 'success',
    },
  ];
}

/**
 * A history store loaded from local storage; while nothing is stored it shows
 * the demo jobs, timed from the moment the store is made.
 */
export function createJobHistoryStore() {
  return create<JobHistoryStore>()((set, get) => {
    const keep = (notKept: string, jobs: PrintJobRecord[]) =>
      keepStored(notKept, [{ key: JOB_HISTORY_KEY, value: jobs }], () => set({ jobs }));
    return {
      jobs: readStoredListOr(JOB_HISTORY_KEY, readPrintJobs, makeSeedJobs(Date.now())),
      addJob: (job) => {
        // One entry per id, as the history is read at load: the screen deletes and reprints by id.
        const idTaken = get().jobs.some((kept) => kept.id === job.id);
        const record: PrintJobRecord = {
          ...job,
          id: (!idTaken && job.id) || crypto.randomUUID(),
          timestamp: job.timestamp || new Date().toISOString(),
        };
        return keep(
          `The print of "${record.title}" was not added to the print history`,
          [record, ...get().jobs].slice(0, MAX_HISTORY_JOBS),
        );
      },
      deleteJob: (id) =>
        keep(
          'The print history entry was not deleted',
          get().jobs.filter((job) => job.id !== id),
        ),
      clearHistory: () => keep('The print history was not cleared', []),
    };
  });
}

/** The page's print history, loaded when the page starts. */
export const useJobHistoryStore = createJobHistoryStore();
