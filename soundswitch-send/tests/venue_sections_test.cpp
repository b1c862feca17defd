// The venue-file section readers on generated venue files.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "sample_venue.h"
#include "soundswitch-send/sections/bank_names.h"
#include "soundswitch-send/sections/new_uuid.h"
#include "soundswitch-send/sections/position_list.h"
#include "soundswitch-send/sections/slot_table.h"
#include "soundswitch-send/sections/venue_lights.h"

namespace lumvik {
namespace {

using testing::kClub;
using testing::venue_bytes;
using Bytes = std::vector<std::uint8_t>;

// Returns the offset of the first match at or after `from`, or npos when there is none. `from` may
// equal the size but not exceed it, because it is added to begin() unchecked.
std::size_t find_bytes(const Bytes& bytes, const Bytes& pattern, std::size_t from = 0) {
  const auto it = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), pattern.begin(), pattern.end());
  return it == bytes.end() ? std::string::npos : static_cast<std::size_t>(it - bytes.begin());
}

Bytes id_bytes(const Guid& id) { return Bytes(id.bytes.begin(), id.bytes.end()); }

// Overwrites four bytes with v, lowest byte first: 5000 (0x1388) is stored as 88 13 00 00. The
// vector is not grown, so at + 4 must lie within it.
void put_u32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(VenueSections, find_venues_and_their_lights_by_pattern) {
  auto spec = generator::sample_venue_file();
  generator::VenueSpec second{testing::guid("0badf00d-0000-4000-8000-00000000000b"), "Bar Room", {spec.venues[0].lights[0]}, std::nullopt};
  // The light is a copy of the first venue's, so its node has to differ for the range checks below
  // to tell the two venues apart.
  second.lights[0].node = 77;
  spec.venues.push_back(second);
  const Bytes bytes = venue_bytes(spec);
  const auto venues = venue_lights(bytes);
  ASSERT_EQ(venues.size(), 2u);
  EXPECT_EQ(venues[0].name, "Club");
  ASSERT_EQ(venues[0].lights.size(), 2u);
  EXPECT_EQ(venues[0].lights[0].name, "Wash L");
  EXPECT_EQ(venues[0].lights[0].cells, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{21, 1}}));
  EXPECT_EQ(venues[0].lights[1].name, "Bar");
  EXPECT_EQ(venues[0].lights[1].node, 30u);
  EXPECT_EQ(venues[0].lights[1].cells, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{100000, 2}, {100001, 3}}));
  EXPECT_TRUE(venues[0].has_pair(1, 21));
  // Node 30 is the Bar's, but the Bar's cells pair 2 and 3 with 100000 and 100001, so 1 and 30
  // stand together nowhere.
  EXPECT_FALSE(venues[0].has_pair(1, 30));
  // The first venue's range ends where the second's name starts: node 77 is the second's.
  EXPECT_FALSE(venues[0].has_node(77));
  EXPECT_TRUE(venues[1].has_pair(1, 77));
}

TEST(VenueSections, take_a_multi_cell_light_of_count_zero_as_no_cells) {
  Bytes bytes = venue_bytes();
  // The bar's cell count follows its second name; 0 and 1025 collect nothing.
  const auto strings = scan_strings(bytes);
  const auto bar = std::find_if(strings.begin(), strings.end(), [&](const StringSpan& s) { return string_text(bytes, s) == "Bar"; });
  ASSERT_NE(bar, strings.end());
  const std::size_t count_at = (bar + 1)->end;
  for (const std::uint32_t count : {0u, 1025u}) {
    // The count is replaced in place and no byte moves, so count_at stays right for the second
    // round.
    put_u32(bytes, count_at, count);
    const auto venues = venue_lights(bytes);
    // With its count refused, the bar no longer claims the two cells behind it. They are then
    // listed as lights of their own, giving 2 + 2 = 4, with "Cell 1" at index 2.
    ASSERT_EQ(venues[0].lights.size(), 4u) << count;
    EXPECT_TRUE(venues[0].lights[1].cells.empty());
    EXPECT_EQ(venues[0].lights[2].name, "Cell 1");
    EXPECT_EQ(venues[0].lights[2].cells.size(), 1u);
  }
}

TEST(VenueSections, read_the_slot_table_of_both_runs) {
  const Bytes bytes = venue_bytes();
  const auto table = read_slot_table(bytes, kClub);
  ASSERT_TRUE(table) << table.error().message();
  ASSERT_EQ(table->venue.look_slots.size(), 128u);
  ASSERT_EQ(table->blocks.size(), 128u);
  EXPECT_EQ(table->venue.look_slots[0].name, "1");
  EXPECT_EQ(table->venue.look_slots[127].slot, 128u);
  EXPECT_TRUE(table->is_empty(1));
  EXPECT_TRUE(table->is_empty(128));
  // Slots count from 1, so 0 names no slot, and a slot the table does not list is not reported as
  // empty.
  EXPECT_FALSE(table->is_empty(0));
  // kHome is the id of a Position in this file, not of a venue, so the id occurs in the bytes and
  // still leads to no slots.
  const auto unknown = read_slot_table(bytes, testing::kHome);
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().kind, VenueSectionError::Kind::no_slots);
}

