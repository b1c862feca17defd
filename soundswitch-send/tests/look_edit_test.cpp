// The look edit on generated venue files: the bytes it changes, the bytes it keeps, the
// header, Positions and its refusals.
#include <gtest/gtest.h>

#include <algorithm>

#include "sample_venue.h"
#include "soundswitch-send/edit/look_edit.h"
#include "soundswitch-send/sections/position_list.h"

namespace lumvik {
namespace {

using testing::kClub;
using testing::red_look;
using Bytes = std::vector<std::uint8_t>;

// Dereferences the result of u32_at without testing it, so `at` must leave four readable bytes in
// the file. The tests use it for the header words at offsets 8 and 12.
std::uint32_t u32(const Bytes& b, std::size_t at) { return *u32_at(b, at); }

// By default the plan writes into an empty slot with no Position. LookPlan takes `replace` before
// the mode and id, while this helper takes it last, so the arguments must be reordered here when
// either list changes.
LookPlan plan(LookToSend look, PositionMode mode = PositionMode::none, Guid id = {}, bool replace = false) {
  return LookPlan{std::move(look), replace, mode, id};
}

// Sets each byte to 0xA0 and then the last one to `n`, so different numbers give different ids and
// the expected values can be built again in a check.
Guid numbered_id(std::uint8_t n) {
  Guid id;
  id.bytes.fill(0xA0);
  id.bytes[15] = n;
  return id;
}

// Every byte outside [start, end) of the old file stands in the new one, shifted after it.
void expect_same_outside(const Bytes& old_file, const Bytes& new_file, std::size_t start, std::size_t end,
                         std::size_t new_end) {
  // Starts at offset 16 because the header words at 8 and 12 change with the file's size; a test
  // that cares about the header checks it separately.
  EXPECT_TRUE(std::equal(old_file.begin() + 16, old_file.begin() + static_cast<std::ptrdiff_t>(start), new_file.begin() + 16));
  // `new_end` is where the byte at the old `end` now stands. With an old end of 500 and a growth
  // of 40 it must be 540, or the tails compare out of step.
  EXPECT_TRUE(std::equal(old_file.begin() + static_cast<std::ptrdiff_t>(end), old_file.end(),
                         new_file.begin() + static_cast<std::ptrdiff_t>(new_end)));
}

// Fills the empty slot 5 with entries of many kinds, given out of order, then checks three things:
// the header words, the record and movement block as read back, and the untouched bytes around
// both.
TEST(LookEdit, grows_the_file_and_moves_the_header_by_the_growth) {
  const Bytes old_file = testing::venue_bytes();
  const auto old_table = *read_slot_table(old_file, kClub);
  LookToSend look = red_look(5);
  // A light adds an entry only to the lists it has a value for. Cell 3 has an intensity but no
  // colour, and the cell 2 light below has a colour but no intensity, so both lists end with two
  // entries, not three.
  look.lights.push_back({3, 0.25, std::nullopt, 0.5});
  look.lights.push_back({2, std::nullopt, Colour{1, 2, 3}, std::nullopt});  // written sorted by cell
  look.movements = {{3, 4, 0.5, 0.75}, {1, 2, 0.1, 0.2}};
  // Given with the higher node first, to show that attributes are written sorted by node: 21 has
  // to come back ahead of 100001.
  look.attributes = {{100001, 9, 0x7F}, {21, 4, 1}};
  const auto result = apply_looks(old_file, {plan(look)}, {});
  ASSERT_TRUE(result) << result.error().message();
  const Bytes& new_file = result->bytes;
  // Both sizes are made signed before subtracting, so the same calculation gives a negative growth
  // when a file shrinks instead of wrapping round.
  const std::int64_t growth = static_cast<std::int64_t>(new_file.size()) - static_cast<std::int64_t>(old_file.size());
  EXPECT_GT(growth, 0);
  // The words at 8 and 12 both depend on the file's length, so each has to move by exactly the
  // growth. The eight bytes before them must stay as they were.
  EXPECT_EQ(u32(new_file, 8), u32(old_file, 8) + growth);
  EXPECT_EQ(u32(new_file, 12), u32(old_file, 12) + growth);
  EXPECT_TRUE(std::equal(old_file.begin(), old_file.begin() + 8, new_file.begin()));

  const auto table = read_slot_table(new_file, kClub);
  ASSERT_TRUE(table);
  // Records and blocks are indexed from 0 while looks name slots from 1, so slot 5 is index 4 here
  // and for `blocks` below.
  const LookSlotRecord& record = table->venue.look_slots[4];
  EXPECT_EQ(record.name, "Red");
  ASSERT_EQ(record.intensities.size(), 2u);
  EXPECT_EQ(record.intensities[0].cell, 1u);
  EXPECT_EQ(record.intensities[1].cell, 3u);
  ASSERT_EQ(record.colours.size(), 2u);
  EXPECT_EQ(record.colours[0].cell, 1u);
  // This is cell 2's colour {1, 2, 3}, packed one byte each under a top byte of 0xFF.
  EXPECT_EQ(record.colours[1].colour, 0xFF010203u);
  ASSERT_EQ(record.attributes.size(), 2u);
  EXPECT_EQ(record.attributes[0].node, 21u);
  // The one-byte value 0x7F is repeated in all four bytes of the stored word.
  EXPECT_EQ(record.attributes[1].value, 0x7F7F7F7Fu);
  // Unlike the vectors above, is_empty takes the slot number itself, so 5 is right here and 4
  // would ask about another slot.
  EXPECT_FALSE(table->is_empty(5));
  const LookMovementBlock& block = table->blocks[4];
  EXPECT_EQ(block.empty_flag, 0);
  ASSERT_EQ(block.movements.size(), 2u);
  EXPECT_EQ(block.movements[0].cell, 1u);
  // The fade is kept in the slot's movement block, not in its record, so an edit has to write both
  // places for one look.
  EXPECT_EQ(block.fade_in, 1.5);
  // Between the record and its block every byte is the old one, shifted by the record's growth.
  const std::size_t record_growth = (result->look_records[0].end - result->look_records[0].start) -
                                    (old_table.record_bytes[4].end - old_table.record_bytes[4].start);
  // The record and its block are apart in the file, so the bytes between them move by the record's
  // growth only. The block's own growth shifts just what follows the block.
  EXPECT_TRUE(std::equal(old_file.begin() + static_cast<std::ptrdiff_t>(old_table.record_bytes[4].end),
                         old_file.begin() + static_cast<std::ptrdiff_t>(old_table.blocks[4].bytes.start),
                         new_file.begin() + static_cast<std::ptrdiff_t>(old_table.record_bytes[4].end + record_growth)));
  // Covers the rest of the file: all before the record and all after the block. Together with the
  // check above, only the record, the block and the header may differ.
  expect_same_outside(old_file, new_file, old_table.record_bytes[4].start, old_table.blocks[4].bytes.end,
                      table->blocks[4].bytes.end);
}

// Writes slot 7 with a 200-character name and then replaces it with the short look, so the second
// edit has to move the tail backwards and lower the header words.
TEST(LookEdit, shrinks_the_file_when_the_new_record_is_shorter) {
  const Bytes empty_file = testing::venue_bytes();
  LookToSend big = red_look(7);
  big.name = std::string(200, 'x');
  const auto first = apply_looks(empty_file, {plan(big)}, {});
  ASSERT_TRUE(first);
  const Bytes& old_file = first->bytes;
  const auto old_table = *read_slot_table(old_file, kClub);
  // `replace` must be true here: the slot was filled by the first edit, and a filled slot is
  // refused without it.
  const auto result = apply_looks(old_file, {plan(red_look(7), PositionMode::none, {}, true)}, {});
  ASSERT_TRUE(result) << result.error().message();
  const std::int64_t growth = static_cast<std::int64_t>(result->bytes.size()) - static_cast<std::int64_t>(old_file.size());
  // The name goes from 200 characters to the three of "Red". That is 197 fewer at two bytes each,
  // so the file loses 394 bytes and nothing else changes size.
  EXPECT_EQ(growth, -2 * 197);
  EXPECT_EQ(u32(result->bytes, 8), u32(old_file, 8) + growth);
  const auto table = *read_slot_table(result->bytes, kClub);
  expect_same_outside(old_file, result->bytes, old_table.record_bytes[6].start, old_table.blocks[6].bytes.end,
                      table.blocks[6].bytes.end);
}

// A coarse value is one byte repeated four times, a fine one is a 16-bit value repeated twice.
// Half is 0x80 or 0x8000, so the two words differ, while 0 and 1.0 fill the word with zeros or
// ones.
TEST(LookEdit, writes_pan_words_of_8_and_16_bits) {
  const struct {
    double pan;
    bool fine;
    std::uint32_t word;
  } cases[] = {{0.5, false, 0x80808080}, {0.5, true, 0x80008000}, {1.0, false, 0xFFFFFFFF}, {1.0, true, 0xFFFFFFFF}, {0, true, 0}};
  for (const auto& c : cases) EXPECT_EQ(position_word(c.pan, c.fine), c.word) << c.pan << " " << c.fine;
}

// The sample file already holds two Positions, so the ones created for `a` and `b` become records
// 2 and 3. Creating, reusing and refusing to reuse are then tried on the same result.
TEST(LookEdit, numbers_new_positions_after_the_list_and_shows_them_last) {
  const Bytes old_file = testing::venue_bytes();
  LookToSend a = red_look(1);
  a.aim = testing::aim_at(0.5, false, "Front");
  LookToSend b = red_look(2);
  b.aim = testing::aim_at(1.0, true, "Back");
  const auto result = apply_looks(old_file, {plan(a, PositionMode::create, numbered_id(1)), plan(b, PositionMode::create, numbered_id(2))}, {});
  ASSERT_TRUE(result) << result.error().message();
  const auto list = read_position_list(result->bytes);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->records.size(), 4u);
  EXPECT_EQ(list->records[2].id, numbered_id(1));
  EXPECT_EQ(list->records[2].number, 2u);
  EXPECT_EQ(list->records[3].name, "Back");
  // Pan 1.0 in fine mode gives all ones. The other word repeats 0x4000, a quarter of the 16-bit
  // range.
  EXPECT_EQ(list->records[3].venues[0].heads[0], (PositionHeadEntry{21, 0xFFFFFFFF, 0x40004000}));
  // The display order is a list of record numbers kept apart from the records. The sample's own
  // order 1, 0 must survive, with 2 and 3 added behind it.
  EXPECT_EQ(list->order, (std::vector<std::uint32_t>{1, 0, 2, 3}));
  ASSERT_TRUE(result->look_positions[1]);
  // look_positions runs parallel to the looks passed in, so index 1 belongs to `b`, and its byte
  // range must point at the record just read from the list.
  EXPECT_EQ(result->look_positions[1]->bytes.start, list->records[3].start);
  const auto table = *read_slot_table(result->bytes, kClub);
  // The look holds the Position's id, not its number in the list, so the id given in the plan must
  // be found again in slot 2's record.
  EXPECT_EQ(table.venue.look_slots[1].aims[0].position, numbered_id(2));

