/** How a download ended: the file is whole in its folder, or it is not there, and why. */
export type DownloadOutcome =
  { saved: true; fileName: string } | { saved: false; fileName: string; folder: string; cause: string };

/** The desktop host dispatches this on the window once a download's file is whole, or cannot be. */
export const DOWNLOAD_EVENT = 'zumeli-download';

interface HostDownloadDetail {
  /** the object URL the page offered */
  address: string;
  /** the name the host saved it under: the offered one without folders, numbered when taken, cut when too long */
  fileName: string;
  folder: string;
  saved: boolean;
  cause?: string;
}

/**
 * Offers JSON text as a download through a temporary link to an object URL.
 * With `hostReports` (the desktop window), the outcome waits for the host's
 * word on the file; a plain browser keeps the file to itself, so there the
 * download counts as saved once it has started.
 */
export function downloadJsonFile(fileName: string, text: string, hostReports: boolean): Promise<DownloadOutcome> {
  const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
  // Listening before the click: the host may answer before the click returns.
  const outcome: Promise<DownloadOutcome> = hostReports
    ? hostOutcome(url, fileName)
    : Promise.resolve({ saved: true, fileName });
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.remove();
  URL.revokeObjectURL(url);
  return outcome;
}

function hostOutcome(address: string, offeredName: string): Promise<DownloadOutcome> {
  return new Promise((resolve) => {
    const onOutcome = (event: Event) => {
      const detail = (event as CustomEvent<HostDownloadDetail | null>).detail;
      if (detail?.address !== address) return;
      window.removeEventListener(DOWNLOAD_EVENT, onOutcome);
      const fileName = detail.fileName || offeredName;
      resolve(
        detail.saved
          ? { saved: true, fileName }
          : { saved: false, fileName, folder: detail.folder, cause: detail.cause || 'the download stopped' },
      );
    };
    window.addEventListener(DOWNLOAD_EVENT, onOutcome);
  });
}

/** What a screen says of a download that left no file: which file, where, and why. */
export function unsavedDownloadMessage(outcome: Extract<DownloadOutcome, { saved: false }>): string {
  const where = outcome.folder ? ` in ${outcome.folder}` : '';
  return `The file "${outcome.fileName}" was not saved${where}: ${outcome.cause}`;
}

/**
 * Offers the file as downloadJsonFile does and answers the name it was saved
 * under, which need not be the one offered (the host numbers a taken name,
 * drops folders and cuts a name too long), or null when it left no file; such
 * a download is handed to `reportUnsaved` in the user's words.
 */
export async function offerJsonFile(
  fileName: string,
  text: string,
  hostReports: boolean,
  reportUnsaved: (message: string) => void,
): Promise<string | null> {
  const outcome = await downloadJsonFile(fileName, text, hostReports);
  if (outcome.saved) return outcome.fileName;
  reportUnsaved(unsavedDownloadMessage(outcome));
  return null;
}