TEST(VenueSections, ignore_the_venue_id_where_it_is_only_data) {
  auto spec = generator::sample_venue_file();
  // The venue id also stands inside a Position's venue block and before its name.
  const Bytes bytes = venue_bytes(spec);
  std::size_t matches = 0;
  // The search resumes one byte after each match, and `at` can then be at most the size, as
  // find_bytes requires. Several matches show that finding the id is not enough to locate the
  // table.
  for (std::size_t at = 0; (at = find_bytes(bytes, id_bytes(kClub), at)) != std::string::npos; ++at) ++matches;
  EXPECT_GE(matches, 4u);
  EXPECT_TRUE(read_slot_table(bytes, kClub));
}

TEST(VenueSections, without_a_first_run_list_slots_from_33) {
  auto spec = generator::sample_venue_file();
  // Slots 1 to 32 make up the first run and 33 to 128 the second, so slot 5 now has no record. It
  // is not empty either: is_empty is true only for a listed slot.
  spec.venues[0].look_slots->first_run = false;
  const auto table = read_slot_table(venue_bytes(spec), kClub);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->venue.look_slots.front().slot, 33u);
  EXPECT_FALSE(table->record_index(5));
  EXPECT_FALSE(table->is_empty(5));
}

TEST(VenueSections, name_the_slot_that_does_not_read) {
  const Bytes clean = venue_bytes();
  const auto table = read_slot_table(clean, kClub);
  ASSERT_TRUE(table);
  struct Case {
    const char* title;
    std::function<void(Bytes&)> damage;
    VenueSectionError::Kind kind;
    std::uint32_t slot;
  };
  // Offsets come from the undamaged table and fit each case because each damages a fresh copy of
  // the same bytes. The index is dereferenced unchecked, so the slot must be listed.
  const auto record = [&](std::uint32_t slot) { return table->record_bytes[*table->record_index(slot)]; };
  // Blocks are indexed from 0 and errors name slots from 1: damage in blocks[9] must be reported
  // as slot 10, and damage in blocks[3] as slot 4.
  const Case cases[] = {
      // Slot 33 opens with 5 and 1 but its list count is impossible.
      {"slot 33 damaged", [&](Bytes& b) { put_u32(b, record(33).end - 4, 5000); }, VenueSectionError::Kind::slot_unreadable, 33},
      {"slot 7 damaged", [&](Bytes& b) { put_u32(b, record(7).end - 4, 5000); }, VenueSectionError::Kind::slot_unreadable, 7},
      {"a NaN fade", [&](Bytes& b) {
         const auto nan = std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN());
         // The fade is an eight-byte double that starts 16 bytes before the block's end, so the
         // loop below leaves the block's last eight bytes alone.
         const std::size_t at = table->blocks[9].bytes.end - 16;
         for (int i = 0; i < 8; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(nan >> (8 * i));
       }, VenueSectionError::Kind::slot_unreadable, 10},
      {"an empty flag of 2", [&](Bytes& b) { b[table->blocks[3].bytes.start + 4] = 2; }, VenueSectionError::Kind::slot_unreadable, 4},
  };
  for (const Case& c : cases) {
    Bytes bytes = clean;
    c.damage(bytes);
    const auto damaged = read_slot_table(bytes, kClub);
    ASSERT_FALSE(damaged) << c.title;
    EXPECT_EQ(damaged.error().kind, c.kind) << c.title;
    EXPECT_EQ(damaged.error().slot, c.slot) << c.title;
  }
  // A first run whose first record does not read is ignored: slots 33 to 128 remain.
  Bytes bytes = clean;
  // Unlike the cases above, this breaks the opening number of the run's first record, so the run
  // is not recognised at all: 128 - 32 = 96 slots are left.
  put_u32(bytes, record(1).start, 9);
  const auto second_only = read_slot_table(bytes, kClub);
  ASSERT_TRUE(second_only);
  EXPECT_EQ(second_only->venue.look_slots.size(), 96u);
}

