/** "1 element could not be read and was left out", or the plural for any other count of `noun`s. */
export function leftOutNote(count: number, noun: string): string {
  return count === 1
    ? `1 ${noun} could not be read and was left out`
    : `${count} ${noun}s could not be read and were left out`;
}
