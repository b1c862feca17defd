// SoundSwitch's text field and GUID text.
#include <gtest/gtest.h>

#include "core/base/byte_writer.h"
#include "soundswitch/format/guid.h"
#include "soundswitch/format/text_field.h"

namespace lumvik {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds text fields by hand, a little-endian u32 count followed by UTF-16 units, and checks the
// reader, the writer and the GUID text conversion against them. The count is passed apart from the
// units, so a test can make the two disagree.
Bytes field(std::uint32_t count, std::vector<std::uint16_t> units) {
  Bytes out;
  ByteWriter w(out);
  w.u32le(count);
  for (const auto u : units) w.u16le(u);
  return out;
}

TEST(TextField, reads_valid_fields_and_refuses_the_rest) {
  const auto ok = read_text_field(field(4, {'A', 0xE9, 'z', 0}), 0);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->text, "A\xC3\xA9z");
  // The count includes the closing NUL: 4 bytes of count plus 4 units of 2 bytes end at 12.
  EXPECT_EQ(ok->end, 12u);
  const auto pair = read_text_field(field(3, {0xD83D, 0xDE00, 0}), 0);  // a surrogate pair
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->text, "\xF0\x9F\x98\x80");
  EXPECT_EQ(read_text_field(field(1, {0}), 0)->text, "");
  // The limit is 300 units of text plus the NUL, hence 301. Only 300 units are written here, and
  // the two zero bytes pushed next form the last one.
  Bytes longest = field(301, std::vector<std::uint16_t>(300, 'x'));
  longest.push_back(0), longest.push_back(0);
  EXPECT_EQ(read_text_field(longest, 0)->text.size(), 300u);

  const std::pair<const char*, Bytes> refused[] = {
      {"count 0", field(0, {0})},
      {"count 302", field(302, std::vector<std::uint16_t>(302, 0))},
      {"last unit not 0", field(2, {'a', 'b'})},
      {"a tab", field(3, {'a', '\t', 0})},
      {"U+0085", field(2, {0x85, 0})},
      {"U+FFFE", field(2, {0xFFFE, 0})},
      {"a lone low surrogate", field(2, {0xDC00, 0})},
      {"a high surrogate before the NUL", field(2, {0xD800, 0})},
      {"cut short", field(3, {'a', 0})},
  };
  for (const auto& [name, bytes] : refused) EXPECT_FALSE(read_text_field(bytes, 0)) << name;
  // Count 3 needs 4 + 6 = 10 bytes and only 8 are there.
  EXPECT_EQ(text_field_fault(field(3, {'a', 0}), 0), TextFieldFault::runs_past_end);
  // This field is cut short too, but a count above 301 is reported as invalid, whatever follows
  // it.
  EXPECT_EQ(text_field_fault(field(302, {}), 0), TextFieldFault::invalid);
}

TEST(TextField, writes_what_it_reads) {
  Bytes out;
  ASSERT_TRUE(append_text_field(out, "Caf\xC3\xA9 \xF0\x9F\x98\x80"));
  EXPECT_EQ(read_text_field(out, 0)->text, "Caf\xC3\xA9 \xF0\x9F\x98\x80");
  EXPECT_FALSE(append_text_field(out, "tab\there"));
  EXPECT_FALSE(append_text_field(out, std::string(301, 'x')));
}

TEST(GuidText, reverses_the_first_three_groups_and_accepts_braces_and_upper_case) {
  // The first three groups are stored low byte first, so 33 22 11 00 reads as 00112233. The last
  // eight bytes keep their order.
  const std::array<std::uint8_t, 16> stored = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                               0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
  for (const char* text : {"00112233-4455-6677-8899-aabbccddeeff", "{00112233-4455-6677-8899-AABBCCDDEEFF}"}) {
    const auto id = parse_guid_text(text);
    ASSERT_TRUE(id) << text;
    EXPECT_EQ(id->bytes, stored);
    EXPECT_EQ(fmt_guid(*id), "00112233-4455-6677-8899-aabbccddeeff");
  }
  // The third text has the usual length with one hyphen moved, so checking length alone would let
  // it through. Braces count only as one matching pair.
  for (const char* bad : {"", "xyz", "00112233-4455-667-88899-aabbccddeeff", "00112233-4455-6677-8899_aabbccddeeff",
                          "{00112233-4455-6677-8899-aabbccddeeff", "00112233-4455-6677-8899-aabbccddeeff}",
                          "0011223g-4455-6677-8899-aabbccddeeff", "{{00112233-4455-6677-8899-aabbccddeeff}}"}) {
    EXPECT_FALSE(parse_guid_text(bad)) << bad;
  }
}

TEST(GuidText, matches_the_vectors_shared_with_the_page) {
  const std::pair<const char*, const char*> vectors[] = {
#include "guid_text_vectors.inc"
  };
  for (const auto& [stored_hex, text] : vectors) {
    Guid id;
    // Takes two hex digits per byte, so byte 3 comes from characters 6 and 7. Each vector needs 32
    // digits.
    for (std::size_t i = 0; i < 16; ++i) id.bytes[i] = static_cast<std::uint8_t>(std::stoi(std::string(stored_hex + 2 * i, 2), nullptr, 16));
    EXPECT_EQ(fmt_guid(id), text) << stored_hex;
    EXPECT_EQ(parse_guid_text(text), id) << text;
  }
}

}  // namespace
}  // namespace lumvik
