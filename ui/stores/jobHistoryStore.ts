import { create } from 'zustand';
import { readPrintJob } from './readPrintJob';
import { readStoredListOr, writeStoredJson } from './storage';
import type { PrintJobRecord } from './printJobRecord';

export const JOB_HISTORY_KEY = 'zumeli_print_job_history';
export const MAX_HISTORY_JOBS = 100;

/** A record as the printer store hands it over; `addJob` fills in what is missing. */
export type NewPrintJob = Omit<PrintJobRecord, 'id' | 'timestamp'> & { id?: string; timestamp?: string };

export interface JobHistoryStore {
  jobs: PrintJobRecord[];
  addJob: (job: NewPrintJob) => void;
  deleteJob: (id: string) => void;
  clearHistory: () => void;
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
    const keep = (jobs: PrintJobRecord[]) => {
      writeStoredJson(JOB_HISTORY_KEY, jobs);
      set({ jobs });
    };
    return {
      jobs: readStoredListOr(JOB_HISTORY_KEY, readPrintJob, makeSeedJobs(Date.now())),
      addJob: (job) => {
        const record: PrintJobRecord = {
          ...job,
          id: job.id || crypto.randomUUID(),
          timestamp: job.timestamp || new Date().toISOString(),
        };
        keep([record, ...get().jobs].slice(0, MAX_HISTORY_JOBS));
      },
      deleteJob: (id) => keep(get().jobs.filter((job) => job.id !== id)),
      clearHistory: () => keep([]),
    };
  });
}

/** The page's print history, loaded when the page starts. */
export const useJobHistoryStore = createJobHistoryStore();
