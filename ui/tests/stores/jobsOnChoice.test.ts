import { describe, expect, it } from 'vitest';
import { jobsToCancelOnChoice, tellJobsOnChoice } from '../../stores/jobsOnChoice';
import type { PrinterDevice } from '../../stores/types';
import { printerDevice as device } from '../support/storedRecords';

describe('tellJobsOnChoice', () => {
  const told = (waitingBefore: number, waitingAfter: number | null) =>
    tellJobsOnChoice('Auto-connected to Shelf', { queue: 'Shelf_Q', waitingBefore, waitingAfter });

  it.each<[string, number, number | null, string]>([
    ['all of many cancelled', 3, 0, '3 waiting jobs of the queue "Shelf_Q" were cancelled.'],
    ['the one job cancelled', 1, 0, '1 waiting job of the queue "Shelf_Q" was cancelled.'],
    ['none of many cancelled', 3, 3, '3 waiting jobs of the queue "Shelf_Q" could not be cancelled and still wait.'],
    ['the one job not cancelled', 1, 1, '1 waiting job of the queue "Shelf_Q" could not be cancelled and still waits.'],
    [
      'some cancelled, one still waiting',
      3,
      1,
      '2 waiting jobs of the queue "Shelf_Q" were cancelled; 1 could not be cancelled and still waits.',
    ],
    [
      'one cancelled, many still waiting',
      3,
      2,
      '1 waiting job of the queue "Shelf_Q" was cancelled; 2 could not be cancelled and still wait.',
    ],
    // jobs that arrived since can hide cancelled ones; only jobs gone count as cancelled
    ['more waiting than before', 2, 5, '2 waiting jobs of the queue "Shelf_Q" could not be cancelled and still wait.'],
    [
      'the queue missing from the new scan',
      2,
      null,
      'A new scan did not list the queue "Shelf_Q", so whether its 2 waiting jobs were cancelled is not known.',
    ],
    [
      'the queue of one job missing from the new scan',
      1,
      null,
      'A new scan did not list the queue "Shelf_Q", so whether its 1 waiting job was cancelled is not known.',
    ],
  ])('%s', (_case, before, after, sentence) => {
    expect(told(before, after)).toBe(`Auto-connected to Shelf. ${sentence}`);
  });

  it('adds no stop after a message that has one, and nothing when no job was to be cancelled', () => {
    const jobs = { queue: 'Q', waitingBefore: 2, waitingAfter: 0 };
    expect(tellJobsOnChoice('⚡ Auto-connected to Q! Ready to print.', jobs)).toBe(
      '⚡ Auto-connected to Q! Ready to print. 2 waiting jobs of the queue "Q" were cancelled.',
    );
    expect(tellJobsOnChoice('Auto-detected Q', null)).toBe('Auto-detected Q');
  });
});

describe('jobsToCancelOnChoice', () => {
  const chosen = (members: Partial<PrinterDevice>) =>
    device('spooler-Shelf_Label', { name: 'Shelf Label', printerName: 'Shelf_Label', jobCount: 2, ...members });

  // The host cancels the jobs of a queue it takes for a label printer.
  it.each<[string, PrinterDevice, number]>([
    ['a recommended label queue', chosen({ isLikelyPrinter: true, isRecommended: true }), 2],
    ['a thermal label queue', chosen({ isLikelyPrinter: true, category: 'thermal', jobCount: 1 }), 1],
    ['no waiting jobs', chosen({ isLikelyPrinter: true, isRecommended: true, jobCount: 0 }), 0],
    ['a job count the host did not give', chosen({ isLikelyPrinter: true, isRecommended: true, jobCount: null }), 0],
    // the first of the list, taken when nothing looked like a label printer: nothing was cancelled
    ['a queue that is no label printer', chosen({ category: 'system', isRecommended: true }), 0],
    ['a serial port', chosen({ deviceType: 'serial', isLikelyPrinter: true, isRecommended: true }), 0],
  ])('%s: %i', (_case, record, count) => {
    expect(jobsToCancelOnChoice(record)).toBe(count);
  });
});
