/*
 * Tests the description reader on real archives that make_zip builds and patch_headers then
 * falsifies where a case needs it. Each archive goes through read_both, which runs the file reader
 * and the memory reader and expects the same outcome. text_of flattens that outcome into one
 * string, so most cases compare a single text. The cases cover choosing the entry, the size and
 * entry limits, names that leave the folder, and archives that are damaged or unsupported.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <zip.h>

#include <string>
#include <vector>

#include "core/gdtf/gdtf_archive.h"
#include "core/shows/tests/scratch_folder.h"

namespace lumvik {
namespace {

using stores_test::file_text;
using stores_test::ScratchFolder;
using Bytes = std::vector<std::uint8_t>;

struct Member {
  std::string name;
  std::string data;
  // Members are deflated unless a case asks for another method. Stored members keep their data
  // unchanged in the archive.
  zip_int32_t method = ZIP_CM_DEFLATE;
};

// Builds a real zip archive with libzip, members in the order given.
Bytes make_zip(const std::vector<Member>& members) {
  ScratchFolder folder;
  const auto path = folder / "test.gdtf";
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  EXPECT_NE(archive, nullptr);
  for (const Member& member : members) {
    // libzip keeps a pointer to the data and reads it only in zip_close, so the members must
    // outlive that call. They do, as the caller holds them.
    zip_source_t* source = zip_source_buffer(archive, member.data.data(), member.data.size(), 0);
    const zip_int64_t index = zip_file_add(archive, member.name.c_str(), source, ZIP_FL_ENC_RAW);
    EXPECT_GE(index, 0) << member.name;
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), member.method, 0);
  }
  // The archive is written to disk here, so the file can't be read back any earlier.
  EXPECT_EQ(zip_close(archive), 0);
  const std::string text = file_text(path);
  return Bytes(text.begin(), text.end());
}

// Patches a little-endian field of every local header ("PK\3\4") and central entry ("PK\1\2").
void patch_headers(Bytes& zip, std::size_t local_offset, std::size_t central_offset, std::uint32_t value,
                   std::size_t width) {
  // 46 is the fixed size of a central entry, the longer of the two headers, so every field patched
  // stays inside the buffer.
  for (std::size_t at = 0; at + 46 <= zip.size(); ++at) {
    if (zip[at] != 'P' || zip[at + 1] != 'K') continue;
    std::size_t field = 0;
    if (zip[at + 2] == 3 && zip[at + 3] == 4) field = at + local_offset;
    else if (zip[at + 2] == 1 && zip[at + 3] == 2) field = at + central_offset;
    else continue;
    // The lowest byte goes first: 1000 with width 4 is written as E8 03 00 00.
    for (std::size_t i = 0; i < width; ++i) zip[field + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

// Reads the archive both ways (open file and memory); both must agree.
std::expected<std::string, GdtfReadError> read_both(const Bytes& zip) {
  ScratchFolder folder;
  const auto path = folder / "fixture.gdtf";
  stores_test::put_file(path, std::string(zip.begin(), zip.end()));
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // The reader closes the descriptor whatever happens, so the test must not close it again.
  auto from_file = read_gdtf_description(fd);
  auto from_bytes = read_gdtf_description_bytes(zip);
  EXPECT_EQ(from_file.has_value(), from_bytes.has_value());
  if (from_file && from_bytes) {
    EXPECT_EQ(*from_file, *from_bytes);
  } else if (!from_file && !from_bytes) {
    // Comparing the sentences covers both the kind of failure and, for damage, its detail.
    EXPECT_EQ(gdtf_error_text(from_file.error()), gdtf_error_text(from_bytes.error()));
  }
  return from_file;
}

// The prefix keeps a successful read from being mistaken for an error sentence.
std::string text_of(const std::expected<std::string, GdtfReadError>& result) {
  return result ? "ok: " + *result : gdtf_error_text(result.error());
}

const std::string kXml = "<?xml version=\"1.0\"?><GDTF DataVersion=\"1.2\"/>";

TEST(GdtfArchive, ReadsTheDescription) {
  struct Case {
    const char* label;
    std::vector<Member> members;
    std::string expected;
  };
  const std::string bom = "\xEF\xBB\xBF";
  // The UTF-16 case passes its length of 6 because the text holds zero bytes, at which a plain
  // literal would be cut short. The doubled byte-order mark checks that stripping repeats, and the
  // folder case checks that only a top-level description counts.
  const std::vector<Case> cases = {
      {"deflate", {{"model.3ds", "xx"}, {"description.xml", kXml}}, "ok: " + kXml},
      {"stored", {{"description.xml", kXml, ZIP_CM_STORE}}, "ok: " + kXml},
      {"name in capitals", {{"Description.XML", kXml}}, "ok: " + kXml},
      {"first in the directory wins", {{"DESCRIPTION.XML", "first"}, {"description.xml", "second"}}, "ok: first"},
      {"byte-order marks removed", {{"description.xml", bom + bom + kXml}}, "ok: " + kXml},
      {"only in a folder", {{"models/description.xml", kXml}, {"a.png", "x"}},
       "this file isn't a GDTF file (it has no description.xml)"},
      {"UTF-16", {{"description.xml", std::string("\xFF\xFE<\0?\0", 6)}},
       "this GDTF file is damaged (its description isn't UTF-8 text)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(text_of(read_both(make_zip(c.members))), c.expected);
  }
}

// Checks both sides of the limit: 16777216 bytes are returned whole, and one byte more is refused.
TEST(GdtfArchive, BoundsTheDescriptionAt16MiB) {
  const std::size_t limit = 16u * 1024 * 1024;
  auto exact = read_both(make_zip({{"description.xml", std::string(limit, 'a')}}));
  ASSERT_TRUE(exact.has_value());
  EXPECT_EQ(exact->size(), limit);
  EXPECT_EQ(text_of(read_both(make_zip({{"description.xml", std::string(limit + 1, 'a')}}))),
            "this GDTF file's description is too big");
}

TEST(GdtfArchive, RefusesAZipBombThatLiesAboutItsSize) {
  // 64 MiB of zeros deflate to a few kilobytes; the headers then claim 1000 bytes.
  Bytes bomb = make_zip({{"description.xml", std::string(64u * 1024 * 1024, '\0')}});
  // Makes sure the data really did shrink, otherwise the case would prove nothing about unpacking.
  ASSERT_LT(bomb.size(), 200'000u);
  // Offsets 22 and 24 hold the uncompressed size in the local header and the central entry. Both
  // are changed so that they still agree with each other.
  patch_headers(bomb, 22, 24, 1000, 4);
  auto result = read_both(bomb);
  ASSERT_FALSE(result.has_value());
  // Either kind will do: libzip may report the mismatch itself, or the read loop may reach the
  // limit first.
  EXPECT_TRUE(result.error().kind == GdtfReadError::Kind::TooBig ||
              result.error().kind == GdtfReadError::Kind::Damaged)
      << text_of(result);
}

TEST(GdtfArchive, RefusesEntriesThatPointOutsideTheArchive) {
  // The names cover a parent folder at the start and in the middle, absolute paths, a drive, and
  // both separators. The bad entry comes after a good description, so this also checks that the
  // scan doesn't stop at the match.
  for (const std::string name : {"../evil.sh", "/etc/passwd", "models/../../x", "..\\x", "C:\\x", "\\x"}) {
    SCOPED_TRACE(name);
    auto result = read_both(make_zip({{"description.xml", kXml}, {name, "x"}}));
    EXPECT_EQ(text_of(result), "this GDTF file is damaged (the entry \u201C" + name + "\u201D points outside the archive)");
  }
  // Dots within a longer part are harmless, since only a part that is exactly ".." counts.
  EXPECT_EQ(text_of(read_both(make_zip({{"description.xml", kXml}, {"models/..x/a..b", "x"}}))), "ok: " + kXml);
}

TEST(GdtfArchive, RefusesAnArchiveWithTooManyEntriesBeforeLoadingIt) {
  std::vector<Member> members = {{"description.xml", kXml}};
  // With the description this makes 10001 entries, one over the limit. Removing one below leaves
  // exactly 10000, which is accepted.
  for (int i = 0; i < 10000; ++i) members.push_back({"p" + std::to_string(i), "", ZIP_CM_STORE});
  EXPECT_EQ(text_of(read_both(make_zip(members))),
            "this GDTF file is damaged (it declares 10001 entries, more than 10000)");
  members.pop_back();
  EXPECT_EQ(text_of(read_both(make_zip(members))), "ok: " + kXml);
}

TEST(GdtfArchive, RefusesOtherMethodsEncryptionAndDamage) {
  const std::string unsupported = "this GDTF file is compressed or encrypted in a way lumvik can't read";
  Bytes other_method = make_zip({{"description.xml", kXml, ZIP_CM_STORE}});
  // Only the declared method changes and the data stays stored, so the refusal must come from the
  // header check and not from a failed unpack.
  patch_headers(other_method, 8, 10, 14, 2);  // LZMA
  EXPECT_EQ(text_of(read_both(other_method)), unsupported);

  Bytes encrypted = make_zip({{"description.xml", kXml, ZIP_CM_STORE}});
  // One byte is enough for the flag, and the second flag byte keeps its value.
  patch_headers(encrypted, 6, 8, 1, 1);  // general purpose flag bit 0: encrypted
  EXPECT_EQ(text_of(read_both(encrypted)), unsupported);

  Bytes whole = make_zip({{"description.xml", kXml}});
  // The half kept has no end record, so no count is found and the failure comes from opening the
  // archive.
  const Bytes truncated(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
  const std::string text = text_of(read_both(truncated));
  // The middle of the sentence is libzip's own wording, so only its frame is checked.
  EXPECT_TRUE(text.starts_with("this GDTF file is damaged (") && text.ends_with(")")) << text;

  Bytes bad_checksum = make_zip({{"description.xml", kXml, ZIP_CM_STORE}});
  // The data is intact but no longer fits its checksum, which libzip compares while the entry is
  // read.
  patch_headers(bad_checksum, 14, 16, 0xDEADBEEF, 4);
  const std::string crc_text = text_of(read_both(bad_checksum));
  EXPECT_TRUE(crc_text.starts_with("this GDTF file is damaged (")) << crc_text;
}

}  // namespace
}  // namespace lumvik
