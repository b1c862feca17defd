// The autoloop file and index file writers on generated files: what a reader reads, written
// again, is the same bytes; the layout's offsets, numbers and closing lists; and the index
// writer's one change per slot with everything else byte for byte as it was.
#include <gtest/gtest.h>

#include <cstring>

#include "soundswitch-send/autoloops/autoloop_writer.h"
#include "soundswitch-send/autoloops/index_writer.h"
#include "soundswitch/format/container_reader.h"
#include "soundswitch/format/container_writer.h"
#include "soundswitch/generator/sample_autoloop.h"
#include "soundswitch/generator/sample_index.h"

namespace lumvik {
namespace {

using Bytes = std::vector<std::uint8_t>;
using generator::numbered_guid;
using generator::sample_autoloop;

std::uint32_t u32_of(const Bytes& b, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

TEST(AutoloopWriter, writes_back_every_generated_file_byte_for_byte) {
  const generator::SampleShape shapes[] = {
      {{numbered_guid(1), numbered_guid(2)}, 3, 4, 2, 16, 13, 1},
      {{numbered_guid(3)}, 1, 0, 0, 32, 13, 2},
      {{numbered_guid(4)}, 2, 2, 1, 8, 12, 3},
      {{}, 0, 0, 0, 128, 13, 4},
  };
  for (const auto& shape : shapes) {
    const Bytes file = write_container(sample_autoloop(shape));
    const auto model = read_rewrite_autoloop("SSAutoLoop40.ssfile", file);
    ASSERT_TRUE(model) << model.error().message();
    const auto again = write_autoloop_file(*model);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->bytes, file) << "seed " << shape.seed;
    ASSERT_EQ(again->sections.size(), shape.venues.size());
    for (std::size_t i = 0; i < shape.venues.size(); ++i) {
      EXPECT_EQ(u32_of(file, again->sections[i].start), 4u);  // a section's first u32
      EXPECT_EQ(u32_of(file, again->sections[i].end - 8), 1u);  // its end: 1, 0
    }
    if (!shape.venues.empty()) {
      EXPECT_EQ(again->sections.back().end, again->main.start);
      EXPECT_EQ(again->sections.front().start, 24u);
    }
  }
}

TEST(AutoloopWriter, refuses_a_file_it_does_not_give_back_and_one_that_does_not_read) {
  Bytes file = write_container(sample_autoloop({{numbered_guid(1)}, 1, 1, 0, 16, 13, 1}));
  const auto cut = read_rewrite_autoloop("SSAutoLoop7.ssfile", Bytes(file.begin(), file.end() - 1));
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error().code(), "autoloop-format");
  EXPECT_TRUE(cut.error().message().starts_with("SSAutoLoop7.ssfile: ")) << cut.error().message();
}

TEST(AutoloopWriter, lays_out_movement_blocks_offsets_and_closing_lists) {
  // No movement block: the header's two offsets stay 0 and the file ends after the lists.
  AutoloopFile still = sample_autoloop({{numbered_guid(1), numbered_guid(2)}, 3, 2, 0, 16, 13, 5});
  auto written = write_autoloop_file(still);
  ASSERT_TRUE(written);
  EXPECT_EQ(u32_of(written->bytes, 8), 0u);
  EXPECT_EQ(u32_of(written->bytes, 12), 0u);
  // After the Main track: u32 1, then one empty list per track of every section (six here).
  ASSERT_EQ(written->bytes.size(), written->main.end + 4 + 6 * 12);
  EXPECT_EQ(u32_of(written->bytes, written->main.end), 1u);
  for (std::size_t i = 0; i < 6; ++i) {
    const std::size_t at = written->main.end + 4 + i * 12;
    EXPECT_EQ(u32_of(written->bytes, at), 0x80808080u);
    EXPECT_EQ(u32_of(written->bytes, at + 4), 1u);
    EXPECT_EQ(u32_of(written->bytes, at + 8), 0u);
  }

  // One movement block: numbered 0x80000001, its own offset naming its shape field, one
  // directory entry naming its number field, the directory 30 bytes after the footer.
  AutoloopFile one = sample_autoloop({{numbered_guid(1)}, 1, 0, 0, 16, 13, 6});
  one.sections[0].tracks[0].movement_blocks = {{0, 480, 0.5, 0.5, 1, 1, false, 3}};
  written = write_autoloop_file(one);
  ASSERT_TRUE(written);
  const Bytes& b = written->bytes;
  std::size_t number_at = 0;
  for (std::size_t at = 24; at + 4 <= b.size(); ++at) {
    if (u32_of(b, at) == 0x80000001u) number_at = at;
  }
  ASSERT_NE(number_at, 0u);
  const std::size_t block_at = number_at - 53;
  EXPECT_EQ(u32_of(b, block_at + 65), block_at + 57);
  EXPECT_EQ(u32_of(b, block_at + 57), 3u);
  const std::uint32_t footer = u32_of(b, 8);
  const std::uint32_t directory = u32_of(b, 12);
  EXPECT_EQ(footer, written->main.end + 4 + 12);
  EXPECT_EQ(directory, footer + 30);
  EXPECT_EQ(u32_of(b, directory + 4), 1u);            // one block
  EXPECT_EQ(u32_of(b, directory + 8), 0xFFFFFFFFu);   // its negation
  EXPECT_EQ(u32_of(b, directory + 16), number_at);    // the entry names the number field
}

TEST(AutoloopWriter, stores_levels_as_the_whole_u32_range) {
  const std::pair<double, std::uint32_t> cases[] = {{0.5, 0x80000000u}, {1.0, 0xFFFFFFFFu}, {0.0, 0u}, {0.25, 0x40000000u}};
  for (const auto& [level, word] : cases) EXPECT_EQ(level_word(level), word) << level;
}

// Index files.

Bytes index_bytes(const IndexFile& file) { return *encode_index_file(file); }

AutoloopToSend loop_for(std::uint32_t slot, std::string name, std::uint32_t bars = 16) {
  AutoloopToSend loop;
  loop.venue = numbered_guid(1);
  loop.slot = slot;
  loop.name = std::move(name);
  loop.bars = bars;
  loop.main.intensity = {{0, 1.0}};
  return loop;
}

TEST(IndexWriter, renames_a_record_and_changes_nothing_else) {
  const Bytes before = index_bytes(generator::factory_index_file(
      kIndexExKind, {{33, "Dynamic Autoloop 9", 16}, {40, "Mine", 32}, {128, "Random Autoloop 32", 8}}));
  const auto read = read_index_file(before);
  const IndexRecord old = read->records[1];
  const auto after = write_index_files(before, loop_for(40, "Warehouse", 64));
  ASSERT_TRUE(after) << after.error().message();
  // "Mine" to "Warehouse": five UTF-16 units more, two bytes each.
  ASSERT_EQ(after->size(), before.size() + 10);
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(old.start), after->begin()));
  EXPECT_TRUE(std::equal(before.begin() + static_cast<std::ptrdiff_t>(old.end), before.end(),
                         after->begin() + static_cast<std::ptrdiff_t>(old.end + 10)));
  const auto renamed = read_index_file(*after);
  EXPECT_EQ(renamed->records[1].name, "Warehouse");
  EXPECT_EQ(renamed->records[1].bars, 64u);
  EXPECT_EQ(renamed->records[1].bank, old.bank);

  // Again on its own output: the same bytes.
  const auto twice = write_index_files(*after, loop_for(40, "Warehouse", 64));
  ASSERT_TRUE(twice);
  EXPECT_EQ(*twice, *after);
}

