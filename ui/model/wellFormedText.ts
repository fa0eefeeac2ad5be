// Text held in the model is well-formed UTF-16: a lone surrogate (from a file,
// storage or a paste) cannot be written as JSON the host reads, so every print
// of a label holding one would be refused.

/** Matches a surrogate with no partner; a pair is one code point under the `u` flag and never matches. */
const LONE_SURROGATE = /\p{Surrogate}/gu;

/** `text` with each lone surrogate replaced by U+FFFD, the replacement character. */
export function wellFormedText(text: string): string {
  return text.replace(LONE_SURROGATE, '\uFFFD');
}
