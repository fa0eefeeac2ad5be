/*
 * Checks UTF-8 one sequence at a time, using a lead-byte table that gives each sequence's length
 * and the range its second byte may take. Whole valid sequences are copied unchanged, and each
 * maximal ill-formed prefix becomes a single U+FFFD. percent_decode turns each %XX into a byte
 * first, then passes all the bytes through the same decoder.
 */
#include "platform/utf8_lossy.h"

#include <cstddef>
#include <cstdint>

namespace zumeli::platform {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct LeadByte {
  std::size_t length;           // bytes of the whole sequence, 0 when no sequence starts here
  std::uint8_t second_minimum;  // the second byte's range excludes overlong forms,
  std::uint8_t second_maximum;  // surrogates and values above U+10FFFF
};

LeadByte classify(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string decode_utf8_lossy(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::size_t position = 0;
  while (position < bytes.size()) {
    const auto lead = static_cast<std::uint8_t>(bytes[position]);
    if (lead < 0x80) {
      text.push_back(static_cast<char>(lead));
      ++position;
      continue;
    }
    const LeadByte kind = classify(lead);
    std::size_t valid = kind.length == 0 ? 0 : 1;
    // Counts how many bytes of the sequence are valid, stopping at the first byte out of range or
    // at the end of the input. For example, E0 80 stops with valid 1, because E0 needs A0..BF
    // second, and the 80 that follows then becomes its own U+FFFD. A truncated E2 82 at the end
    // gives valid 2, which becomes one U+FFFD.
    while (valid > 0 && valid < kind.length && position + valid < bytes.size()) {
      const auto next = static_cast<std::uint8_t>(bytes[position + valid]);
      const std::uint8_t minimum = valid == 1 ? kind.second_minimum : 0x80;
      const std::uint8_t maximum = valid == 1 ? kind.second_maximum : 0xBF;
      if (next < minimum || next > maximum) break;
      ++valid;
    }
    if (kind.length != 0 && valid == kind.length) {
      text.append(bytes.substr(position, valid));
      position += valid;
    } else {
      text.append(kReplacement);
      // A byte that starts no sequence is replaced and skipped alone; otherwise the whole valid
      // prefix is skipped, so it yields one replacement.
      position += valid == 0 ? 1 : valid;
    }
  }
  return text;
}

std::string percent_decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Two bytes must follow the "%"; for "%41" the condition is 0 + 2 < 3, which gives "A". A "%4"
    // at the end stays as it is.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        bytes.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    bytes.push_back(text[i]);
  }
  return decode_utf8_lossy(bytes);
}

}  // namespace zumeli::platform
