import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { DiskRoom } from '../../stores/bridge';
import { keepStored } from '../../stores/storage';
import { useStorageNoticesStore } from '../../stores/storageNotices';
import { removeFakeHost } from '../support/fakeHost';
import { freshStores, refuseStorageWrites } from '../support/freshStores';

// The desktop host is asked, before anything is written, whether its disk
// takes the change: the web view writes local storage to disk only later and
// drops a write that fails there in silence.

const SETTINGS_KEY = 'zumeli_desktop_app_settings';
const STORED_SETTINGS = JSON.stringify({ density: 7, paperWidth: '58mm' });
const FOLDER = '/home/u/.local/share/com.zumeli.print.desktop/localstorage';
const NO_ROOM = 'No space left on device (os error 28)';

/** A host whose disk answers `room` (or throws `room` when it is an Error), noting each question. */
function hostWithDisk(room: DiskRoom | Error) {
  const asked: number[] = [];
  window.__ZUMELI__ = {
    invoke: () => Promise.reject('no command here'),
    storageRoom: (characters) => {
      asked.push(characters);
      if (room instanceof Error) throw room;
      return room;
    },
  };
  return asked;
}

const notice = () => useStorageNoticesStore.getState().notice?.text;

beforeEach(() => {
  localStorage.clear();
  localStorage.setItem(SETTINGS_KEY, STORED_SETTINGS);
  useStorageNoticesStore.setState({ notice: null });
});

afterEach(() => {
  removeFakeHost();
  vi.restoreAllMocks();
});

describe('a change the disk cannot take', () => {
  it.each<[string, DiskRoom | Error, string]>([
    [
      'a full disk',
      { fits: false, full: true, cause: NO_ROOM, folder: FOLDER },
      `the disk is full. Free some space on the disk that holds ${FOLDER}, then try again.`,
    ],
    [
      'a disk with less room than the change needs',
      { fits: false, full: false, cause: NO_ROOM, folder: FOLDER, needed: 2_210_001, free: 1_199_999 },
      `the change needs about 2.3 MB and the disk that holds ${FOLDER} has 1.1 MB free. Free some space on it, then try again.`,
    ],
    [
      'a disk with less room than a small change needs',
      { fits: false, full: false, cause: NO_ROOM, folder: FOLDER, needed: 70_001, free: 999 },
      `the change needs about 71 kB and the disk that holds ${FOLDER} has 999 bytes free. Free some space on it, then try again.`,
    ],
    [
      'a read-only folder',
      { fits: false, full: false, cause: 'Read-only file system (os error 30)', folder: FOLDER },
      `the folder ${FOLDER} cannot be written: Read-only file system (os error 30). Make it writable, then try again.`,
    ],
    [
      'a host that cannot be asked',
      new Error('the shell did not answer'),
      'the disk could not be checked: the shell did not answer. Try again.',
    ],
  ])('on %s is not written, not applied, and told', (_case, room, cause) => {
    hostWithDisk(room);
    const stores = freshStores();
    const setItem = vi.spyOn(Storage.prototype, 'setItem');

    expect(stores.settings.getState().updateSettings({ paperWidth: '80mm' })).toBe(false);
    expect(setItem).not.toHaveBeenCalled();
    expect(localStorage.getItem(SETTINGS_KEY)).toBe(STORED_SETTINGS);
    expect(stores.settings.getState().paperWidth).toBe('58mm');
    expect(notice()).toBe(`Your settings change was not saved: ${cause}`);
  });

  it('a removal asks as well: the storage engine overwrites the text it takes away', () => {
    const asked = hostWithDisk({ fits: false, full: true, cause: '', folder: FOLDER });
    const stores = freshStores();
    expect(stores.settings.getState().resetDefaults()).toBe(false);
    expect(localStorage.getItem(SETTINGS_KEY)).toBe(STORED_SETTINGS);
    expect(asked).toEqual([SETTINGS_KEY.length + STORED_SETTINGS.length]);
  });
});

describe('a change the disk takes', () => {
  it('asks once for every character of every entry, or of its stored text where longer, then writes them all', () => {
    const asked = hostWithDisk({ fits: true });
    const applied = vi.fn();
    const entries = [
      { key: 'zumeli_a', value: { name: 'Tag' } },
      { key: 'zumeli_b', value: [1, 2] },
      { key: 'zumeli_c' },
    ];
    // What is stored now counts where it is the longer text: freed room is overwritten too.
    localStorage.setItem('zumeli_b', '[1,2,3,4,5,6]');
    localStorage.setItem('zumeli_c', 'gone soon');
    expect(keepStored('Not kept', entries, applied)).toBe(true);
    const written =
      'zumeli_a'.length + '{"name":"Tag"}'.length + 'zumeli_b'.length + '[1,2,3,4,5,6]'.length + 'zumeli_c'.length;
    expect(asked).toEqual([written + 'gone soon'.length]);
    expect(applied).toHaveBeenCalledOnce();
    expect([localStorage.getItem('zumeli_a'), localStorage.getItem('zumeli_b')]).toEqual(['{"name":"Tag"}', '[1,2]']);
    expect(notice()).toBeUndefined();
  });

  it('is still refused when storage itself is full, with the storage advice', () => {
    hostWithDisk({ fits: true });
    const stores = freshStores();
    refuseStorageWrites();
    expect(stores.settings.getState().updateSettings({ density: 2 })).toBe(false);
    expect(notice()).toBe(
      'Your settings change was not saved: storage is full. Export a backup, then delete labels you no longer need or clear the print history.',
    );
  });

  it('without a desktop host (the web preview) nothing is asked', () => {
    removeFakeHost();
    const stores = freshStores();
    expect(stores.settings.getState().updateSettings({ paperWidth: '80mm' })).toBe(true);
    expect(JSON.parse(localStorage.getItem(SETTINGS_KEY) ?? '{}').paperWidth).toBe('80mm');
  });
});
