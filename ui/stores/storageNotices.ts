import { create } from 'zustand';

/** One message about something the user asked to keep that was not kept. */
export interface StorageNotice {
  /** new for every report, so the same words reported twice show afresh */
  id: number;
  text: string;
}

export interface StorageNoticesStore {
  /** the latest report, shown until it is dismissed or replaced */
  notice: StorageNotice | null;
  report: (text: string) => void;
  dismiss: () => void;
}

export function createStorageNoticesStore() {
  let reports = 0;
  return create<StorageNoticesStore>()((set) => ({
    notice: null,
    report: (text) => {
      reports += 1;
      set({ notice: { id: reports, text } });
    },
    dismiss: () => set({ notice: null }),
  }));
}

/** The page's notices, shown by the page frame over every screen. */
export const useStorageNoticesStore = createStorageNoticesStore();
