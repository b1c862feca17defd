// Building an autoloop file from a request on generated venue files: a track per tree node,
// the slot's other venues kept byte for byte and ordered as the venue file orders them, the
// refusals, and each read-back check firing on written bytes that differ from the request.
#include <gtest/gtest.h>

#include <functional>

#include "autoloop_fixture.h"
#include "soundswitch-send/autoloops/autoloop_build.h"
#include "soundswitch/format/container_reader.h"
#include "soundswitch/format/container_writer.h"
#include "soundswitch/generator/sample_autoloop.h"

namespace lumvik {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace testing;

// For requests without aims: the builder wants exactly one Position id for each aim.
const std::vector<Guid> kNoAims;

AutoloopFile read_model(const Bytes& bytes) {
  auto model = read_container(bytes);
  EXPECT_TRUE(model) << model.error().text();
  return *model;
}

// An existing own autoloop with sections for `venues`, each track with cues.
Bytes existing_file(const std::vector<Guid>& venues, std::uint32_t bars = 16, std::uint32_t sub_version = 13) {
  return write_container(generator::sample_autoloop({venues, 2, 2, 1, bars, sub_version, 7}));
}

// The request lights node 30 only, and no file exists for the slot, so the other four tracks and
// the sub-version come from the builder itself.
TEST(AutoloopBuild, gives_a_track_per_tree_node_in_tree_order) {
  const Bytes venue = venue_bytes(five_node_spec());
  const auto built = build_autoloop(venue, std::nullopt, lit_autoloop(kClub, 40, 30), kNoAims);
  ASSERT_TRUE(built) << built.error().message();
  const AutoloopFile model = read_model(built->bytes);
  EXPECT_EQ(model.sub_version, 13u);
  EXPECT_EQ(model.main.bars, 16u);
  ASSERT_EQ(model.sections.size(), 1u);
  const auto& tracks = model.sections[0].tracks;
  ASSERT_EQ(tracks.size(), 5u);
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    EXPECT_EQ(tracks[i].node, kClubNodes[i]);
    EXPECT_EQ(tracks[i].position_table.size(), 2u);
    // Compares two booleans: a track's points must be empty exactly when its node isn't 30, so
    // both a missing cue and a stray one fail.
    EXPECT_EQ(tracks[i].points.empty(), tracks[i].node != 30) << tracks[i].node;
  }
  // Track 2 is node 100000, the first cell of bar 30.
  EXPECT_EQ(tracks[2].kept, 30u);  // a cell's parent is its bar
  EXPECT_EQ(tracks[0].kept, 1u);   // top-level nodes hang under 1
  // The colour is packed as FF, red, green, blue from the top byte down: 255 is FF, 128 is 80 and
  // 0 is 00.
  EXPECT_EQ(tracks[1].colour_blocks[0].from, 0xFFFF8000u);  // [255, 128, 0]
  EXPECT_EQ(tracks[1].points[1].value, 0xFFFFFFFFu);
  // Levels from 0 to 1 are spread over 32 bits. The track's 1.0 above is all ones, and 0.5 here
  // must be 0x80000000; cutting off half of 0xFFFFFFFF would give 0x7FFFFFFF instead.
  EXPECT_EQ(model.main.points[0].value, 0x80000000u);
  // The speed pair is stored first, the size after it.
  EXPECT_EQ(tracks[1].movement_blocks[0].size_from, 0.5);
  // The request gives speed 0.25 and size 0.5, two different values, so a swapped pair can't pass
  // unnoticed.
  EXPECT_EQ(tracks[1].movement_blocks[0].speed_from, 0.25);
  // The attribute cue table, sorted by id's bytes.
  ASSERT_EQ(model.main.attribute_cue_table.size(), 2u);
  // The request names no ids for this table, so only their order is checked, not their values.
  EXPECT_LT(model.main.attribute_cue_table[0].id, model.main.attribute_cue_table[1].id);
  EXPECT_EQ(model.main.attribute_cue_table[0].number, 1u);
}

