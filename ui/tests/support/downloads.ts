import { vi } from 'vitest';
import { DOWNLOAD_EVENT } from '../../widgets/downloadJsonFile';

export interface CaughtDownload {
  name: string;
  blob: Blob;
  /** the link was in the document when it was clicked */
  linkWasConnected: boolean;
}

/**
 * Catches each download started through a temporary link to an object URL: its
 * file name and its contents. With a stand-in host installed, it then answers
 * as the desktop host does once the file is whole, naming the file it wrote
 * `writtenAs` the offered name (the offered name itself unless told).
 */
export function catchDownloads({ writtenAs = (offered: string) => offered } = {}) {
  const blobs = new Map<string, Blob>();
  const downloads: CaughtDownload[] = [];
  let next = 0;
  vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => {
    const url = `blob:test/${(next += 1)}`;
    blobs.set(url, blob as Blob);
    return url;
  });
  const revoke = vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => {});
  vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
    downloads.push({
      name: this.download,
      blob: blobs.get(this.getAttribute('href')!)!,
      linkWasConnected: this.isConnected,
    });
    if (!window.__ZUMELI__) return;
    const detail = {
      address: this.getAttribute('href'),
      fileName: writtenAs(this.download),
      folder: '/home/u/Downloads',
      saved: true,
    };
    setTimeout(() => window.dispatchEvent(new CustomEvent(DOWNLOAD_EVENT, { detail })));
  });
  return { downloads, revoke };
}
