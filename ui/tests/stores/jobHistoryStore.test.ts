import { describe, expect, it } from 'vitest';
import type { NewPrintJob } from '../../stores/jobHistoryStore';
import { freshStores, LOADED_AT, startEachTestAtLoadTime } from '../support/freshStores';
import { printJob as job } from '../support/storedRecords';

const KEY = 'zumeli_print_job_history';

const newJob: NewPrintJob = {
  title: 'New',
  printerName: 'Desk',
  printerType: 'spooler',
  copies: 3,
  size: { width: 40, height: 30, name: '' },
  elementsCount: 0,
  status: 'failed',
  errorMessage: 'paper out',
};

function loadHistory() {
  return freshStores().history;
}

startEachTestAtLoadTime();

describe('loading the history', () => {
  it('shows the two demo jobs, timed from the load, and writes nothing', async () => {
    const store = loadHistory();
    const jobs = store.getState().jobs;
    expect(jobs.map((j) => [j.id, j.timestamp, j.copies, j.size.name])).toEqual([
      ['job-init-01', '2026-09-16T11:15:00.000Z', 2, '4"×6" Shipping'],
      ['job-init-02', '2026-09-16T09:00:00.000Z', 5, '58×40mm'],
    ]);
    expect(jobs.every((j) => j.document === undefined && j.errorMessage === undefined)).toBe(true);
    expect(localStorage.length).toBe(0);
  });

  it.each([
    ['a stored array', JSON.stringify([job('a'), job('b')]), ['a', 'b']],
    // the screen deletes and reprints an entry by its id
    ['entries with one id', JSON.stringify([job('a'), job('b'), { ...job('a'), title: 'Repeat' }]), ['a', 'b']],
    ['an empty array', '[]', []],
    ['broken JSON', '[{"id":', ['job-init-01', 'job-init-02']],
    ['an object', '{"jobs":[]}', ['job-init-01', 'job-init-02']],
    ['empty text', '', ['job-init-01', 'job-init-02']],
  ])('from %s', async (_case, stored, ids) => {
    localStorage.setItem(KEY, stored);
    const store = loadHistory();
    expect(store.getState().jobs.map((j) => j.id)).toEqual(ids);
    expect(localStorage.getItem(KEY)).toBe(stored);
  });
});

describe('history actions', () => {
  it('adds a job first with a new id and the current time, and writes compact JSON', async () => {
    const store = loadHistory();
    store.getState().addJob(newJob);
    const [added, ...rest] = store.getState().jobs;
    expect(added).toEqual({
      ...newJob,
      id: expect.stringMatching(/^[0-9a-f-]{36}$/),
      timestamp: LOADED_AT.toISOString(),
    });
    expect(rest.map((j) => j.id)).toEqual(['job-init-01', 'job-init-02']);
    expect(localStorage.getItem(KEY)).toBe(JSON.stringify(store.getState().jobs));
  });

  it('keeps a given id and time', async () => {
    const store = loadHistory();
    store.getState().addJob({ ...newJob, id: 'mine', timestamp: '2020-01-01T00:00:00.000Z' });
    expect(store.getState().jobs[0]).toMatchObject({ id: 'mine', timestamp: '2020-01-01T00:00:00.000Z' });
  });

  it('gives a job a new id when the history already holds its id, so a restart shows the same entries', async () => {
    const store = loadHistory();
    store.getState().addJob({ ...newJob, id: 'job-init-01' });
    const ids = store.getState().jobs.map((j) => j.id);
    expect(ids.slice(1)).toEqual(['job-init-01', 'job-init-02']);
    expect(ids[0]).toMatch(/^[0-9a-f-]{36}$/);
    expect(
      loadHistory()
        .getState()
        .jobs.map((j) => j.id),
    ).toEqual(ids);
  });

  it('drops the oldest record when the 101st job arrives', async () => {
    const stored = Array.from({ length: 100 }, (_, i) => job(`job-${i}`));
    localStorage.setItem(KEY, JSON.stringify(stored));
    const store = loadHistory();
    store.getState().addJob(newJob);
    const ids = store.getState().jobs.map((j) => j.id);
    expect(ids).toHaveLength(100);
    expect(ids[1]).toBe('job-0');
    expect(ids.at(-1)).toBe('job-98');
    expect(JSON.parse(localStorage.getItem(KEY)!)).toHaveLength(100);
  });

  it('deletes by id; a cleared history stays empty on the next load', async () => {
    localStorage.setItem(KEY, JSON.stringify([job('a'), job('b'), job('a')]));
    let store = loadHistory();
    store.getState().deleteJob('a');
    expect(store.getState().jobs.map((j) => j.id)).toEqual(['b']);
    store.getState().clearHistory();
    expect(localStorage.getItem(KEY)).toBe('[]');
    store = loadHistory();
    expect(store.getState().jobs).toEqual([]);
  });
});
