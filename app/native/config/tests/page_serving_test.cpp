/*
 * Tests page serving against a small table made by hand, and the table compiled into the program
 * against the folder of built pages. The fixture compresses a few short files and lays them end to
 * end in a blob, so the serving tests need no built pages. The tests of the compiled table are
 * skipped when that folder has no index.html.
 */
#include "app/native/config/page_serving.h"

#include <brotli/encode.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace lumvik {
namespace {

constexpr std::string_view kPolicy = "default-src 'self'; img-src 'self' data:";

std::vector<std::uint8_t> brotli(std::string_view text) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  std::size_t size = out.size();
  // The encoder reads the buffer's capacity from size and leaves the compressed length there, to
  // which the vector is then cut.
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                        reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
  out.resize(size);
  return out;
}

// A small table built the way the generator builds the real one.
struct PageServingFixture {
  // The map iterates in key order, which gives the entries the sorting that the table's binary
  // search relies on. The font's explicit length keeps its leading zero byte, which would
  // otherwise end the string.
  std::map<std::string, std::string> files{
      {"/index.html", "<editor>"},
      {"/mini.html", "<mini>"},
      {"/assets/main-abc.js", "console.log(1)"},
      {"/assets/font.woff2", std::string("\0\x01\x02woff", 7)},
      {"/pdfjs-dist/wasm/LICENSE_PDFJS", "licence"},
  };
  std::vector<std::string> keys;
  std::vector<AssetEntry> entries;
  std::vector<std::uint8_t> blob;
  std::vector<std::string_view> hashes{"'sha256-AAAA'", "'sha256-BBBB'"};
  AssetTable table;

  PageServingFixture() {
    // All keys are collected before the first entry is made, because the entries hold views into
    // these strings and a growing vector could move them.
    for (const auto& [key, content] : files) keys.push_back(key);
    for (const auto& key : keys) {
      auto packed = brotli(files[key]);
      // The blob's size before the append is this file's offset, so the entry has to be added
      // ahead of the insert below.
      entries.push_back({key, blob.size(), packed.size(), files[key].size()});
      blob.insert(blob.end(), packed.begin(), packed.end());
    }
    // The table only holds spans over the fixture's vectors, so it is set once they are complete,
    // and they must not grow afterwards.
    table = AssetTable{entries, blob, hashes};
  }
};

std::string body_of(const PageResponse& response) { return {response.body.begin(), response.body.end()}; }

TEST(PageServing, falls_back_to_the_editor_page_and_finds_pages_without_their_extension) {
  PageServingFixture fixture;
  // Besides exact names, the cases cover an empty path, a page without its extension, and a
  // missing image, which gets the editor page with status 200.
  const std::pair<std::string, std::string> cases[] = {
      {"/", "<editor>"},        {"", "<editor>"},         {"/index.html", "<editor>"},
      {"/mini", "<mini>"},      {"/mini.html", "<mini>"}, {"/nothing/here.png", "<editor>"},
      {"/unknown", "<editor>"}, {"/assets/main-abc.js", "console.log(1)"},
  };
  for (const auto& [path, body] : cases) {
    auto response = serve_page(fixture.table, kPolicy, path);
    EXPECT_EQ(response.status, 200) << path;
    EXPECT_EQ(body_of(response), body) << path;
  }
}

TEST(PageServing, pages_carry_the_policy_with_self_and_every_script_hash_other_files_none) {
  PageServingFixture fixture;
  auto page = serve_page(fixture.table, kPolicy, "/mini");
  EXPECT_EQ(page.content_type, "text/html; charset=utf-8");
  EXPECT_EQ(page.content_security_policy,
            "default-src 'self'; img-src 'self' data:; script-src 'self' 'sha256-AAAA' 'sha256-BBBB'");
  const std::pair<std::string, std::string> others[] = {
      {"/assets/main-abc.js", "text/javascript; charset=utf-8"},
      {"/assets/font.woff2", "font/woff2"},
      {"/pdfjs-dist/wasm/LICENSE_PDFJS", "text/plain; charset=utf-8"},
  };
  for (const auto& [path, type] : others) {
    auto response = serve_page(fixture.table, kPolicy, path);
    EXPECT_EQ(response.content_type, type) << path;
    EXPECT_TRUE(response.content_security_policy.empty()) << path;
  }
  // Comparing the whole body shows that binary content, including its zero byte, comes through
  // unchanged.
  EXPECT_EQ(body_of(serve_page(fixture.table, kPolicy, "/assets/font.woff2")), fixture.files["/assets/font.woff2"]);
}

