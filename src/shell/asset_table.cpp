/*
 * Serves front-end files kept as Brotli streams in a table of path entries. find scans the entries
 * for an exact path; get and serve_asset decompress the found stream anew on every call through
 * brotli_decompress. serve_asset normalises the request path, tries four candidate paths in order,
 * rewrites HTML bodies through decode_utf8_lossy, then picks a content type by signature, else by
 * extension, and allows only kAppOrigin. The table holds spans, so the arrays behind them must
 * outlive it.
 */
#include "shell/asset_table.h"

#include <array>
#include <cstring>

#include <brotli/decode.h>

#include "platform/utf8_lossy.h"
#include "shell/app_origin.h"

namespace zumeli::shell {
namespace {

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// False when fewer than at + signature size bytes exist, so memcmp never reads past the end; at
// lets the WebP check look at offset 8.
bool starts_with_bytes(std::span<const std::uint8_t> bytes, std::string_view signature, std::size_t at = 0) {
  return bytes.size() >= at + signature.size() &&
         std::memcmp(bytes.data() + at, signature.data(), signature.size()) == 0;
}

// Only the patterns listed here are recognised; HTML, CSS, scripts and other text have none, so
// their type comes from the extension.
std::optional<std::string_view> type_from_signature(std::span<const std::uint8_t> bytes) {
  using namespace std::string_view_literals;
  if (starts_with_bytes(bytes, "\x89PNG\r\n\x1a\n"sv)) return "image/png";
  if (starts_with_bytes(bytes, "\xFF\xD8\xFF"sv)) return "image/jpeg";
  if (starts_with_bytes(bytes, "GIF87a"sv) || starts_with_bytes(bytes, "GIF89a"sv)) return "image/gif";
  if (starts_with_bytes(bytes, "RIFF"sv) && starts_with_bytes(bytes, "WEBP"sv, 8)) return "image/webp";
  // The sv suffix keeps embedded zero bytes in the length; a plain literal turned into a
  // string_view would stop at the first one.
  if (starts_with_bytes(bytes, "\x00\x00\x01\x00"sv)) return "image/vnd.microsoft.icon";
  if (starts_with_bytes(bytes, "wOF2"sv)) return "font/woff2";
  if (starts_with_bytes(bytes, "wOFF"sv)) return "font/woff";
  if (starts_with_bytes(bytes, "%PDF-"sv)) return "application/pdf";
  if (starts_with_bytes(bytes, "\0asm"sv)) return "application/wasm";
  return std::nullopt;
}

// Matched by suffix, case-sensitive, first match wins: "/app.JS" and "/photo.jpg" get
// "application/octet-stream" unless a signature matched first.
std::string_view type_from_extension(std::string_view path) {
  struct Extension {
    std::string_view suffix;
    std::string_view type;
  };
  // The size must equal the number of entries: an extra default entry would have an empty suffix,
  // which every path ends with.
  static constexpr std::array<Extension, 12> kExtensions{{
      {".html", "text/html"},
      {".css", "text/css"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/vnd.microsoft.icon"},
      {".woff2", "font/woff2"},
      {".txt", "text/plain"},
      {".wasm", "application/wasm"},
      {".map", "application/json"},
  }};
  for (const Extension& extension : kExtensions) {
    if (ends_with(path, extension.suffix)) return extension.type;
  }
  return "application/octet-stream";
}

std::string with_leading_slash(std::string_view path) {
  return path.starts_with('/') ? std::string(path) : "/" + std::string(path);
}

}  // namespace

// Linear scan with exact, case-sensitive comparison; if two entries share a path, the first is
// returned. The pointer points into the table's span.
const EmbeddedAsset* AssetTable::find(std::string_view path) const {
  for (const EmbeddedAsset& entry : entries_) {
    if (entry.path == path) return &entry;
  }
  return nullptr;
}

std::optional<std::vector<std::uint8_t>> AssetTable::get(std::string_view path) const {
  const EmbeddedAsset* entry = find(path);
  if (entry == nullptr) return std::nullopt;
  // A stream that fails to decompress also gives nothing, so callers cannot tell a corrupt asset
  // from a missing one.
  auto bytes = brotli_decompress(entry->stream);
  if (!bytes) return std::nullopt;
  return std::move(bytes).value();
}

// The page path is ignored: every page gets the same list, copied into new strings.
std::vector<std::string> AssetTable::script_hashes_for(std::string_view) const {
  return {script_hashes_.begin(), script_hashes_.end()};
}

// Decodes through a 64 KiB buffer, appending what each call produced, for as long as the decoder
// reports its output room full.
Result<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> stream) {
  BrotliDecoderState* decoder = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (decoder == nullptr) return make_error("could not start the Brotli decoder");
  std::vector<std::uint8_t> output;
  std::array<std::uint8_t, 64 * 1024> chunk{};
  std::size_t available_in = stream.size();
  const std::uint8_t* next_in = stream.data();
  // Starting in this state makes the loop run at least once.
  BrotliDecoderResult state = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  while (state == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    std::size_t available_out = chunk.size();
    std::uint8_t* next_out = chunk.data();
    state = BrotliDecoderDecompressStream(decoder, &available_in, &next_in, &available_out, &next_out, nullptr);
    // Bytes written are appended even by a call that ends in an error, before the result is
    // checked.
    output.insert(output.end(), chunk.data(), next_out);
  }
  // Freed before the check so the decoder is released on both the error and the success path.
  BrotliDecoderDestroyInstance(decoder);
  // A truncated stream ends asking for more input and fails here; so does data left over after a
  // complete stream, seen as available_in above zero.
  if (state != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0) {
    return make_error("stored stream is not valid Brotli");
  }
  return output;
}

std::string content_type_for(std::string_view path, std::span<const std::uint8_t> bytes) {
  // SVG is never sniffed, so ".svg" paths always get "image/svg+xml" from the extension.
  if (!ends_with(path, ".svg")) {
    if (auto type = type_from_signature(bytes)) return std::string(*type);
  }
  return std::string(type_from_extension(path));
}

HttpResponse serve_asset(const AssetTable& table, std::string_view request_path) {
  std::string_view trimmed = request_path;
  // Only one trailing slash is removed: "/docs//" becomes "/docs/".
  if (trimmed.ends_with('/')) trimmed.remove_suffix(1);
  std::string path = platform::percent_decode(trimmed);
  // A bare "/" trims to empty and is served as index.html.
  if (path.empty()) {
    path = "index.html";
  } else if (path.starts_with('/')) {
    // with_leading_slash puts the slash back, so "a" and "/a" look up the same entry "/a".
    path.erase(0, 1);
  }

  // Example: "/about/" becomes "about", and "/about", "/about.html", "/about/index.html" and
  // "/index.html" are tried in that order; any unknown path ends at the root index.html if it
  // exists.
  const std::string candidates[] = {with_leading_slash(path), with_leading_slash(path + ".html"),
                                    with_leading_slash(path + "/index.html"), "/index.html"};
  for (const std::string& candidate : candidates) {
    const EmbeddedAsset* entry = table.find(candidate);
    if (entry == nullptr) continue;
    auto bytes = brotli_decompress(entry->stream);
    // An unreadable stream ends the search with 500 instead of trying the next candidate.
    if (!bytes) return plain_text_response(500, "asset could not be read: " + candidate);
    HttpResponse response;
    std::vector<std::uint8_t> body = std::move(bytes).value();
    // Only ".html" candidates are rewritten; the content type below is judged on the rewritten
    // bytes.
    if (ends_with(candidate, ".html")) {
      const std::string text = platform::decode_utf8_lossy(
          std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
      body.assign(text.begin(), text.end());
    }
    response.headers.emplace_back("Content-Type", content_type_for(candidate, body));
    response.headers.emplace_back("Access-Control-Allow-Origin", std::string(kAppOrigin));
    response.body = std::move(body);
    return response;
  }
  // Reached only when no candidate, "/index.html" included, is in the table; the message names the
  // decoded path without its leading slash.
  return plain_text_response(500, "asset not found: " + path);
}

}  // namespace zumeli::shell
