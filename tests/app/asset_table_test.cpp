/*
 * Tests the embedded asset table and serve_asset, both against the built front-end folder and
 * against small hand-made tables of Brotli streams. The tests check that every built file is
 * stored with its exact bytes. They check that the script hashes are quoted base64 SHA-256 tokens
 * of the .js modules, and that twin images share one stream. They also check the order in which a
 * request path is looked up, including the fallback to the first page and the 500 answer.
 * Content-type sniffing, percent decoding and the embedded window icon are checked separately.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "app/embedded_assets.h"
#include "platform/utf8_lossy.h"
#include "shell/asset_table.h"

namespace zumeli {
namespace {

namespace fs = std::filesystem;
using shell::AssetTable;
using shell::find_header;
using shell::HttpResponse;
using Bytes = std::vector<std::uint8_t>;

// The front-end files that the table was made from (a fixture of the tests).
fs::path build_dist() { return ZUMELI_FIXTURE_DIST; }

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty vector, which
// then fails the comparison.
Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string sha256_source(const Bytes& bytes) {
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, bytes.data(), static_cast<gssize>(bytes.size()));
  std::array<std::uint8_t, 32> digest{};
  // length goes in as the buffer size and comes back as the digest's length.
  gsize length = digest.size();
  g_checksum_get_digest(checksum, digest.data(), &length);
  g_checksum_free(checksum);
  gchar* base64 = g_base64_encode(digest.data(), length);
  std::string hash = "'sha256-" + std::string(base64) + "'";
  g_free(base64);
  return hash;
}

AssetTable embedded_table() { return AssetTable(embedded_assets(), embedded_script_hashes()); }

std::string type_of(const HttpResponse& response) { return find_header(response.headers, "Content-Type").value_or(""); }

TEST(AssetTable, HoldsEveryFileOfTheBuildWithItsExactBytes) {
  const AssetTable table = embedded_table();
  std::set<std::string> built;
  // Table keys are '/'-rooted generic paths, so each file's path relative to the build folder gets
  // a leading slash.
  for (const auto& entry : fs::recursive_directory_iterator(build_dist())) {
    if (entry.is_regular_file()) built.insert("/" + fs::relative(entry.path(), build_dist()).generic_string());
  }
  std::set<std::string> stored;
  for (const shell::EmbeddedAsset& entry : table.entries()) stored.insert(std::string(entry.path));
  EXPECT_EQ(stored, built);
  for (const std::string& path : built) {
    const auto bytes = table.get(path);
    ASSERT_TRUE(bytes.has_value()) << path;
    // substr(1) drops the leading slash so the key joins onto the build folder as a relative path.
    EXPECT_EQ(*bytes, read_file(build_dist() / path.substr(1))) << path;
  }
  EXPECT_FALSE(table.get("/missing.js").has_value());
}

TEST(AssetTable, ScriptHashesAreTheDigestsOfTheScriptModules) {
  const AssetTable table = embedded_table();
  std::vector<std::string> expected;
  for (const shell::EmbeddedAsset& entry : table.entries()) {
    // The expected list follows the table's entry order, so script_hashes_for must return the
    // hashes in that same order.
    if (entry.path.ends_with(".js")) expected.push_back(sha256_source(*table.get(entry.path)));
  }
  ASSERT_FALSE(expected.empty());
  const std::vector<std::string> hashes = table.script_hashes_for("/index.html");
  EXPECT_EQ(hashes, expected);
  // 53 characters: 8 for the opening quote and "sha256-", 44 for the base64 of a 32-byte digest,
  // and 1 for the closing quote.
  for (const std::string& hash : hashes) EXPECT_EQ(hash.size(), 53u);
}

TEST(AssetTable, TwinImagesShareOneStream) {
  const AssetTable table = embedded_table();
  // Equal data pointers mean both paths resolve to one stored stream rather than two equal copies.
  EXPECT_EQ(table.find("/zumeli-logo-transparent.png")->stream.data(), table.find("/zumeli-logo.png")->stream.data());
  EXPECT_EQ(table.find("/zumeli-badge-squircle.png")->stream.data(), table.find("/zumeli-mark.png")->stream.data());
  EXPECT_NE(table.find("/zumeli-mark.png")->stream.data(), table.find("/zumeli-logo.png")->stream.data());
}

TEST(ServeAsset, FindsTheServedFileInLookupOrder) {
  const AssetTable table = embedded_table();
  const Bytes page = *table.get("/index.html");
  std::string style_sheet;
  for (const shell::EmbeddedAsset& entry : table.entries()) {
    // The last .css entry wins. The trailing-slash case below is added only when the build has a
    // style sheet.
    if (entry.path.ends_with(".css")) style_sheet = entry.path;
  }
  struct Case {
    std::string request;
    std::string served;
    std::string type;
  };
  // Routes with no file of their own fall back to /index.html. %2D is decoded to '-' before
  // lookup. The transparent logo answers with the plain logo's bytes because the two share one
  // stream.
  std::vector<Case> cases = {
      {"/", "/index.html", "text/html"},
      {"", "/index.html", "text/html"},
      {"/index", "/index.html", "text/html"},
      {"/designer", "/index.html", "text/html"},
      {"/templates", "/index.html", "text/html"},
      {"/history", "/index.html", "text/html"},
      {"/printers", "/index.html", "text/html"},
      {"/settings/", "/index.html", "text/html"},
      {"/zumeli%2Dmark.png", "/zumeli-mark.png", "image/png"},
      {"/zumeli-logo-transparent.png", "/zumeli-logo.png", "image/png"},
  };
  if (!style_sheet.empty()) cases.push_back({style_sheet + "/", style_sheet, "text/css"});
  for (const Case& c : cases) {
    const HttpResponse response = shell::serve_asset(table, c.request);
    EXPECT_EQ(response.status, 200) << c.request;
    EXPECT_EQ(type_of(response), c.type) << c.request;
    // Every served asset names the application's origin as its allowed origin and carries no
    // Content-Security-Policy header of its own.
    EXPECT_EQ(find_header(response.headers, "Access-Control-Allow-Origin"), "zumeli://localhost") << c.request;
    EXPECT_FALSE(find_header(response.headers, "Content-Security-Policy").has_value());
    EXPECT_EQ(response.body, *table.get(c.served)) << c.request;
  }
  for (const shell::EmbeddedAsset& entry : table.entries()) {
    if (entry.path.ends_with(".js")) {
      EXPECT_EQ(type_of(shell::serve_asset(table, entry.path)), "text/javascript") << entry.path;
    }
  }
  EXPECT_EQ(shell::serve_asset(table, "/").body, page);
}

TEST(ServeAsset, TriesThePathThenHtmlThenIndexThenTheFirstPage) {
  // Brotli streams of the texts "page", "about", "docs" and "style".
  static constexpr std::uint8_t kPage[] = {0x8f, 0x01, 0x80, 0x70, 0x61, 0x67, 0x65, 0x03};
  static constexpr std::uint8_t kAbout[] = {0x0f, 0x02, 0x80, 0x61, 0x62, 0x6f, 0x75, 0x74, 0x03};
  static constexpr std::uint8_t kDocs[] = {0x8f, 0x01, 0x80, 0x64, 0x6f, 0x63, 0x73, 0x03};
  static constexpr std::uint8_t kStyle[] = {0x0f, 0x02, 0x80, 0x73, 0x74, 0x79, 0x6c, 0x65, 0x03};
  // Both /guide.html and /guide/index.html exist, so the "/guide" case shows that the .html form
  // is tried before the folder's index.
  const std::array<shell::EmbeddedAsset, 6> entries{{{"/index.html", kPage},
                                                     {"/about.html", kAbout},
                                                     {"/docs/index.html", kDocs},
                                                     {"/guide.html", kAbout},
                                                     {"/guide/index.html", kDocs},
                                                     {"/style.css", kStyle}}};
  const AssetTable table(entries, {});
  struct Case {
    std::string request;
    std::string body;
    std::string type;
  };
  // Traces: "/about" misses, then "/about.html" hits. "/docs" misses and has no .html form, so
  // "/docs/index.html" is served. One trailing slash is stripped, so "/style.css/" finds the
  // sheet. "/style.css//" matches nothing and falls back to the first page, served as HTML.
  for (const Case& c : std::vector<Case>{{"/about.html", "about", "text/html"},
                                         {"/about", "about", "text/html"},
                                         {"/docs", "docs", "text/html"},
                                         {"/docs/", "docs", "text/html"},
                                         {"/guide", "about", "text/html"},
                                         {"/style.css/", "style", "text/css"},
                                         {"/st%79le.css", "style", "text/css"},
                                         {"/style.css//", "page", "text/html"},
                                         {"/missing", "page", "text/html"},
                                         {"", "page", "text/html"}}) {
    const HttpResponse response = shell::serve_asset(table, c.request);
    EXPECT_EQ(response.status, 200) << c.request;
    EXPECT_EQ(std::string(response.body.begin(), response.body.end()), c.body) << c.request;
    EXPECT_EQ(type_of(response), c.type) << c.request;
  }
}

TEST(ServeAsset, AnswersFiveHundredWhenEvenTheFirstPageIsMissing) {
  static constexpr std::uint8_t kEmptyStream[] = {0x06};  // Brotli of zero bytes
  const std::array<shell::EmbeddedAsset, 1> entries{{{"/about.html", kEmptyStream}}};
  const AssetTable table(entries, {});
  // /about finds /about.html. /designer misses everything, and its fallback /index.html is missing
  // too, so the answer is 500 naming the path without its leading slash.
  EXPECT_EQ(shell::serve_asset(table, "/about").status, 200);
  const HttpResponse missing = shell::serve_asset(table, "/designer");
  EXPECT_EQ(missing.status, 500);
  EXPECT_EQ(type_of(missing), "text/plain");
  EXPECT_EQ(std::string(missing.body.begin(), missing.body.end()), "asset not found: designer");
}

TEST(ServeAsset, ReportsAStreamThatIsNotBrotli) {
  static constexpr std::uint8_t kBroken[] = {0xFF, 0xFF, 0xFF};
  const std::array<shell::EmbeddedAsset, 1> entries{{{"/index.html", kBroken}}};
  const AssetTable table(entries, {});
  // get treats a stream that does not decompress like a missing entry, and serving it gives 500
  // instead of the broken bytes.
  EXPECT_FALSE(table.get("/index.html").has_value());
  EXPECT_EQ(shell::serve_asset(table, "/").status, 500);
}

TEST(ContentType, SignatureFirstThenExtension) {
  const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0};
  const Bytes text = {'<', 's', 'v', 'g', '>'};
  const Bytes wasm = {0, 'a', 's', 'm', 1, 0, 0, 0};
  const Bytes nul_then_text = {0, 'a', 's', 'x', 1, 0, 0, 0};
  // PNG bytes win over the .bin extension, and the WebAssembly magic is recognized. One changed
  // byte of that magic gives the generic type. A .svg name wins over PNG bytes. A name with no
  // known extension and no signature gives application/octet-stream.
  EXPECT_EQ(shell::content_type_for("/picture.bin", png), "image/png");
  EXPECT_EQ(shell::content_type_for("/module.bin", wasm), "application/wasm");
  EXPECT_EQ(shell::content_type_for("/module.bin", nul_then_text), "application/octet-stream");
  EXPECT_EQ(shell::content_type_for("/icon.svg", png), "image/svg+xml");
  EXPECT_EQ(shell::content_type_for("/page.html", text), "text/html");
  EXPECT_EQ(shell::content_type_for("/module.js", text), "text/javascript");
  EXPECT_EQ(shell::content_type_for("/style.css", text), "text/css");
  EXPECT_EQ(shell::content_type_for("/data", text), "application/octet-stream");
}

TEST(PercentDecode, KeepsMalformedEscapesAndReplacesInvalidUtf8) {
  // Valid escapes are decoded, and escapes with missing or non-hex digits stay as written. A
  // decoded byte that is not valid UTF-8 becomes U+FFFD, written as EF BF BD.
  EXPECT_EQ(platform::percent_decode("/a%2Db"), "/a-b");
  EXPECT_EQ(platform::percent_decode("/100%"), "/100%");
  EXPECT_EQ(platform::percent_decode("/%zz"), "/%zz");
  EXPECT_EQ(platform::percent_decode("/%C3%A9"), "/\xC3\xA9");
  EXPECT_EQ(platform::percent_decode("/%FF"), "/\xEF\xBF\xBD");
}

TEST(WindowIcon, IsAnOpaqueThirtyTwoSquareOnTheBrandPurple) {
  const shell::WindowIcon icon = embedded_window_icon();
  // 32 × 32 pixels × 4 RGBA bytes = 4096.
  ASSERT_EQ(icon.rgba.size(), 4096u);
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 32);
  // The top-left corner is background; every pixel is opaque.
  EXPECT_EQ(icon.rgba[0], 0x38);
  EXPECT_EQ(icon.rgba[1], 0x01);
  EXPECT_EQ(icon.rgba[2], 0x5F);
  std::size_t white = 0;
  // Steps one pixel (4 bytes) at a time; byte 3 of each pixel is alpha.
  for (std::size_t pixel = 0; pixel < icon.rgba.size(); pixel += 4) {
    ASSERT_EQ(icon.rgba[pixel + 3], 0xFF);
    if (icon.rgba[pixel] == 0xFF && icon.rgba[pixel + 1] == 0xFF && icon.rgba[pixel + 2] == 0xFF) ++white;
  }
  // The white mark covers part of the square, not none and not all of it.
  EXPECT_GT(white, 32u);
  // Of the 1024 pixels, more than 32 and fewer than 512 must be pure white.
  EXPECT_LT(white, 512u);
}

}  // namespace
}  // namespace zumeli