TEST(PageServing, a_missing_editor_page_or_damaged_bytes_answer_500) {
  PageServingFixture fixture;
  fixture.entries.erase(std::find_if(fixture.entries.begin(), fixture.entries.end(),
                                     [](const AssetEntry& e) { return e.key == "/index.html"; }));
  // A new table is needed here, since the fixture's own span still has the length from before the
  // erase.
  AssetTable without_editor{fixture.entries, fixture.blob, fixture.hashes};
  auto missing = serve_page(without_editor, kPolicy, "/nothing");
  EXPECT_EQ(missing.status, 500);
  // The message names the path without its leading slash, while the damage message below names the
  // full key.
  EXPECT_EQ(body_of(missing), "asset not found: nothing");

  PageServingFixture damaged;
  // The fixture's table sees this change through its span. "<mini>" still decodes to 6 bytes, but
  // the entry now records 7, so the size comparison fails.
  for (auto& entry : damaged.entries) entry.raw_size += 1;  // bytes no longer decode to the recorded size
  auto broken = serve_page(damaged.table, kPolicy, "/mini.html");
  EXPECT_EQ(broken.status, 500);
  EXPECT_EQ(body_of(broken), "asset damaged: /mini.html");
}

// The table compiled into the program holds every built file, byte for byte, and one
// policy hash per script that matches that script's bytes.
TEST(EmbeddedAssets, hold_every_built_file_unchanged_with_a_hash_per_script) {
  namespace fs = std::filesystem;
  const fs::path dist = LUMVIK_WEB_DIST;
  if (!fs::exists(dist / "index.html")) GTEST_SKIP() << "no built pages at " << dist;
  const AssetTable& table = embedded_assets();
  // A set keeps one copy of equal hashes, so the count compared below holds only while no two
  // scripts have the same bytes.
  std::set<std::string_view> hashes(table.script_hashes.begin(), table.script_hashes.end());
  std::size_t files = 0, scripts = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dist)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    // generic_string gives forward slashes on every platform, as the keys have them.
    std::string key = "/" + fs::relative(entry.path(), dist).generic_string();
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto stored = table.get(key);
    // The first test is for the key's presence, the second for successful decoding. It has to be
    // an assertion, because the next line dereferences both.
    ASSERT_TRUE(stored && *stored) << key;
    EXPECT_TRUE(**stored == bytes) << key;
    if (key.ends_with(".js") || key.ends_with(".mjs")) ++scripts;
  }
  // Each built file was found above, so equal counts also show that the table holds no extra
  // entries.
  EXPECT_EQ(table.entries.size(), files);
  EXPECT_EQ(hashes.size(), scripts);
  auto page = serve_page(table, "default-src 'self'", "/");
  // Counts quote marks, two for each quoted source. With three scripts that makes 2 * (2 + 3) =
  // 10.
  std::size_t sources = std::count(page.content_security_policy.begin(), page.content_security_policy.end(), '\'');
  EXPECT_EQ(sources, 2 * (2 + scripts));  // 'self' twice, then one quoted hash per script
}

// The manual reader's pdf.js worker and fallbacks come from the program's own pages.
TEST(EmbeddedAssets, hold_the_pdf_readers_worker_and_fallback_scripts) {
  if (!std::filesystem::exists(std::filesystem::path(LUMVIK_WEB_DIST) / "index.html")) GTEST_SKIP();
  const AssetTable& table = embedded_assets();
  // One key ends in .mjs and the other in .js, so both script extensions are checked for their
  // content type.
  for (const char* key : {"/pdfjs-dist/build/pdf.worker.min.mjs", "/pdfjs-dist/wasm/openjpeg_nowasm_fallback.js"}) {
    auto stored = table.get(key);
    ASSERT_TRUE(stored && *stored) << key;
    EXPECT_EQ(content_type_of(key), "text/javascript; charset=utf-8") << key;
  }
}

}  // namespace
}  // namespace lumvik
