import type { PrintJobRecord } from '../stores/printJobRecord';

export type HistoryStatusFilter = 'all' | 'success' | 'failed';

/**
 * The entries a status filter and a search text list, in the history's order.
 * A search of blanks alone lists everything; otherwise the text is matched as
 * typed, blanks included, against the title and the printer's name.
 */
export function filterHistory(
  jobs: readonly PrintJobRecord[],
  status: HistoryStatusFilter,
  search: string,
): PrintJobRecord[] {
  const query = search.trim() === '' ? '' : search.toLowerCase();
  return jobs.filter(
    (job) =>
      (status === 'all' || job.status === status) &&
      (query === '' || job.title.toLowerCase().includes(query) || job.printerName.toLowerCase().includes(query)),
  );
}
