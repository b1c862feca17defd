// The autoloop index files on generated files: whole, with each checked field broken or cut,
// with the order rules of records and bank lists; and the factory bank layout's names.
#include <gtest/gtest.h>

#include <functional>

#include "soundswitch/format/factory_banks.h"
#include "soundswitch/format/index_file.h"
#include "soundswitch/generator/broken_field.h"
#include "soundswitch/generator/sample_index.h"

namespace lumvik {
namespace {

using Bytes = std::vector<std::uint8_t>;
using generator::factory_index_file;

// Uses EXPECT because ASSERT can't be used in a function that returns a value; after a failed
// write the test goes on with whatever bytes there are. If marks is given, the writer notes each
// field's place in it for the tests that damage fields.
Bytes written(const IndexFile& file, FieldMarks* marks = nullptr) {
  Bytes bytes;
  EXPECT_TRUE(write_index_file(file, bytes, marks));
  return bytes;
}

// Slots count from 1: the first kind of file gets records from slots 1 to 32, the other from 33 to
// 128, with both ends of each range covered except slot 56 to 57 boundaries. The last sample has
// no records, only bank lists.
std::vector<IndexFile> samples() {
  return {factory_index_file(kIndexKind, {{1, "Dynamic Autoloop 1", 16}, {10, "Mine", 32}, {32, "Last", 8}}),
          factory_index_file(kIndexExKind, {{33, "Dynamic Autoloop 9", 16}, {57, "Upbeat Autoloop 25", 64},
                                            {128, "Random Autoloop 32", 128}}),
          factory_index_file(kIndexKind, {})};
}

TEST(IndexFile, reads_generated_files_back) {
  for (const IndexFile& file : samples()) {
    const Bytes bytes = written(file);
    const auto read = read_index_file(bytes);
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_EQ(read->kind, file.kind);
    EXPECT_EQ(read->bank_names, file.bank_names);
    EXPECT_EQ(read->bank_lists, file.bank_lists);
    ASSERT_EQ(read->records.size(), file.records.size());
    // The records' start and end are left out here because they are places in the written bytes;
    // they are checked separately below.
    for (std::size_t i = 0; i < file.records.size(); ++i) {
      EXPECT_EQ(read->records[i].name, file.records[i].name);
      EXPECT_EQ(read->records[i].slot_index, file.records[i].slot_index);
      EXPECT_EQ(read->records[i].bars, file.records[i].bars);
      EXPECT_EQ(read->records[i].bank, file.records[i].bank);
    }
  }
  const Bytes one = written(samples()[0]);
  const auto read = read_index_file(one);
  // The names end at 114 and the count takes 4 bytes, which gives 118.
  EXPECT_EQ(read->records[0].start, 118u);  // after the header, four names and the count
  EXPECT_EQ(read->records[1].start, read->records[0].end);
}

// Damages each marked field in two ways, by breaking its value and by ending the file at it. Each
// damaged copy comes with the error it should cause, and comparing the text also checks the offset
// in it.
TEST(IndexFile, each_broken_or_cut_field_fails_with_its_own_text_and_offset) {
  for (const IndexFile& file : samples()) {
    FieldMarks marks;
    const Bytes bytes = written(file, &marks);
    for (const FieldMark& mark : marks) {
      for (const auto& broken : {generator::break_field(bytes, mark), generator::cut_at_field(bytes, mark)}) {
        const auto read = read_index_file(broken.bytes);
        ASSERT_FALSE(read) << "field at " << mark.at;
        EXPECT_EQ(read.error().text(), broken.expected.text()) << "field at " << mark.at;
      }
    }
  }
}

// Offsets in these files: the header (24 bytes) and the four factory bank names end at 114,
// where the count of records stands; a record named "a" is 28 bytes long.
TEST(IndexFile, records_and_bank_lists_keep_their_order_rules) {
  const auto kind2 = [](std::vector<generator::SlotRecord> slots) { return factory_index_file(kIndexKind, slots); };
  const auto kind3 = [](std::vector<generator::SlotRecord> slots) { return factory_index_file(kIndexExKind, slots); };
  struct Case {
    const char* name;
    IndexFile file;
    // Runs on a file the generator has already made consistent, so each case breaks just the rule
    // it is about.
    std::function<void(IndexFile&)> change;
    // The exact error expected; an empty text means that the file must be read without one.
    std::string text;
  };
  const auto at = [](std::size_t offset, const char* what) {
    return "at " + std::to_string(offset) + ": " + what + " isn't what the format says";
  };
  std::vector<generator::SlotRecord> dynamic_ex;
  // Makes 24 records with indexes 32 to 55. Together with 0 to 7, which are listed without records
  // in this file, they fill Dynamic's 32 places.
  for (std::uint32_t slot = 33; slot <= 56; ++slot) dynamic_ex.push_back({slot, "a"});
  // A record's index stands 4 bytes into the record. The first record starts at 118, so its index
  // is at 122; the second starts 28 bytes later at 146, so its index is at 150. Without records
  // the first bank list's count is at 118 and its first entry at 122.
  const std::vector<Case> cases = {
      {"no records and four empty lists", kind2({}), [](IndexFile&) {}, ""},
      {"Dynamic holding 0 to 7 and 32 to 55, records for 32 to 55", kind3(dynamic_ex), [](IndexFile&) {}, ""},
      {"nine entries in a kind-2 list", kind2({}), [](IndexFile& f) { f.bank_lists[0] = {0, 1, 2, 3, 4, 5, 6, 7, 8}; },
       at(118, "the count of a bank's list")},
      {"slot index 3 twice", kind2({{4, "a"}, {5, "a"}}), [](IndexFile& f) { f.records[1].slot_index = 3; },
       at(150, "a record's index")},
      {"slot index 5 then 4", kind2({{6, "a"}, {7, "a"}}),
       [](IndexFile& f) { f.records[0].slot_index = 5, f.records[1].slot_index = 4; }, at(150, "a record's index")},
      {"slot index 40 in a kind-2 file", kind2({{1, "a"}}), [](IndexFile& f) { f.records[0].slot_index = 40; },
       at(122, "a record's index")},
      {"index 32 listed under Upbeat while its record says Dynamic", kind3({{33, "a"}}),
       [](IndexFile& f) {
         // Moves index 32 from the first list to the second but leaves the record's bank alone.
         // The error is then reported at the list entry, not at the record.
         std::erase(f.bank_lists[0], 32u);
         f.bank_lists[1].insert(f.bank_lists[1].begin(), 32u);
       },
       at(187, "an autoloop in a bank's list")},
      {"an index in two lists", kind3({}), [](IndexFile& f) { f.bank_lists[1].insert(f.bank_lists[1].begin(), 0u); },
       at(159, "an autoloop in a bank's list")},
      {"an index past 127", kind3({}), [](IndexFile& f) { f.bank_lists[0].insert(f.bank_lists[0].begin(), 128u); },
       at(122, "an autoloop in a bank's list")},
      {"a record in no list", kind2({{1, "a"}}), [](IndexFile& f) { std::erase(f.bank_lists[0], 0u); },
       at(118, "a record missing from its bank's list")},
  };
  // Takes each case by value because change alters its file, and the cases are const.
  for (Case c : cases) {
    c.change(c.file);
    // The writer accepts files that break the order rules, and written expects it to; only the
    // reader turns them down.
    const auto read = read_index_file(written(c.file));
    if (c.text.empty()) {
      EXPECT_TRUE(read) << c.name << ": " << read.error().text();
    } else {
      ASSERT_FALSE(read) << c.name;
      EXPECT_EQ(read.error().text(), c.text) << c.name;
    }
  }
}

TEST(IndexFile, names_a_kind_it_does_not_know_and_bytes_left_over) {
  Bytes bytes = written(samples()[0]);
  bytes.push_back(0);
  // The added byte is the last one, so the leftover starts at the new size minus 1.
  EXPECT_EQ(read_index_file(bytes).error().text(), "bytes left over from " + std::to_string(bytes.size() - 1));
  bytes.pop_back();
  // The kind is stored at offset 16, and 4 is none that the reader knows.
  bytes[16] = 4;
  EXPECT_EQ(read_index_file(bytes).error().text(), "version 4 at 16 isn't one lumvik reads");
  // Puts the right kind back, so that the next error can only come from the container's offset.
  bytes[16] = 2;
  // Byte 12 is part of the field that starts at 8, as the error shows, so a reader that looked
  // only at that field's first four bytes would miss the change.
  bytes[12] = 1;
  EXPECT_EQ(read_index_file(bytes).error().text(),
            "at 8: an offset in an index file's container doesn't point where it must");
}

// The number in a name is the place in the bank's list, not the slot. Dynamic lists indexes 0 to 7
// and then 32 onwards, so slot 33, with index 32, is its ninth: "Dynamic Autoloop 9".
TEST(FactoryBanks, default_names_follow_the_factory_lists) {
  const std::pair<std::uint32_t, const char*> names[] = {
      {1, "Dynamic Autoloop 1"},  {9, "Upbeat Autoloop 1"},   {10, "Upbeat Autoloop 4"},
      {17, "Smooth Autoloop 5"},  {21, "Smooth Autoloop 1"},  {33, "Dynamic Autoloop 9"},
      {57, "Upbeat Autoloop 25"}, {128, "Random Autoloop 32"}};
  for (const auto& [slot, name] : names) EXPECT_EQ(default_autoloop_name(slot), name) << slot;
  // Slots run from 1 to 128, so the numbers just outside have no name.
  EXPECT_FALSE(default_autoloop_name(0));
  EXPECT_FALSE(default_autoloop_name(129));
  // Four banks of 32 make up the 128 slots; a bank past the last gives an empty list.
  for (std::uint32_t bank = 0; bank < 4; ++bank) EXPECT_EQ(factory_bank_list(bank).size(), 32u);
  EXPECT_TRUE(factory_bank_list(4).empty());
}

}  // namespace
}  // namespace lumvik
