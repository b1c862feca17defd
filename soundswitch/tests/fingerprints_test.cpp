// Autoloop fingerprints and factory recognition, with factory tables made from generated
// autoloops; the slot reader on real files; the look slots' emptiness.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/sha256.h"
#include "core/base/byte_writer.h"
#include "core/files/tests/temp_folder.h"
#include "soundswitch/autoloops/autoloop_slots.h"
#include "soundswitch/autoloops/fingerprints.h"
#include "soundswitch/autoloops/sha256_stream.h"
#include "soundswitch/format/container_writer.h"
#include "soundswitch/generator/sample_autoloop.h"
#include "soundswitch/generator/sample_factory.h"
#include "soundswitch/looks/parsed_venue.h"

namespace lumvik {
namespace {

using Bytes = std::vector<std::uint8_t>;
using generator::numbered_guid;
using generator::sample_autoloop;

// Holds the three levels of fingerprint a file yields, compared together by the defaulted ==. The
// sections are compared element by element, so two files match only if section_fingerprints puts
// them in the same order whatever the order in the file.
struct Prints {
  std::string main;
  std::vector<SectionFingerprint> sections;
  std::string project;
  friend bool operator==(const Prints&, const Prints&) = default;
};

Prints prints_of(const AutoloopFile& file) {
  Prints p{main_track_fingerprint(file.main), section_fingerprints(file), {}};
  p.project = autoloop_project_fingerprint(p.main, p.sections, {});
  return p;
}

// The tests below index as far as sections[1].tracks[2] and tracks[1].points[2], so the sample
// needs two sections with at least three tracks each and at least three points in a track.
// Shrinking it would send those changes out of bounds.
AutoloopFile two_venues(std::uint32_t seed) {
  return sample_autoloop({{numbered_guid(1), numbered_guid(2)}, 3, 3, 1, 16, 13, seed});
}

// Positions renumbered in one track's table, its cues changed to match.
void renumber_positions(NodeTrack& t) {
  // Table entries and cues move by the same amount, so each cue still names the entry it named
  // before: a cue with number 7 and its entry 7 both become 107. Shifting only one side would
  // change what the cue means.
  for (auto& e : t.position_table) e.number += 100;
  for (auto& c : t.position_cues) c.number += 100;
}

// Applies one change at a time to a fresh copy of the file, then compares fingerprints with those
// of the unchanged file. The first list must leave all of them equal, the second must alter the
// project fingerprint.
TEST(Fingerprints, depend_on_content_not_on_where_it_sits) {
  const AutoloopFile file = two_venues(1);
  const Prints original = prints_of(file);
  // A SHA-256 digest written as hex takes 64 characters, two for each of its 32 bytes.
  EXPECT_EQ(original.main.size(), 64u);
  ASSERT_EQ(original.sections.size(), 2u);

  const std::pair<const char*, std::function<void(AutoloopFile&)>> same[] = {
      {"sections reordered", [](AutoloopFile& f) { std::swap(f.sections[0], f.sections[1]); }},
      {"tracks reordered", [](AutoloopFile& f) { std::reverse(f.sections[0].tracks.begin(), f.sections[0].tracks.end()); }},
      {"Positions renumbered", [](AutoloopFile& f) {
         // One track of one section shifts by 100 while the Main track shifts by 5, which shows
         // that the numbers only have meaning inside their own track.
         renumber_positions(f.sections[1].tracks[2]);
         for (auto& e : f.main.position_table) e.number += 5;
         for (auto& c : f.main.position_cues) c.number += 5;
       }},
      {"attribute cues renumbered", [](AutoloopFile& f) {
         // Multiplying by 3 keeps different numbers different, but also changes the gaps between
         // them, which a plain shift would not.
         for (auto& e : f.main.attribute_cue_table) e.number *= 3;
         for (auto& c : f.main.attribute_cues) c.number *= 3;
       }},
      {"the kept u32 and the sub-version", [](AutoloopFile& f) {
         // These two values are stored in the file but take no part in the fingerprints, so files
         // that differ only here count as the same autoloop.
         f.sections[0].tracks[0].kept += 7;
         f.sub_version = 12;
       }},
  };
  for (const auto& [name, change] : same) {
    AutoloopFile changed = file;
    change(changed);
    // Guards against a change that does nothing: the written bytes must differ, or equal
    // fingerprints would prove nothing.
    EXPECT_NE(write_container(changed), write_container(file)) << name;
    EXPECT_EQ(prints_of(changed), original) << name;
  }

  // The order of points counts, unlike the order of tracks or sections above. The renumbered cue
  // has no matching change in its table, so here the number does alter the meaning.
  const std::pair<const char*, std::function<void(AutoloopFile&)>> different[] = {
      {"a track's points reordered", [](AutoloopFile& f) { std::swap(f.sections[0].tracks[1].points[0], f.sections[0].tracks[1].points[2]); }},
      {"the Main track's points reordered", [](AutoloopFile& f) { std::swap(f.main.points[0], f.main.points[1]); }},
      {"a cue naming the other Position", [](AutoloopFile& f) { f.sections[0].tracks[0].position_cues[0].number = 7; }},
      {"a node", [](AutoloopFile& f) { f.sections[1].tracks[0].node += 1; }},
      {"the bars", [](AutoloopFile& f) { f.main.bars = 32; }},
  };
  for (const auto& [name, change] : different) {
    AutoloopFile changed = file;
    change(changed);
    // Comparing the project fingerprint alone is enough, and shows that a change in either the
    // Main track or one section carries through to it.
    EXPECT_NE(prints_of(changed).project, original.project) << name;
  }
}

// A section with nothing but Position tables must count as if it weren't there, so a file with
// such a section and one without it get the same project fingerprint.
TEST(Fingerprints, a_section_of_position_tables_alone_has_none) {
  AutoloopFile file = two_venues(1);
  for (auto& t : file.sections[0].tracks) {
    // Rebuilds the track with only its node, kept value and Position table, and leaves the other
    // members empty.
    t = NodeTrack{t.node, {}, {}, t.kept, {}, t.position_table, {}, {}, {}, {}};
  }
  EXPECT_FALSE(section_fingerprint(file.sections[0]));
  const auto prints = prints_of(file);
  // section_fingerprints leaves out the section that has no fingerprint, so one of the two
  // remains.
  ASSERT_EQ(prints.sections.size(), 1u);
  file.sections.erase(file.sections.begin());
  EXPECT_EQ(prints_of(file).project, prints.project);
}

// A venue file that holds the given venues (their records' u32 4, id, u32 1) among other bytes.
Bytes venue_file_with(const std::vector<Guid>& venues) {
  // Filler before the records and after each one means that the ids can't be found by assuming the
  // first record starts at offset 0 or that records follow one another directly.
  Bytes out(40, 0x11);
  ByteWriter w(out);
  for (const Guid& v : venues) w.u32le(4).bytes(v.bytes).u32le(1).u32le(0x22222222);
  return out;
}

// Members are initialised in the order they are declared, and each uses earlier ones: the files
// need venues, and the table needs both files. Reordering them would read members before they are
// set. Slot 5 covers all three built-in venues, slot 9 only the first and third.
struct Factory {
  std::array<Guid, 3> venues = built_in_venues();
  AutoloopFile slot5 = sample_autoloop({{venues[0], venues[1], venues[2]}, 2, 3, 1, 16, 13, 5});
  AutoloopFile slot9 = sample_autoloop({{venues[0], venues[2]}, 1, 2, 0, 32, 12, 9});
  FactoryTable table = generator::factory_table_of({{5, slot5}, {9, slot9}});
};

// Slots count from 1 and the stored index from 0, so slot 5 gets index 4. Slot 0 must not be
// passed, as the unsigned subtraction would wrap.
IndexRecord record(std::uint32_t slot, std::string name, std::uint32_t bars) {
  return {std::move(name), slot - 1, bars, 0, 0, 0};
}

// Three things must agree for a match: the content, a default name, and the record's bars. The
// name may be the default of the slot where the file sits or of the factory slot it was copied
// from.
TEST(FactoryRecognition, matches_factory_content_under_a_default_name_and_its_length) {
  const Factory f;
  const auto project = project_factory_table(venue_file_with({f.venues[0], f.venues[1], f.venues[2]}), f.table);
  EXPECT_TRUE(project.skip.empty());
  // The table is indexed from 0, so slot 5 is at index 4.
  EXPECT_EQ(project.slots[4]->default_name, "Dynamic Autoloop 5");
  const Bytes slot5 = write_container(f.slot5);
  struct Case {
    const char* name;
    std::uint32_t slot;
    std::optional<IndexRecord> record;
    // The factory slot whose content was recognised, which needn't be the slot being read: the
    // copies in slot 40 match 5.
    std::optional<std::uint32_t> match;
  };
  // Each case reads the same bytes of slot 5, so the differing results come from the slot number
  // and the record alone. Slot 9's name fails in slot 40 because it belongs neither to that slot
  // nor to the content's own.
  const Case cases[] = {
      {"in its own slot", 5, record(5, "Dynamic Autoloop 5", 16), 5},
      {"copied to slot 40 under slot 5's name", 40, record(40, "Dynamic Autoloop 5", 16), 5},
      {"copied to slot 40 under slot 40's name", 40, record(40, *default_autoloop_name(40), 16), 5},
      {"under another name", 40, record(40, "Mine", 16), std::nullopt},
      {"under slot 9's name", 40, record(40, *default_autoloop_name(9), 16), std::nullopt},
      {"with another length in bars", 5, record(5, "Dynamic Autoloop 5", 32), std::nullopt},
      {"without an index record", 5, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto facts = read_autoloop_file(c.slot, slot5, c.record ? &*c.record : nullptr, project);
    ASSERT_TRUE(facts) << c.name;
    EXPECT_EQ(facts->factory_match, c.match) << c.name;
    EXPECT_EQ(facts->bars, 16u);
    // The facts are filled in whether or not there is a match. This hash covers the file's raw
    // bytes, so unlike a fingerprint it would change with the order of sections.
    EXPECT_EQ(facts->sha256, sha256_hex(slot5));
  }
  // The empty table lumvik ships recognises nothing.
  const auto shipped = project_factory_table(venue_file_with({f.venues[0]}));
  // The name and length are those of the first matching case above, so neither can be why the
  // match is missing here.
  const auto rec = record(5, "Dynamic Autoloop 5", 16);
  EXPECT_FALSE(read_autoloop_file(5, slot5, &rec, shipped)->factory_match);
}

// When the project lacks a built-in venue, its section is left out of the factory content as well
// as of the file, so the two can still be compared.
TEST(FactoryRecognition, skips_a_built_in_venue_the_project_lacks_on_both_sides) {
  const Factory f;
  const auto project = project_factory_table(venue_file_with({f.venues[0], f.venues[2]}), f.table);
  ASSERT_EQ(project.skip, std::vector<Guid>{f.venues[1]});
  // The project's file of slot 5 has no section for the venue it lacks.
  AutoloopFile in_project = f.slot5;
  // Leaves the sections of the two venues the project has.
  std::erase_if(in_project.sections, [&](const VenueSection& s) { return s.venue == f.venues[1]; });
  const auto rec = record(5, "Dynamic Autoloop 5", 16);
  // The full file and the one without the section must both match, as the skipped venue counts on
  // neither side.
  for (const AutoloopFile& file : {f.slot5, in_project}) {
    const auto facts = read_autoloop_file(5, write_container(file), &rec, project);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->factory_match, 5u);
  }
  // Changing what a present venue's section holds still tells it apart.
  in_project.sections[0].tracks[0].points[0].value ^= 1;
  EXPECT_FALSE(read_autoloop_file(5, write_container(in_project), &rec, project)->factory_match);
}

// Each call adds one entry, which pairs the slot's index record, if there is one, with what was
// found on disk. The two are independent: slot 7 has a file and no record, slot 12 a record and no
// file.
TEST(SlotReader, gives_each_slot_its_record_and_outcome) {
  testing::TempFolder folder;
  const Factory f;
  const auto project = project_factory_table(venue_file_with({f.venues[0], f.venues[1], f.venues[2]}), f.table);
  const Bytes slot5 = write_container(f.slot5);
  testing::write_text(folder / "SSAutoLoop5.ssfile", std::string(slot5.begin(), slot5.end()));
  testing::write_text(folder / "SSAutoLoop7.ssfile", "not a container");
  // A folder under an autoloop's file name must be reported as a read error, not as a missing
  // file.
  std::filesystem::create_directory(folder / "SSAutoLoop8.ssfile");
  // Slot 12 is in both lists with different names, to show which takes precedence; slot 40 is only
  // in the second, to show that it is searched too.
  const std::vector<IndexRecord> first = {record(5, "Dynamic Autoloop 5", 16), record(12, "Upbeat Autoloop 8", 16)};
  const std::vector<IndexRecord> second = {record(12, "later record", 8), record(40, "Forty", 64)};
  std::vector<SlotEntry> entries;
  for (const std::uint32_t slot : {5u, 7u, 8u, 12u, 40u}) read_slot_autoloop(folder.path(), first, second, project, slot, entries);
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(std::get<AutoloopFacts>(entries[0].outcome).factory_match, 5u);
  EXPECT_EQ(entries[0].record->name, "Dynamic Autoloop 5");
  EXPECT_EQ(std::get<FormatError>(entries[1].outcome).text(), "not a SoundSwitch file (its first four bytes)");
  EXPECT_FALSE(entries[1].record);
  EXPECT_EQ(std::get<VenueReadError>(entries[2].outcome).kind_code(), "not-a-file");
  EXPECT_TRUE(std::holds_alternative<NoAutoloopFile>(entries[3].outcome));
  EXPECT_EQ(entries[3].record->name, "Upbeat Autoloop 8");  // the first index file's record wins
  EXPECT_EQ(entries[4].slot, 40u);
  EXPECT_EQ(entries[4].record->bars, 64u);
}

// Starts from eight empty slots and spoils one condition in each of several. Slots 1 and 6 stay
// untouched and must remain empty.
TEST(LookSlots, an_empty_slot_has_its_plain_number_as_name_and_nothing_in_it) {
  ParsedVenue venue;
  venue.slot_table.assign(8, LookSlotTableEntry{1, 0});
  for (std::uint32_t slot = 1; slot <= 8; ++slot) venue.look_slots.push_back({slot, std::to_string(slot), {}, {}, {}, {}, {}});
  // Vector positions count from 0, so this is slot 7. "07" and the "+5" below read as the right
  // numbers but aren't spelled as the plain ones, so the check must compare text and not parsed
  // values.
  venue.look_slots[6].name = "07";
  venue.look_slots[1].colours.push_back({3, 0xFFFF0000});
  venue.slot_table[2].movements = 1;
  venue.slot_table[3].empty_flag = 0;
  venue.look_slots[4].name = "+5";
  EXPECT_TRUE(is_look_slot_empty(venue, 1));
  EXPECT_TRUE(is_look_slot_empty(venue, 6));
  // Slots 0 and 9 don't exist in an eight-slot venue and count as not empty.
  for (const std::uint32_t slot : {2u, 3u, 4u, 5u, 7u, 9u, 0u}) EXPECT_FALSE(is_look_slot_empty(venue, slot)) << slot;
  venue.look_slots.push_back({9, "9", {}, {}, {}, {}, {}});  // a record beyond the table
  // A matching record alone isn't enough: the slot table has eight entries, so slot 9 has none to
  // show that it is empty.
  EXPECT_FALSE(is_look_slot_empty(venue, 9));
}

}  // namespace
}  // namespace lumvik
