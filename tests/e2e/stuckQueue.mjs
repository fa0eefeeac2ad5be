// A CUPS queue whose jobs are stuck, and the connect-printer dialog's steps on
// it: choosing the queue, then flushing its jobs.
import assert from 'node:assert/strict';
import { addRawQueue } from './app.mjs';
import { closedPort } from './printing.mjs';

/** A raw queue, disabled, on a loopback port nothing listens on, holding one job per title. */
export async function addStuckQueue(name, titles) {
  const queue = addRawQueue(name, await closedPort());
  queue.holdJobs(titles);
  return queue;
}

/** In the open connect dialog: the queue's card counts `count` stuck jobs; choosing it shows the warning. */
export async function chooseStuckQueue(app, queueName, count) {
  const cardSelector = `[role=dialog] [data-device-id="spooler-${queueName}"]`;
  // The card may show before a scan has counted the queue's jobs.
  await app.waitUntil(
    "return (document.querySelector(arguments[0])?.innerText ?? '').includes(arguments[1]);",
    [cardSelector, `${count} stuck job(s)`],
    { what: `the queue in the dialog with ${count} stuck job(s)` },
  );
  await app.clickElement((await app.findAll(cardSelector))[0]);
  await app.waitForText(`⚠️ Stuck Print Queue (${count} jobs blocking printer)`);
}

/** Flushes the chosen queue's stuck jobs from the dialog; none wait afterwards. */
export async function flushStuckJobs(app, queue) {
  await app.clickText('Flush All Stuck Jobs');
  await app.waitForText('Ready to Print', { attempts: 100 });
  assert.equal(queue.waitingJobs().trim(), '');
}