  // Sent again unchanged, the Position is reused: the list stays as it is.
  const auto again = apply_looks(result->bytes, {plan(a, PositionMode::reuse, numbered_id(1), true)}, {});
  ASSERT_TRUE(again) << again.error().message();
  EXPECT_EQ(read_position_list(again->bytes)->records.size(), 4u);
  EXPECT_EQ(again->bytes.size(), result->bytes.size());
  EXPECT_EQ(again->look_positions[0]->bytes.start, list->records[2].start);

  // Renamed in SoundSwitch meanwhile: the reuse is refused.
  LookToSend renamed = a;
  // The id still matches, but the stored name is "Front". Reuse therefore compares the contents as
  // well, and a Position that was edited since isn't silently taken for the look's own aim.
  renamed.aim->name = "Frunt";
  const auto differs = apply_looks(result->bytes, {plan(renamed, PositionMode::reuse, numbered_id(1), true)}, {});
  ASSERT_FALSE(differs);
  EXPECT_EQ(differs.error().message(), "the new venue file failed a check (Position differs); nothing was written");
}

// The third argument adds Positions without any look, so one new record joins the sample's two.
// The second call names a Position's id as the venue, which no venue has, and must be refused.
TEST(LookEdit, adds_positions_for_other_sends) {
  const Bytes old_file = testing::venue_bytes();
  const auto result = apply_looks(old_file, {}, {{testing::aim_at(0.2), kClub, PositionMode::create, numbered_id(9)}});
  ASSERT_TRUE(result) << result.error().message();
  EXPECT_EQ(read_position_list(result->bytes)->records.size(), 3u);
  const auto unknown = apply_looks(old_file, {}, {{testing::aim_at(0.2), testing::kHome, PositionMode::create, numbered_id(9)}});
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().code(), "no-venue");
}

