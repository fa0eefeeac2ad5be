import { afterEach, describe, expect, it, vi } from 'vitest';
import { DOWNLOAD_EVENT, downloadJsonFile, unsavedDownloadMessage } from '../../widgets/downloadJsonFile';
import { catchDownloads } from '../support/downloads';

const hostSays = (detail: object) => window.dispatchEvent(new CustomEvent(DOWNLOAD_EVENT, { detail }));

/** Whether `promise` has settled once everything already queued has run. */
async function settled(promise: Promise<unknown>): Promise<boolean> {
  let done = false;
  void promise.then(() => (done = true));
  await new Promise((resolve) => setTimeout(resolve, 0));
  return done;
}

afterEach(() => vi.restoreAllMocks());

describe('downloadJsonFile', () => {
  it('in a plain browser counts the started download as saved', async () => {
    const { downloads } = catchDownloads();
    await expect(downloadJsonFile('a.json', '{}', false)).resolves.toEqual({ saved: true, fileName: 'a.json' });
    expect(downloads.map((d) => d.name)).toEqual(['a.json']);
  });

  it('in the desktop window waits for the word on its own file', async () => {
    catchDownloads();
    const outcome = downloadJsonFile('a.json', '{}', true);
    hostSays({ address: 'blob:test/999', fileName: 'other.json', folder: '/d', saved: true });
    expect(await settled(outcome)).toBe(false);
    hostSays({ address: 'blob:test/1', fileName: 'a (1).json', folder: '/d', saved: true });
    await expect(outcome).resolves.toEqual({ saved: true, fileName: 'a (1).json' });
  });

  it('names the file, the folder and the cause of a download that left no file', async () => {
    catchDownloads();
    const outcome = downloadJsonFile('a.json', '{}', true);
    const cause = 'No space left on device (os error 28)';
    hostSays({ address: 'blob:test/1', fileName: 'a.json', folder: '/home/u/Downloads', saved: false, cause });
    const failed = await outcome;
    expect(failed).toEqual({ saved: false, fileName: 'a.json', folder: '/home/u/Downloads', cause });
    if (failed.saved) return;
    expect(unsavedDownloadMessage(failed)).toBe(`The file "a.json" was not saved in /home/u/Downloads: ${cause}`);
  });
});
