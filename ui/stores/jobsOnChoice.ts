// The one reader of what auto-detection answers of the jobs it set out to cancel, and its telling.
import { isPlainObject } from '../model/recordMembers';

/**
 * What became of the waiting jobs that the host set out to cancel on the queue
 * that auto-detection chose, by their CUPS job ids; each job is in one list.
 */
export interface JobsOnChoice {
  queue: string;
  /** gone from the queue afterwards */
  cancelled: string[];
  /** still listed afterwards */
  stillWaiting: string[];
  /** the queue could not be listed afterwards */
  notKnown: string[];
}

function jobIds(value: unknown): string[] | null {
  return Array.isArray(value) && value.every((id) => typeof id === 'string') ? value : null;
}

/**
 * The host's `jobsOnChoice` member: null when it set out to cancel no job, or
 * when the member is no such record (told as nothing rather than guessed).
 */
export function readJobsOnChoice(value: unknown): JobsOnChoice | null {
  if (!isPlainObject(value) || typeof value.queue !== 'string') return null;
  const cancelled = jobIds(value.cancelled);
  const stillWaiting = jobIds(value.stillWaiting);
  const notKnown = jobIds(value.notKnown);
  if (!cancelled || !stillWaiting || !notKnown) return null;
  if (cancelled.length + stillWaiting.length + notKnown.length === 0) return null;
  return { queue: value.queue, cancelled, stillWaiting, notKnown };
}

const waitingJobs = (count: number) => (count === 1 ? '1 waiting job' : `${count} waiting jobs`);
const wasOrWere = (count: number) => (count === 1 ? 'was' : 'were');
const waitOrWaits = (count: number) => (count === 1 ? 'waits' : 'wait');

/**
 * One clause per list that holds jobs, cancelled first; the first names the
 * jobs and their queue, the others give only their number.
 */
function jobsSentence({ queue, cancelled, stillWaiting, notKnown }: JobsOnChoice): string {
  const clauses: string[] = [];
  const jobs = (count: number) =>
    clauses.length === 0 ? `${waitingJobs(count)} of the queue "${queue}"` : String(count);
  if (cancelled.length > 0) {
    clauses.push(`${jobs(cancelled.length)} ${wasOrWere(cancelled.length)} cancelled`);
  }
  if (stillWaiting.length > 0) {
    clauses.push(`${jobs(stillWaiting.length)} could not be cancelled and still ${waitOrWaits(stillWaiting.length)}`);
  }
  if (notKnown.length > 0) {
    const count = notKnown.length;
    const whether = `whether ${jobs(count)} ${wasOrWere(count)} cancelled is not known, as the queue could not be listed`;
    clauses.push(clauses.length === 0 ? whether.charAt(0).toUpperCase() + whether.slice(1) : whether);
  }
  return `${clauses.join('; ')}.`;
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