// Each row breaks one rule and compares the whole message, because the text tells the user which
// slot, cell, node or venue was at fault.
TEST(LookEdit, refuses_what_it_must_not_write) {
  const Bytes empty_file = testing::venue_bytes();
  auto spec = generator::sample_venue_file();
  spec.venues[0].look_slots->looks = {{9, "DJ's own", {{1, 0.5}}, 2.0}};
  const Bytes dj_file = testing::venue_bytes(spec);
  auto no_first = generator::sample_venue_file();
  // Without this run the table has no slot 5, so a look that is otherwise valid fails on its slot.
  no_first.venues[0].look_slots->first_run = false;
  const Bytes no_first_file = testing::venue_bytes(no_first);
  // Changes one thing in a look that would be accepted, so the refusal can only come from that
  // change.
  const auto with = [](std::function<void(LookToSend&)> change) {
    LookToSend look = red_look(5);
    change(look);
    return look;
  };
  const struct {
    const char* title;
    // A reference, so the rows share the files above instead of copying them; those files must
    // outlive the array.
    const Bytes& file;
    std::vector<LookPlan> looks;
    std::string message;
  } cases[] = {
      {"a slot twice", empty_file, {plan(red_look(5)), plan(red_look(5))}, "the look can't be sent: a slot twice"},
      {"a foreign look", dj_file, {plan(red_look(9))}, "slot 9 holds a look lumvik didn't write"},
      {"a slot the table lacks", no_first_file, {plan(red_look(5))}, "the look can't be sent: slot"},
      {"an unknown cell", empty_file, {plan(with([](LookToSend& l) { l.lights[0].cell = 99; }))}, "cell 99 isn't in the venue"},
      {"an unknown node", empty_file, {plan(with([](LookToSend& l) { l.attributes = {{5, 1, 1}}; }))}, "node 5 isn't in the venue's tree"},
      {"a head on the wrong node", empty_file, {plan(with([](LookToSend& l) { l.aim = testing::aim_at(0.5); l.aim->heads[0].node = 30; }), PositionMode::create, numbered_id(1))}, "cell 1 with node 30 isn't in the venue"},
      {"an aim without a mode", empty_file, {plan(with([](LookToSend& l) { l.aim = testing::aim_at(0.5); }))}, "the look can't be sent: aim without a Position mode"},
      {"a taken id", empty_file, {plan(with([](LookToSend& l) { l.aim = testing::aim_at(0.5); }), PositionMode::create, testing::kHome)}, "the look can't be sent: new Position id taken"},
      {"a Position gone", empty_file, {plan(with([](LookToSend& l) { l.positions = {{1, numbered_id(4)}}; }))}, "the Position cell 1 takes isn't in the project, or has no pan and tilt for it"},
      {"an unknown venue", empty_file, {plan(red_look(5, testing::kHome))}, "no venue " + fmt_guid(testing::kHome) + " in the venue file"},
  };
  for (const auto& c : cases) {
    const auto result = apply_looks(c.file, c.looks, {});
    ASSERT_FALSE(result) << c.title;
    EXPECT_EQ(result.error().message(), c.message) << c.title;
  }
  // The foreign slot is written once the look may replace it; an existing Position is taken.
  EXPECT_TRUE(apply_looks(dj_file, {plan(red_look(9), PositionMode::none, {}, true)}, {}));
  // The counterpart to the missing Position above: kHome is in the sample's list and has values
  // for cell 1, so the same kind of look is accepted.
  EXPECT_TRUE(apply_looks(empty_file, {plan(with([](LookToSend& l) { l.positions = {{1, testing::kHome}}; }))}, {}));
}

