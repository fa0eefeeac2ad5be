// Lists read from outside the page may hold two records with one id; the
// stores find, replace and delete their records by id, so only the first is
// kept, as a reader reading the list in order meets it.

/** The records in order, without any whose `id` an earlier record holds. */
export function keepFirstOfEachId<T extends { id: string }>(records: readonly T[]): T[] {
  const seen = new Set<string>();
  return records.filter((record) => {
    if (seen.has(record.id)) return false;
    seen.add(record.id);
    return true;
  });
}
