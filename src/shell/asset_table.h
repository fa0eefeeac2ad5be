#pragma once

// The front-end files stored in the program as Brotli streams, keyed by URL path.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "shell/http_message.h"

namespace zumeli::shell {

struct EmbeddedAsset {
  std::string_view path;                 // begins with "/"
  std::span<const std::uint8_t> stream;  // Brotli, no header or size prefix
};

class AssetTable {
 public:
  AssetTable(std::span<const EmbeddedAsset> entries, std::span<const std::string_view> script_hashes)
      : entries_(entries), script_hashes_(script_hashes) {}

  // The file's bytes, decompressed anew on every call; nothing for an unknown path.
  std::optional<std::vector<std::uint8_t>> get(std::string_view path) const;
  std::span<const EmbeddedAsset> entries() const { return entries_; }
  // The script sources a content security policy would allow; pages have none of their own.
  std::vector<std::string> script_hashes_for(std::string_view page_path) const;

  const EmbeddedAsset* find(std::string_view path) const;

 private:
  std::span<const EmbeddedAsset> entries_;
  std::span<const std::string_view> script_hashes_;
};

Result<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> stream);

// The answer to the main window's request for `request_path` of the asset scheme:
// trailing "/" and percent-encoding dropped, then the path, path + ".html",
// path + "/index.html" and finally "index.html" are tried.
HttpResponse serve_asset(const AssetTable& table, std::string_view request_path);

// Content type from the file's signature, else from the path's extension.
std::string content_type_for(std::string_view path, std::span<const std::uint8_t> bytes);

}  // namespace zumeli::shell