// The venue file lists A, B, C. The slot's file starts with A and C, so a section for B has to
// land between them, not at the end.
TEST(AutoloopBuild, keeps_other_venues_sections_and_places_a_new_one_by_venue_order) {
  const Bytes venue = venue_bytes(three_venue_spec());
  const Bytes a_and_c = existing_file({kVenueA, kVenueC});
  const auto old_model = read_model(a_and_c);
  // The parsed file is written again just to learn where its sections lie. Those offsets are then
  // used on the first bytes, which works only because writing a parsed file gives the same bytes
  // back.
  ContainerOffsets old_offsets;
  (void)write_container(old_model, nullptr, &old_offsets);

  const auto built = build_autoloop(venue, a_and_c, lit_autoloop(kVenueB), kNoAims);
  ASSERT_TRUE(built) << built.error().message();
  const AutoloopFile model = read_model(built->bytes);
  ASSERT_EQ(model.sections.size(), 3u);
  EXPECT_EQ(model.sections[0].venue, kVenueA);
  EXPECT_EQ(model.sections[1].venue, kVenueB);
  EXPECT_EQ(model.sections[2].venue, kVenueC);
  // Compares an old section with a new one by their byte ranges. Both ends are given for both
  // ranges, so sections of different length compare as unequal and neither is read past its end.
  const auto same_bytes = [&](std::size_t old_index, std::size_t new_index) {
    const auto [os, oe] = old_offsets.sections[old_index];
    const ByteRange n = built->sections[new_index];
    return std::equal(a_and_c.begin() + static_cast<std::ptrdiff_t>(os), a_and_c.begin() + static_cast<std::ptrdiff_t>(oe),
                      built->bytes.begin() + static_cast<std::ptrdiff_t>(n.start),
                      built->bytes.begin() + static_cast<std::ptrdiff_t>(n.end));
  };
  // A comes before the inserted section, so nothing in it has to be renumbered.
  EXPECT_TRUE(same_bytes(0, 0));  // A stands where it stood
  // C moved past B's section: the same content, its movement blocks renumbered where they now stand.
  EXPECT_EQ(model.sections[2], old_model.sections[1]);
  // Renumbering changes values but not their width, so C's section must keep its length even
  // though its bytes may differ.
  EXPECT_EQ(built->sections[2].end - built->sections[2].start, old_offsets.sections[1].second - old_offsets.sections[1].first);

  // A's section into a file holding only C goes first; A's own section is replaced in place.
  const auto first = build_autoloop(venue, existing_file({kVenueC}), lit_autoloop(kVenueA), kNoAims);
  ASSERT_TRUE(first) << first.error().message();
  // Before the send C was the first section, so finding A here shows it was inserted ahead of C
  // and not appended.
  EXPECT_EQ(read_model(first->bytes).sections[0].venue, kVenueA);
  const auto replaced = build_autoloop(venue, a_and_c, lit_autoloop(kVenueC, 40, 40), kNoAims);
  ASSERT_TRUE(replaced) << replaced.error().message();
  const AutoloopFile replaced_model = read_model(replaced->bytes);
  // Still two sections: the new one for C took the old one's place and wasn't added beside it.
  ASSERT_EQ(replaced_model.sections.size(), 2u);
  EXPECT_EQ(replaced_model.sections[1].venue, kVenueC);
  EXPECT_EQ(replaced_model.sections[1].tracks.size(), 5u);
}

// The length is stored once, on the Main track, for all the venues in the file. Changing it for
// one venue would change it under another venue's cues as well.
TEST(AutoloopBuild, refuses_another_length_only_where_another_venue_has_cues) {
  const Bytes venue = venue_bytes(three_venue_spec());
  // The file is 32 bars long with cues for A, and the request for B asks for 16.
  const auto refused = build_autoloop(venue, existing_file({kVenueA}, 32), lit_autoloop(kVenueB, 40, 21, 16), kNoAims);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code(), "length-differs");
  EXPECT_EQ(refused.error().message(), "autoloop 40 has cues for another venue and is 32 bars long");

  // A section that only carries Position tables is no cue: the file becomes 16 bars long.
  AutoloopFile tables_only = generator::sample_autoloop({{kVenueA}, 2, 0, 0, 32, 13, 3});
  // Keeps the node, its parent and the Position table, and empties every other field, so the track
  // has nothing left that counts as a cue.
  for (NodeTrack& t : tables_only.sections[0].tracks) {
    t = NodeTrack{t.node, {}, {}, t.kept, {}, t.position_table, {}, {}, {}, {}};
  }
  // The same request that was refused above; the missing cues of A are the one difference that
  // matters.
  const auto built = build_autoloop(venue, write_container(tables_only), lit_autoloop(kVenueB, 40, 21, 16), kNoAims);
  ASSERT_TRUE(built) << built.error().message();
  EXPECT_EQ(read_model(built->bytes).main.bars, 16u);
}

