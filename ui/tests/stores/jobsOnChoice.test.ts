import { describe, expect, it } from 'vitest';
import { readJobsOnChoice, tellJobsOnChoice, type JobsOnChoice } from '../../stores/jobsOnChoice';

const ids = (count: number, from = 1) => Array.from({ length: count }, (_, i) => `Shelf_Q-${from + i}`);

describe('tellJobsOnChoice', () => {
  const told = (cancelled: number, stillWaiting: number, notKnown: number) =>
    tellJobsOnChoice('Auto-connected to Shelf', {
      queue: 'Shelf_Q',
      cancelled: ids(cancelled),
      stillWaiting: ids(stillWaiting, 10),
      notKnown: ids(notKnown, 20),
    });

  it.each<[string, number, number, number, string]>([
    ['all of many cancelled', 3, 0, 0, '3 waiting jobs of the queue "Shelf_Q" were cancelled.'],
    ['the one job cancelled', 1, 0, 0, '1 waiting job of the queue "Shelf_Q" was cancelled.'],
    ['none of many cancelled', 0, 3, 0, '3 waiting jobs of the queue "Shelf_Q" could not be cancelled and still wait.'],
    [
      'the one job not cancelled',
      0,
      1,
      0,
      '1 waiting job of the queue "Shelf_Q" could not be cancelled and still waits.',
    ],
    [
      'some cancelled, one still waiting',
      2,
      1,
      0,
      '2 waiting jobs of the queue "Shelf_Q" were cancelled; 1 could not be cancelled and still waits.',
    ],
    [
      'one cancelled, many still waiting',
      1,
      2,
      0,
      '1 waiting job of the queue "Shelf_Q" was cancelled; 2 could not be cancelled and still wait.',
    ],
    [
      'a queue that could not be listed afterwards',
      0,
      0,
      2,
      'Whether 2 waiting jobs of the queue "Shelf_Q" were cancelled is not known, as the queue could not be listed.',
    ],
    [
      'one job of a queue that could not be listed afterwards',
      0,
      0,
      1,
      'Whether 1 waiting job of the queue "Shelf_Q" was cancelled is not known, as the queue could not be listed.',
    ],
    [
      'every kind at once',
      1,
      1,
      2,
      '1 waiting job of the queue "Shelf_Q" was cancelled; 1 could not be cancelled and still waits; ' +
        'whether 2 were cancelled is not known, as the queue could not be listed.',
    ],
  ])('%s', (_case, cancelled, stillWaiting, notKnown, sentence) => {
    expect(told(cancelled, stillWaiting, notKnown)).toBe(`Auto-connected to Shelf. ${sentence}`);
  });

  it('adds no stop after a message that has one, and nothing when no job was to be cancelled', () => {
    const jobs: JobsOnChoice = { queue: 'Q', cancelled: ['Q-1', 'Q-2'], stillWaiting: [], notKnown: [] };
    expect(tellJobsOnChoice('⚡ Auto-connected to Q! Ready to print.', jobs)).toBe(
      '⚡ Auto-connected to Q! Ready to print. 2 waiting jobs of the queue "Q" were cancelled.',
    );
    expect(tellJobsOnChoice('Auto-detected Q', null)).toBe('Auto-detected Q');
  });
});

describe('readJobsOnChoice', () => {
  const answered = { queue: 'Q', cancelled: ['Q-1'], stillWaiting: ['Q-2'], notKnown: [] };

  it('reads the host member and leaves out members it does not declare', () => {
    expect(readJobsOnChoice({ ...answered, later: 1 })).toEqual(answered);
  });

  it.each<[string, unknown]>([
    ['null: nothing was set out to cancel', null],
    ['absent', undefined],
    ['no job in any list', { queue: 'Q', cancelled: [], stillWaiting: [], notKnown: [] }],
    ['a list missing', { queue: 'Q', cancelled: ['Q-1'], stillWaiting: [] }],
    ['a job id that is no text', { ...answered, cancelled: [1] }],
    ['no queue name', { ...answered, queue: 7 }],
    ['an array', [answered]],
  ])('tells nothing of %s', (_case, value) => {
    expect(readJobsOnChoice(value)).toBeNull();
  });
});