TEST(IndexWriter, adds_an_ex_slot_in_its_factory_place) {
  // Bank 1's Ex slots in factory order are 65..80 then 57..64: listed here 65, 71, 57 and 59.
  const IndexFile file = generator::factory_index_file(kIndexExKind, {{65, "a"}, {71, "b"}, {57, "c"}, {59, "d"}});
  const Bytes before = index_bytes(file);
  const auto after = write_index_files(before, loop_for(58, "Mine"));  // slot index 57
  ASSERT_TRUE(after) << after.error().message();
  const auto read = read_index_file(*after);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->records.size(), 5u);
  EXPECT_EQ(read->records[1].slot_index, 57u);  // records stay in slot order
  EXPECT_EQ(read->records[1].bank, 1u);
  EXPECT_EQ(read->records[1].name, "Mine");
  std::vector<std::uint32_t> expected = file.bank_lists[1];
  expected.insert(std::find(expected.begin(), expected.end(), 58u), 57u);
  EXPECT_EQ(read->bank_lists[1], expected);
  EXPECT_EQ(read->bank_lists[0], file.bank_lists[0]);
}

TEST(IndexWriter, refuses_what_it_cannot_change_safely) {
  const Bytes first = index_bytes(generator::factory_index_file(kIndexKind, {{1, "Dynamic Autoloop 1", 16}}));
  const Bytes ex = index_bytes(generator::factory_index_file(kIndexExKind, {}));
  IndexFile swapped = generator::factory_index_file(kIndexExKind, {});
  std::swap(swapped.bank_lists[0][0], swapped.bank_lists[0][1]);  // 0 and 1 out of factory order
  IndexFile foreign = generator::factory_index_file(kIndexExKind, {});
  std::erase(foreign.bank_lists[1], 8u);
  foreign.bank_lists[0].push_back(8);  // bank 1's slot 9 listed in bank 0
  Bytes padded = ex;
  padded.push_back(0);
  struct Case {
    const char* title;
    Bytes bytes;
    std::uint32_t slot;
    std::string_view code;
    std::string message;
  };
  const Case cases[] = {
      {"a slot of the first file without a record", first, 10, "empty-slot-not-known",
       "autoloop 10 is empty in a way lumvik doesn't fill yet"},
      {"the Ex file for a slot of the first", ex, 5, "check",
       "the new venue file failed a check (the other index file); nothing was written"},
      {"the first file for a slot of the Ex file", first, 40, "check",
       "the new venue file failed a check (the other index file); nothing was written"},
      {"a bank list out of factory order", index_bytes(swapped), 40, "empty-slot-not-known",
       "autoloop 40 is empty in a way lumvik doesn't fill yet"},
      {"a bank list holding another bank's slot", index_bytes(foreign), 40, "empty-slot-not-known",
       "autoloop 40 is empty in a way lumvik doesn't fill yet"},
      {"a padding byte", padded, 40, "autoloop-format", ""},
      {"an invalid request", ex, 200, "invalid", "the look can't be sent: slot"},
  };
  for (const Case& c : cases) {
    const auto result = write_index_files(c.bytes, loop_for(c.slot, "Mine"));
    ASSERT_FALSE(result) << c.title;
    EXPECT_EQ(result.error().code(), c.code) << c.title;
    if (!c.message.empty()) {
      EXPECT_EQ(result.error().message(), c.message) << c.title;
    }
  }
}

}  // namespace
}  // namespace lumvik
