// The generated venue file carries the patterns the venue-file readers look for.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/byte_reader.h"
#include "soundswitch/autoloops/factory_table.h"
#include "soundswitch/format/text_field.h"
#include "soundswitch/generator/venue_file.h"

namespace lumvik {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct FoundText {
  std::size_t start;
  std::size_t end;
  std::string text;
};

// The readers' first pass: a valid text at the offset is taken whole, else one byte on.
std::vector<FoundText> scan_texts(const Bytes& bytes) {
  std::vector<FoundText> texts;
  for (std::size_t at = 0; at + 6 <= bytes.size();) {
    if (auto field = read_text_field(bytes, at)) {
      texts.push_back({at, field->end, field->text});
      at = field->end;
    } else {
      ++at;
    }
  }
  return texts;
}

TEST(VenueFile, lays_out_names_lights_trees_and_positions_where_readers_look) {
  const auto spec = generator::sample_venue_file();
  Bytes bytes;
  ASSERT_TRUE(generator::write_venue_file(spec, bytes));
  const ByteReader in(bytes);
  const auto texts = scan_texts(bytes);
  const auto find = [&](const std::string& text) {
    return std::find_if(texts.begin(), texts.end(), [&](const FoundText& t) { return t.text == text; });
  };
  // Every name is found by the scan, none swallowed by a neighbour.
  for (const char* name : {"Wash 7", "Lumen", "5 Channel", "Wash", "Pan", "Club", "Fixture 1", "Fixture 3", "Wash L",
                           "Bar", "Cell 2", "Home", "Crowd"}) {
    EXPECT_NE(find(name), texts.end()) << name;
  }
  // The venue record: u32 4, the id, u32 1 before its name; 15, 2, 1 after it.
  const auto venue = find("Club");
  EXPECT_EQ(in.u32le_at(venue->start - 24), 4u);
  EXPECT_TRUE(std::equal(spec.venues[0].id.bytes.begin(), spec.venues[0].id.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(venue->start - 20)));
  EXPECT_EQ(in.u32le_at(venue->end), 15u);
  EXPECT_TRUE(venue_file_mentions(bytes, spec.venues[0].id));
  // A profile: name, u32 1, maker, u32 0, GUID; the mode count at anchor + 49.
  const auto profile = find("Wash 7");
  const std::size_t anchor = find("Lumen")->end + 4;
  EXPECT_EQ(in.u32le_at(profile->end), 1u);
  EXPECT_EQ(in.u32le_at(anchor + 41), 4u);
  EXPECT_EQ(in.u32le_at(anchor + 49), 1u);
  // The two-cell light: u32 7, 2, -2 before its first cell text; its channel after the last.
  const auto first_cell = find("Fixture 2");
  EXPECT_EQ(in.u32le_at(first_cell->start - 28), 7u);
  EXPECT_EQ(in.u32le_at(first_cell->start - 24), 2u);
  EXPECT_EQ(in.u32le_at(first_cell->start - 20), 0xFFFFFFFEu);
  EXPECT_EQ(in.u32le_at(find("Fixture 3")->end + 207), 511u);
  // One tree per venue: 7, 0, 0, 0, 1, _, 1 at its first reference entry.
  std::size_t trees = 0;
  for (std::size_t a = venue->end; a + 28 <= bytes.size(); ++a) {
    if (in.u32le_at(a) == 7u && in.u32le_at(a + 4) == 0u && in.u32le_at(a + 8) == 0u && in.u32le_at(a + 12) == 0u &&
        in.u32le_at(a + 16) == 1u && in.u32le_at(a + 24) == 1u)
      ++trees;
  }
  EXPECT_EQ(trees, 1u);
  // The Position list ends with 0xFFFFFFFF, its count and a permutation.
  const auto crowd = find("Crowd");
  EXPECT_EQ(in.u32le_at(crowd->end + 4 + 16), 0xFFFFFFFFu);
  EXPECT_EQ(in.u32le_at(crowd->end + 4 + 16 + 4), 2u);
}

}  // namespace
}  // namespace lumvik
