// The autoloop container reader on generated files: whole, then with each checked field
// broken or cut in turn, each failure with its exact text and offset.
#include <gtest/gtest.h>

#include "largest_allocation.h"
#include "soundswitch/format/container_layout.h"
#include "soundswitch/format/container_reader.h"
#include "soundswitch/format/container_writer.h"
#include "soundswitch/generator/broken_field.h"
#include "soundswitch/generator/sample_autoloop.h"

namespace lumvik {
namespace {

using Bytes = std::vector<std::uint8_t>;
using generator::numbered_guid;
using generator::sample_autoloop;
using generator::SampleShape;

// One shape of sample file; the name appears in failure messages to tell which shape went wrong.
struct Variant {
  const char* name;
  SampleShape shape;
};

// The shapes differ in their sections, sub-version and movements, so that optional parts of the
// format are tested both present and absent.
std::vector<Variant> variants() {
  return {
      {"two sections, sub-version 13, movements", {{numbered_guid(1), numbered_guid(2)}, 2, 3, 1, 16, 13, 1}},
      {"one section, sub-version 12, movements", {{numbered_guid(1)}, 3, 2, 2, 32, 12, 2}},
      {"no movement block", {{numbered_guid(1)}, 1, 1, 0, 8, 13, 3}},
      {"no section", {{}, 0, 0, 0, 16, 12, 4}},
  };
}

// Writes each sample and reads it back. This proves that writer and reader agree with each other;
// a mistake made the same way in both would pass here.
TEST(ContainerReader, reads_generated_files_back_to_their_content) {
  for (const auto& v : variants()) {
    const AutoloopFile file = sample_autoloop(v.shape);
    const auto read = read_container(write_container(file));
    ASSERT_TRUE(read) << v.name << ": " << read.error().text();
    EXPECT_EQ(*read, file) << v.name;
  }
}

// The writer records a mark for each field as it writes, and break_field uses a mark to damage the
// bytes and to predict the error. The test therefore needs no offsets of its own and follows the
// layout when it changes.
TEST(ContainerReader, each_broken_field_fails_with_its_own_text_and_offset) {
  for (const auto& v : variants()) {
    FieldMarks marks;
    const Bytes bytes = write_container(sample_autoloop(v.shape), &marks);
    // Without this check an empty list of marks would let the loop below pass without testing
    // anything.
    ASSERT_GT(marks.size(), 20u);
    for (const FieldMark& mark : marks) {
      const auto broken = generator::break_field(bytes, mark);
      const auto read = read_container(broken.bytes);
      ASSERT_FALSE(read) << v.name << ": field at " << mark.at << " (" << mark.description << ") broke nothing";
      EXPECT_EQ(read.error().text(), broken.expected.text()) << v.name << ": field at " << mark.at;
    }
  }
}

// Uses the same marks to shorten the file instead of damaging it, so the error must come from
// running out of bytes at that field.
TEST(ContainerReader, a_file_cut_at_any_field_ends_inside_that_field) {
  for (const auto& v : variants()) {
    FieldMarks marks;
    const Bytes bytes = write_container(sample_autoloop(v.shape), &marks);
    for (const FieldMark& mark : marks) {
      const auto cut = generator::cut_at_field(bytes, mark);
      const auto read = read_container(cut.bytes);
      ASSERT_FALSE(read);
      EXPECT_EQ(read.error().text(), cut.expected.text()) << v.name << ": cut at " << mark.at;
    }
  }
}

TEST(ContainerReader, says_exactly_what_is_wrong) {
  // The smallest sample, with no section, is the base for the changed cases; each case edits its
  // own copy, so changes don't add up.
  const Bytes minimal = write_container(sample_autoloop({{}, 0, 0, 0, 16, 12, 1}));
  const auto with = [&](auto change) {
    Bytes b = minimal;
    change(b);
    return b;
  };
  // Here the texts are written out by hand, not predicted by the generator. Three bytes are too
  // few for the magic and give the same text as an empty file, while four correct bytes get past
  // it and fail at offset 4. The appended byte lands at index minimal.size(), which is the offset
  // the message must give.
  const struct {
    const char* name;
    Bytes bytes;
    std::string text;
  } cases[] = {
      {"empty", {}, "not a SoundSwitch file (its first four bytes)"},
      {"three bytes", {0xAA, 0xAA, 0x09}, "not a SoundSwitch file (its first four bytes)"},
      {"the magic alone", {0xAA, 0xAA, 0x09, 0x55}, "the file ends inside a field at 4"},
      {"container version 2", with([](Bytes& b) { b[4] = 2; }), "at 4: the container's version isn't what the format says"},
      {"sub-version 14", with([](Bytes& b) { b[16] = 14; }), "version 14 at 16 isn't one lumvik reads"},
      {"a byte after the Main track", with([](Bytes& b) { b.push_back(0); }),
       "bytes left over from " + std::to_string(minimal.size())},
  };
  for (const auto& c : cases) {
    const auto read = read_container(c.bytes);
    ASSERT_FALSE(read) << c.name;
    EXPECT_EQ(read.error().text(), c.text) << c.name;
  }
}

TEST(ContainerReader, sub_version_13_closes_with_one_empty_list_per_track_of_the_file) {
  auto two_tracks = sample_autoloop({{numbered_guid(1)}, 2, 1, 0, 16, 13, 1});
  const Bytes bytes = write_container(two_tracks);
  // Only the sub-version changes on the same content, so the difference in size comes from the
  // version alone: 4 + 2 * 12 = 28 bytes for two tracks.
  two_tracks.sub_version = 12;
  const Bytes as_12 = write_container(two_tracks);
  EXPECT_EQ(bytes.size(), as_12.size() + 4 + 2 * 12);  // the u32 1 and two lists of three u32
  const Bytes no_track = write_container(sample_autoloop({{}, 0, 0, 0, 16, 13, 1}));
  const Bytes no_track_12 = write_container(sample_autoloop({{}, 0, 0, 0, 16, 12, 1}));
  // With no track the lists disappear but the leading u32 stays, so the difference is 4 bytes and
  // not 0.
  EXPECT_EQ(no_track.size(), no_track_12.size() + 4);
  EXPECT_TRUE(read_container(bytes));
  EXPECT_TRUE(read_container(no_track));
}

TEST(ContainerReader, a_position_cue_names_a_number_of_its_own_tracks_table) {
  auto file = sample_autoloop({{numbered_guid(1)}, 2, 1, 0, 16, 13, 1});
  file.sections[0].tracks[1].position_table[0].number = 99;  // only the second track has 99
  // A reader that gathered the tables of all tracks before checking would find 99 and accept this
  // file; the lookup has to stay within the cue's own track.
  file.sections[0].tracks[0].position_cues[0].number = 99;
  FieldMarks marks;
  const Bytes bytes = write_container(file, &marks);
  const auto read = read_container(bytes);
  ASSERT_FALSE(read);
  // Compares the description only, so the offset of the error isn't tested here.
  EXPECT_EQ(read.error().description, container::desc::kPositionCueNotInTable);
}

// Sets each count in turn to 4294967295 and watches the largest single allocation. Reserving room
// for that many elements, even of one byte each, would take about 4 GiB, far over the bound of
// eight times the file's size.
TEST(ContainerReader, a_count_of_all_ones_allocates_nothing_before_it_is_followed) {
  FieldMarks marks;
  const Bytes bytes = write_container(sample_autoloop({{numbered_guid(1)}, 1, 1, 1, 16, 13, 1}), &marks);
  for (const FieldMark& mark : marks) {
    // Other fields are left alone; only a count could make the reader reserve memory from a number
    // in the file.
    if (mark.rule != FieldRule::count) continue;
    Bytes huge = bytes;
    for (std::size_t i = 0; i < 4; ++i) huge[mark.at + i] = 0xFF;  // the rest of the file follows
    // Reset right before the read, so that writing the sample and copying the bytes don't count
    // towards the measurement.
    testing::reset_largest_allocation();
    const auto read = read_container(huge);
    EXPECT_FALSE(read);
    EXPECT_LT(testing::largest_allocation(), bytes.size() * 8) << "count at " << mark.at;
  }
}

}  // namespace
}  // namespace lumvik