// Sets the header word at 8 to 0xFFFFFFFF, the largest it can hold. Adding the look's growth would
// wrap to a small number, so the edit has to be refused.
TEST(LookEdit, refuses_a_header_that_would_leave_32_bits) {
  Bytes file = testing::venue_bytes();
  for (std::size_t i = 8; i < 12; ++i) file[i] = 0xFF;
  const auto result = apply_looks(file, {plan(red_look(5))}, {});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message(), "the new venue file failed a check (header size); nothing was written");
}

// A look needs no lights: its record is written with empty lists and the movements go to the
// slot's block, again sorted by cell although cell 2 is given first.
TEST(LookEdit, writes_a_look_of_only_movements_with_empty_lists) {
  LookToSend look = red_look(3);
  look.lights.clear();
  look.movements = {{2, 1, 0.5, 0.5}, {1, 1, 0.5, 0.5}};
  const auto result = apply_looks(testing::venue_bytes(), {plan(look)}, {});
  ASSERT_TRUE(result);
  const auto table = *read_slot_table(result->bytes, kClub);
  const LookSlotRecord& r = table.venue.look_slots[2];
  EXPECT_TRUE(r.intensities.empty() && r.strobes.empty() && r.colours.empty() && r.aims.empty() && r.attributes.empty());
  EXPECT_EQ(table.blocks[2].movements.size(), 2u);
  EXPECT_EQ(table.blocks[2].movements[0].cell, 1u);
}

}  // namespace
}  // namespace lumvik