TEST(VenueSections, refuse_two_second_runs) {
  Bytes bytes = venue_bytes();
  const auto table = read_slot_table(bytes, kClub);
  // Index 32 is slot 33, the first of the second run, and the run begins 20 bytes ahead of that
  // record. The copy reaches to the end of slot 128's block.
  const std::size_t run = table->record_bytes[32].start - 20;
  const Bytes copy(bytes.begin() + static_cast<std::ptrdiff_t>(run), bytes.begin() + static_cast<std::ptrdiff_t>(table->blocks[127].bytes.end));
  // The run is copied out first because a vector must not insert a range of its own elements.
  // Appending leaves the original run where it was, so both copies read and neither may be chosen.
  bytes.insert(bytes.end(), copy.begin(), copy.end());
  const auto twice = read_slot_table(bytes, kClub);
  ASSERT_FALSE(twice);
  EXPECT_EQ(twice.error().kind, VenueSectionError::Kind::two_slot_runs);
}

TEST(VenueSections, read_bank_names_before_the_second_run) {
  auto spec = generator::sample_venue_file();
  // The third name is empty and still keeps its place, so a name's index remains its bank's index.
  EXPECT_EQ(read_bank_names(venue_bytes(spec)), (std::vector<std::vector<std::string>>{{"Warm", "Cold", "", "Party"}}));
  spec.venues[0].look_slots->bank_names.reset();
  // Missing bank names give an empty result, not an error.
  EXPECT_TRUE(read_bank_names(venue_bytes(spec)).empty());
}

TEST(VenueSections, read_the_position_list_whole_or_not_at_all) {
  generator::VenueFileSpec without_cues = generator::sample_venue_file();
  without_cues.attribute_cues.clear();  // so that the Position list ends the file
  const Bytes bytes = venue_bytes(without_cues);
  const auto list = read_position_list(bytes);
  ASSERT_TRUE(list) << list.error().message();
  ASSERT_EQ(list->records.size(), 2u);
  EXPECT_EQ(list->records[0].name, "Home");
  EXPECT_EQ(list->records[1].venues[0].heads[0], (PositionHeadEntry{21, 0xFFFFFFFF, 0}));
  // The order lists record indexes and differs from file order here, which shows that `records` is
  // not rearranged by it: "Home" stays at index 0.
  EXPECT_EQ(list->order, (std::vector<std::uint32_t>{1, 0}));
  EXPECT_EQ(list->end, bytes.size());
  // find returns a pointer into the list's own records, so it is good only while the list lives.
  EXPECT_EQ(list->find(testing::kHome), &list->records[0]);

  Bytes repeated = bytes;
  // The order's last entry is the list's last four bytes. Changing 1, 0 to 1, 1 leaves record 0
  // unnamed, and the whole list is refused though its records still read.
  put_u32(repeated, list->end - 4, 1);  // order 1, 1: not a permutation
  const auto broken = read_position_list(repeated);
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error().kind, VenueSectionError::Kind::no_position_list);

  Bytes doubled = bytes;
  // The list runs to the end of the file, so copying from its start to the end appends exactly one
  // more complete list.
  doubled.insert(doubled.end(), bytes.begin() + static_cast<std::ptrdiff_t>(list->start), bytes.end());
  const auto two = read_position_list(doubled);
  ASSERT_FALSE(two);
  EXPECT_EQ(two.error().kind, VenueSectionError::Kind::two_position_lists);
}

TEST(VenueSections, make_version_4_ids_whose_text_is_the_canonical_uuid) {
  Guid ordered;
  for (std::uint8_t i = 0; i < 16; ++i) ordered.bytes[i] = i;
  // The first three groups print their bytes in reverse (bytes 0 to 3 as 03020100), the last eight
  // bytes in stored order.
  EXPECT_EQ(fmt_guid(ordered), "03020100-0504-0706-0809-0a0b0c0d0e0f");
  const auto a = new_uuid_v4();
  const auto b = new_uuid_v4();
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  const std::string text = fmt_guid(*a);
  // Character 14 opens the third group, which prints byte 7 first, so the version digit is the
  // high half of byte 7, not of byte 6.
  EXPECT_EQ(text[14], '4');
  // Character 19 is the high half of byte 8. Its top two bits must be 1 and 0, which leaves 8, 9,
  // a or b.
  EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
}

TEST(VenueSections, survive_a_file_of_strings_and_a_short_file) {
  Bytes bytes(4096, 0);
  for (std::size_t at = 0; at + 4 <= bytes.size(); at += 2) bytes[at] = 1;  // every even offset starts a string
  EXPECT_FALSE(read_slot_table(bytes, kClub));
  EXPECT_FALSE(read_position_list(bytes));
  // venue_lights has no error to return: finding nothing is an empty list, where the other two
  // readers fail.
  EXPECT_TRUE(venue_lights(bytes).empty());
  // Ten bytes cannot even hold the 16-byte venue id, so the search must stop without reading past
  // the end.
  EXPECT_FALSE(read_slot_table(Bytes(10, 0), kClub));
}

}  // namespace
}  // namespace lumvik