TEST(AutoloopBuild, refuses_what_it_cannot_build_safely) {
  const Bytes venue = venue_bytes(five_node_spec());
  // The light tree planted a second time inside the venue's range.
  Bytes two_trees = venue;
  {
    // Four records (one per cell), then record 0's start.
    const Bytes marker = {4, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    const auto at = std::search(two_trees.begin(), two_trees.end(), marker.begin(), marker.end());
    // Stops the test if the generated layout no longer holds these bytes, since the tail would
    // then be empty and no second tree would be planted.
    ASSERT_NE(at, two_trees.end());
    // Copied out first, because inserting a vector's own range into itself is not allowed: the
    // growth can move the bytes being read.
    const Bytes tail(at, two_trees.end());
    two_trees.insert(two_trees.end(), tail.begin(), tail.end());
  }
  // Two aims and cues that use both, while the case passes a single Position id.
  AutoloopToSend two_aims = lit_autoloop(kClub);
  two_aims.aims = {aim_at(0.5), aim_at(0.25)};
  two_aims.tracks[0].positions = {{0, 2400, {{0, std::nullopt, 0u}, {600, std::nullopt, 1u}}}};
  // The aim's head is cell 100000, which belongs to bar 30, but the cue sits on the track of node
  // 21.
  AutoloopToSend aimed_elsewhere = lit_autoloop(kClub, 40, 21);
  aimed_elsewhere.aims = {AimToSend{"Bar", Colour{0, 0, 255}, {{2, 100000, 0.5, 0.5, false}}}};
  aimed_elsewhere.tracks[0].positions = {{0, 2400, {{0, std::nullopt, 0u}}}};
  // This cue names a Position by its id instead of by an aim's index, and the venue file holds no
  // such id.
  AutoloopToSend gone = lit_autoloop(kClub);
  gone.tracks[0].positions = {{0, 2400, {{0, guid("d1d2d3d4-0000-4000-8000-0000000000ff"), std::nullopt}}}};
  AutoloopToSend unknown = lit_autoloop(kClub, 40, 77);
  // The five-node file holds the Club venue alone, so B can't be found in it.
  AutoloopToSend other_venue = lit_autoloop(kVenueB);

  struct Case {
    const char* title;
    Bytes venue;
    std::optional<Bytes> existing;
    AutoloopToSend request;
    std::vector<Guid> aims;
    std::string message;
  };
  // The first case passes an empty venue file and still expects the aim message, so the aims must
  // be counted before the venue is read. The other cases each break one thing in an otherwise
  // usable request or file.
  const std::vector<Case> cases = {
      {"two aims, one Position", {}, std::nullopt, two_aims, {kHome},
       "the new venue file failed a check (a Position per aim); nothing was written"},
      {"a tree planted twice", two_trees, std::nullopt, lit_autoloop(kClub), {},
       "venue c0ffee00-1234-4abc-9def-0123456789ab's lights don't read as one tree"},
      {"a venue the file lacks", venue, std::nullopt, other_venue, {},
       "no venue b0000000-0000-4000-8000-00000000000b in the venue file"},
      {"a node not in the tree", venue, std::nullopt, unknown, {}, "node 77 isn't in the venue's tree"},
      {"an aim cue on a track without its heads", venue, std::nullopt, aimed_elsewhere, {kHome},
       "the look can't be sent: a cue's aim has no head on its track"},
      {"a Position the file lacks", venue, std::nullopt, gone, {},
       "Position d1d2d3d4-0000-4000-8000-0000000000ff isn't in the project"},
      {"a slot file of sub-version 12", venue, existing_file({kClub}, 16, 12), lit_autoloop(kClub), {},
       "the new venue file failed a check (a sub-version lumvik doesn't write); nothing was written"},
  };
  for (const Case& c : cases) {
    // A view of the case's own bytes, which outlive the call; it stays empty when the slot has no
    // file yet.
    std::optional<std::span<const std::uint8_t>> existing;
    if (c.existing) existing = *c.existing;
    const auto built = build_autoloop(c.venue, existing, c.request, c.aims);
    ASSERT_FALSE(built) << c.title;
    EXPECT_EQ(built.error().message(), c.message) << c.title;
  }

  // An aim cue on the bar's track, with a head on one of its cells, is accepted.
  AutoloopToSend on_group = aimed_elsewhere;
  on_group.tracks[0].node = 30;
  const auto accepted = build_autoloop(venue, std::nullopt, on_group, std::vector<Guid>{kHome});
  ASSERT_TRUE(accepted) << accepted.error().message();
}

// A good file is parsed, changed in one place and written again, then checked against the
// unchanged request. The bytes stay readable that way, and the expected text shows that the
// intended check fired and not an earlier one.
TEST(AutoloopBuild, each_read_back_check_fires_on_bytes_that_differ) {
  const Bytes venue = venue_bytes(three_venue_spec());
  const AutoloopToSend request = lit_autoloop(kVenueB, 40, 30);
  const auto facts = gather_autoloop_facts(venue, kVenueB);
  ASSERT_TRUE(facts);
  const auto built = build_autoloop(venue, std::nullopt, request, kNoAims);
  ASSERT_TRUE(built) << built.error().message();
  const AutoloopFile good = read_model(built->bytes);

  const Bytes old_file = existing_file({kVenueA, kVenueC});
  const AutoloopFile old_model = read_model(old_file);
  // The check needs the old file both as a model and as written bytes with their section ranges,
  // to compare the kept sections.
  ExistingAutoloop existing{old_model, *write_autoloop_file(old_model)};
  const auto kept = build_autoloop(venue, old_file, request, kNoAims);
  ASSERT_TRUE(kept) << kept.error().message();
  // This model holds A, B and C in that order, so index 2 in the cases below is C, a kept section,
  // and index 1 is the one sent.
  const AutoloopFile good_kept = read_model(kept->bytes);

  using Change = std::function<void(AutoloopFile&)>;
  struct Case {
    const char* text;
    Change change;
    bool with_existing = false;
  };
  // The request lights node 30, which is track 1. Track 0 therefore serves for cues nobody asked
  // for, and track 3, without cues, for a Position table that alone is wrong. The Main track is
  // tried twice, once with an entry removed and once with strobes added.
  const std::vector<Case> cases = {
      {"sub-version or length read back", [](AutoloopFile& m) { m.main.bars = 32; }},
      {"the venue's section read back", [](AutoloopFile& m) { m.sections[0].venue = kVenueC; }},
      {"a track per node read back", [](AutoloopFile& m) { m.sections[0].tracks.pop_back(); }},
      {"a track's Positions", [](AutoloopFile& m) { m.sections[0].tracks[3].position_table.pop_back(); }},
      {"a track's cues read back", [](AutoloopFile& m) { m.sections[0].tracks[1].points[0].value ^= 1; }},
      {"a track with cues nobody asked for", [](AutoloopFile& m) { m.sections[0].tracks[0].position_blocks = {{0, 10}}; }},
      {"the Main track's cues read back", [](AutoloopFile& m) { m.main.attribute_cue_table.pop_back(); }},
      {"the Main track's cues read back", [](AutoloopFile& m) { m.main.strobe_blocks = {{0, 10, 1, 1}}; }},
      {"a new autoloop's sections", [](AutoloopFile& m) {
         // With no earlier file there is no other venue to keep, so a second section is wrong even
         // when its content is sound.
         m.sections.push_back(m.sections[0]);
         m.sections.back().venue = kVenueC;
       }},
      {"the other venues' sections", [](AutoloopFile& m) { std::swap(m.sections[0], m.sections[2]); }, true},
      {"another venue's section changed", [](AutoloopFile& m) { m.sections[2].tracks[0].points[0].time += 1; }, true},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so one change never carries over into the next.
    AutoloopFile model = c.with_existing ? good_kept : good;
    c.change(model);
    const auto bytes = write_autoloop_file(model);
    ASSERT_TRUE(bytes);
    const auto checked = write_autoloop_sections(*facts, bytes->bytes, c.with_existing ? &existing : nullptr, request, kNoAims);
    ASSERT_FALSE(checked) << c.text;
    EXPECT_EQ(checked.error().text, c.text);
  }

  // One byte short, the file no longer parses, so this fails before any comparison of content.
  Bytes cut = built->bytes;
  cut.pop_back();
  EXPECT_EQ(write_autoloop_sections(*facts, cut, nullptr, request, kNoAims).error().text, "autoloop read back");
  AutoloopToSend extra = request;
  // Node 999 has no track in the file. Going through the file's tracks alone would miss it, so the
  // request's tracks must be matched as well.
  extra.tracks.push_back(lit_autoloop(kVenueB, 40, 999).tracks[0]);
  EXPECT_EQ(write_autoloop_sections(*facts, built->bytes, nullptr, extra, kNoAims).error().text, "a track asked for read back");
  AutoloopToSend aimed = request;
  // The head fits the track here, since cell 100000 is under node 30; only the Position id for the
  // aim is absent from the empty list.
  aimed.aims = {AimToSend{"Bar", Colour{0, 0, 255}, {{2, 100000, 0.5, 0.5, false}}}};
  aimed.tracks[0].positions = {{0, 2400, {{0, std::nullopt, 0u}}}};
  EXPECT_EQ(write_autoloop_sections(*facts, built->bytes, nullptr, aimed, kNoAims).error().text, "an aim without its Position");
  // The unchanged bytes and request pass, which shows that the refusals above come from the
  // changes.
  EXPECT_TRUE(write_autoloop_sections(*facts, built->bytes, nullptr, request, kNoAims));
}

}  // namespace
}  // namespace lumvik
