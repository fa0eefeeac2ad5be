import type { SavedLabel } from '../model/labelTypes';

/** The export file's name: the label's name in lower case, each run of white space one "-". */
export function savedLabelFileName(name: string): string {
  return `${name.toLowerCase().replace(/\s+/g, '-')}-label.json`;
}

/** What the library says of an export: the label, and the file written, which need not bear the name offered. */
export function exportedNotice(labelName: string, writtenFileName: string): string {
  return `Exported "${labelName}" as "${writtenFileName}"`;
}

/** The saved labels a search lists: by name, description or size name; blanks around the text ignored. */
export function filterSavedLabels(labels: readonly SavedLabel[], search: string): SavedLabel[] {
  const query = search.trim().toLowerCase();
  if (query === '') return [...labels];
  return labels.filter((label) =>
    [label.name, label.description ?? '', label.size.name].some((text) => text.toLowerCase().includes(query)),
  );
}
