import type { PrinterDevice } from './types';

/** What became of the waiting jobs of the queue that auto-detection chose. */
export interface JobsOnChoice {
  queue: string;
  /** the jobs the chosen record counted, which the host set out to cancel */
  waitingBefore: number;
  /** the queue's count in the scan after the choice; null when that scan did not list the queue */
  waitingAfter: number | null;
}

/**
 * How many waiting jobs the host set out to cancel when it chose `device` by
 * auto-detection: it cancels the jobs of a chosen queue that it takes for a
 * label printer (a likely one, recommended or of the thermal category), keeps
 * quiet about whether that worked and answers the record with the count from
 * before.
 */
export function jobsToCancelOnChoice(device: PrinterDevice): number {
  const takenForLabelPrinter = device.isLikelyPrinter && (device.isRecommended || device.category === 'thermal');
  if (device.deviceType !== 'spooler' || !takenForLabelPrinter) return 0;
  return typeof device.jobCount === 'number' && device.jobCount > 0 ? device.jobCount : 0;
}

const waitingJobs = (count: number) => (count === 1 ? '1 waiting job' : `${count} waiting jobs`);
const wasOrWere = (count: number) => (count === 1 ? 'was' : 'were');
const waitOrWaits = (count: number) => (count === 1 ? 'waits' : 'wait');

/**
 * What became of the jobs: those the later scan shows gone count as cancelled,
 * the rest as still waiting. Jobs that arrived meanwhile can hide cancelled
 * ones, never add to them.
 */
function jobsSentence({ queue, waitingBefore, waitingAfter }: JobsOnChoice): string {
  const jobsOfQueue = (count: number) => `${waitingJobs(count)} of the queue "${queue}"`;
  if (waitingAfter === null) {
    return `A new scan did not list the queue "${queue}", so whether its ${waitingJobs(waitingBefore)} ${wasOrWere(waitingBefore)} cancelled is not known.`;
  }
  const cancelled = Math.max(waitingBefore - waitingAfter, 0);
  const stillWaiting = waitingBefore - cancelled;
  const notCancelled = `could not be cancelled and still ${waitOrWaits(stillWaiting)}`;
  if (stillWaiting === 0) return `${jobsOfQueue(cancelled)} ${wasOrWere(cancelled)} cancelled.`;
  if (cancelled === 0) return `${jobsOfQueue(stillWaiting)} ${notCancelled}.`;
  return `${jobsOfQueue(cancelled)} ${wasOrWere(cancelled)} cancelled; ${stillWaiting} ${notCancelled}.`;
}

/**
 * `message`, about an auto-detection, followed by what became of the chosen
 * queue's waiting jobs when the host set out to cancel any. Those jobs may
 * have come from another program or another user, so cancelling them is never
 * silent, and jobs that stay are never told as cancelled.
 */
export function tellJobsOnChoice(message: string, jobs: JobsOnChoice | null): string {
  if (!jobs) return message;
  const stop = /[.!?]$/.test(message) ? '' : '.';
  return `${message}${stop} ${jobsSentence(jobs)}`;
}
