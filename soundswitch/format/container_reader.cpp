/*
 * Parses a container in one forward pass and checks its fixed values on the way. read_container
 * takes the header, then the venue sections with their node tracks, the Main track, and last the
 * footer and directory. Each step leaves the reader at the first byte of the next, so the order of
 * calls is the layout itself. One list, movement_offsets, is passed by reference through all of
 * these steps: each movement block appends the place of its number field, and the list serves both
 * to number the blocks and to check the directory.
 */
#include "soundswitch/format/container_reader.h"

#include <set>
#include <unordered_set>

#include "soundswitch/format/container_layout.h"

namespace lumvik {
namespace {

using namespace container;

// Lists grow as entries are read; a count is never used to size anything in advance.
template <typename Entry, typename ReadEntry>
FormatResult<std::vector<Entry>> read_list(FieldReader& in, ReadEntry read_entry) {
  // A count of 0 gives an empty list. Otherwise read_entry must consume exactly one entry per
  // call, because nothing here marks where an entry ends.
  TRY_FIELD_AS(count, in.u32());
  std::vector<Entry> entries;
  for (std::uint32_t i = 0; i < count; ++i) {
    TRY_FIELD_AS(entry, read_entry());
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Serves both intensity blocks and position blocks. Their list headers differ, so the caller
// checks that header first and passes only the text for the entries.
FormatResult<std::vector<Span>> read_block_list(FieldReader& in, std::string_view entry_header) {
  return read_list<Span>(in, [&]() -> FormatResult<Span> {
    TRY_FIELD(in.expect_u32s(std::array<std::uint32_t, 2>{1, 1}, entry_header));
    TRY_FIELD_AS(start, in.u32());
    TRY_FIELD_AS(end, in.u32());
    return Span{start, end};
  });
}

FormatResult<TrackPoint> read_point(FieldReader& in) {
  TRY_FIELD(in.expect_u32(2, desc::kPointVersion));
  TRY_FIELD_AS(time, in.u32());
  // The time is stored twice and kept once: 480 must be followed by 480 again, and any other value
  // is an error at the second field.
  TRY_FIELD(in.expect_u32(time, desc::kPointSecondTime));
  TRY_FIELD_AS(value, in.u32());
  TRY_FIELD(in.expect_u8(0, desc::kPointLastByte));
  return TrackPoint{time, value};
}

// For a node track line_value stays at 0, since the field is then checked and not kept.
struct IntensityLine {
  std::uint32_t line_value = 0;
  std::vector<TrackPoint> points;
};

// In a track the line value must be 0; the Main track keeps whatever it holds.
FormatResult<IntensityLine> read_intensity_line(FieldReader& in, bool in_track) {
  TRY_FIELD(in.expect_u32s(std::array<std::uint32_t, 3>{4, 1, 1}, desc::kIntensityLineHeader));
  IntensityLine line;
  // NodeTrack has no member for this value, so accepting a non-zero one would lose it without
  // notice.
  if (in_track) {
    TRY_FIELD(in.expect_u32(0, desc::kBeforeTrackPoints));
  } else {
    TRY_FIELD_AS(value, in.u32());
    line.line_value = value;
  }
  TRY_FIELD_AS(points, read_list<TrackPoint>(in, [&] { return read_point(in); }));
  line.points = std::move(points);
  return line;
}

// An entry is nine u32s, 36 bytes: three of header, start, end, and each colour followed by a 0.
FormatResult<std::vector<ColourBlock>> read_colour_blocks(FieldReader& in) {
  TRY_FIELD(in.expect_u32s(std::array<std::uint32_t, 2>{kListMark, 1}, desc::kColourBlocksHeader));
  return read_list<ColourBlock>(in, [&]() -> FormatResult<ColourBlock> {
    TRY_FIELD(in.expect_u32s(std::array<std::uint32_t, 3>{1, 2, 1}, desc::kColourBlockHeader));
    TRY_FIELD_AS(start, in.u32());
    TRY_FIELD_AS(end, in.u32());
    TRY_FIELD_AS(from, in.u32());
    TRY_FIELD(in.expect_u32(0, desc::kAfterFirstColour));
    TRY_FIELD_AS(to, in.u32());
    TRY_FIELD(in.expect_u32(0, desc::kAfterSecondColour));
    return ColourBlock{start, end, from, to};
  });
}

// A table of (id, number) in which neither repeats, and the numbers that cues may name.
struct NumberedTable {
  // Keeps the order of the file, while the set below only answers whether a number exists.
  std::vector<NumberedId> entries;
  std::unordered_set<std::uint32_t> numbers;
  bool has(std::uint32_t number) const { return numbers.contains(number); }
};

// `twice` is reported at the entry that repeats an id or a number.
FormatResult<NumberedTable> read_numbered_table(FieldReader& in, std::string_view twice) {
  TRY_FIELD_AS(count, in.u32());
  NumberedTable table;
  std::set<Guid> ids;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Taken before the id, so a repeat is reported at the start of its entry even when the number
    // is what repeats.
    const std::size_t at = in.position();
    TRY_FIELD_AS(id, in.guid());
    TRY_FIELD_AS(number, in.u32());
    // insert().second is false for a value already present: after (A, 1), both (A, 2) and (B, 1)
    // are refused.
    if (!ids.insert(id).second || !table.numbers.insert(number).second)
      return std::unexpected(FormatError::not_as_said(at, twice));
    table.entries.push_back({id, number});
  }
  return table;
}

struct Positions {
  NumberedTable table;
  std::vector<NumberCue> cues;
};

// The table has to be complete before the cues are read, because each cue's number is looked up in
// it at once.
FormatResult<Positions> read_positions(FieldReader& in) {
  TRY_FIELD(in.expect_u32s(std::array<std::uint32_t, 3>{kListMark, 2, 1}, desc::kPositionTableHeader));
  TRY_FIELD_AS(table, read_numbered_table(in, desc::kPositionTwice));
  TRY_FIELD_AS(cues, read_list<NumberCue>(in, [&]() -> FormatResult<NumberCue> {
    TRY_FIELD(in.expect_u32s(std::array<std::uint32_t, 2>{1, 1}, desc::kPositionCueHeader));
    TRY_FIELD_AS(time, in.u32());
    TRY_FIELD(in.expect_u32(1, desc::kAfterPositionCueTime));
    // Marks the number itself, so the error points there and not at the cue's header.
    const std::size_t at = in.position();
    TRY_FIELD_AS(number, in.u32());
    if (!table.has(number)) return std::unexpected(FormatError::not_as_said(at, desc::kPositionCueNotInTable));
    return NumberCue{time, number};
  }));
  // Moved only now, after read_list has finished, as the lambda above uses the table by reference.
  return Positions{std::move(table), std::move(cues)};
}

FormatResult<std::vector<StrobeBlock>> read_strobe_blocks(FieldReader& in) {
  TRY_FIELD(in.expect_u32s(std::array<std::uint32_t, 2>{kListMark, 1}, desc::kStrobeBlocksHeader));
  return read_list<StrobeBlock>(in, [&]() -> FormatResult<StrobeBlock> {
    TRY_FIELD(in.expect_u32s(std::array<std::uint32_t, 3>{1, 1, 1}, desc::kStrobeBlockHeader));
    TRY_FIELD_AS(start, in.u32());
    TRY_FIELD_AS(end, in.u32());
    TRY_FIELD_AS(from, in.f64());
    TRY_FIELD_AS(to, in.f64());
    return StrobeBlock{start, end, from, to};
  });
}

// Besides returning the block, appends one entry to movement_offsets, so blocks must be read in
// file order and each only once.
FormatResult<MovementBlock> read_movement_block(FieldReader& in, std::vector<std::size_t>& movement_offsets) {
  // The block's own offset is measured from here, so this must be taken before the first field is
  // read.
  const std::size_t block_at = in.position();
  TRY_FIELD(in.expect_u32s(std::array<std::uint32_t, 2>{0, 2}, desc::kMovementBlockHeader));
  MovementBlock block;
  TRY_FIELD_AS(size_from, in.f64());
  TRY_FIELD_AS(size_to, in.f64());
  TRY_FIELD_AS(speed_from, in.f64());
  TRY_FIELD_AS(speed_to, in.f64());
  const std::size_t reverse_at = in.position();
  TRY_FIELD_AS(reverse, in.u8());
  if (reverse > 1) return std::unexpected(FormatError::not_as_said(reverse_at, desc::kMovementReverse));
  TRY_FIELD(in.expect_u32(1, desc::kAfterMovementReverse));
  TRY_FIELD_AS(start, in.u32());
  TRY_FIELD_AS(end, in.u32());
  // The count spans all sections and the Main track: with 3 blocks read so far, the next is number
  // 4 and must hold 0x80000004. It is taken before the push_back, which would raise it by one.
  const auto ordinal = static_cast<std::uint32_t>(movement_offsets.size() + 1);
  // The reader now stands at the number field, 53 bytes into the block, which is the place the
  // directory must name.
  movement_offsets.push_back(in.position());
  TRY_FIELD(in.expect_u32(kMovementNumberBase + ordinal, desc::kMovementNumber));
  const std::size_t shape_at = in.position();
  TRY_FIELD_AS(shape, in.u32());
  if (shape > kLastShape) return std::unexpected(FormatError::not_as_said(shape_at, desc::kMovementShape));
  TRY_FIELD(in.expect_u32(1, desc::kAfterMovementShape));
  const std::size_t own_at = in.position();
  TRY_FIELD_AS(own_offset, in.u32());
  // The stored offset names the block's shape field, so a block moved within the file without
  // updating it is refused.
  if (own_offset != block_at + kMovementShapeWithin)
    return std::unexpected(FormatError::not_pointing(own_at, desc::kMovementOwnOffset));
  // The file holds sizes, speeds and Reverse before the times, unlike the struct, so values are
  // assigned by name.
  block.start = start;
  block.end = end;
  block.size_from = size_from;
  block.size_to = size_to;
  block.speed_from = speed_from;
  block.speed_to = speed_to;
  // Only 0 and 1 get this far, so no stored value is lost in the bool.
  block.reverse = reverse == 1;
  block.shape = shape;
  return block;
}

FormatResult<std::vector<MovementBlock>> read_movement_blocks(FieldReader& in,
                                                              std::vector<std::size_t>& movement_offsets) {
  TRY_FIELD(in.expect_u32s(std::array<std::uint32_t, 3>{kListMark, 1, 1}, desc::kMovementBlocksHeader));
  return read_list<MovementBlock>(in, [&] { return read_movement_block(in, movement_offsets); });
}

// Reads the parts in the fixed order of a node track. Each list is moved into the track as soon as
// it is complete, and the numbers of the Position table are dropped once the cues have been
// checked.
FormatResult<NodeTrack> read_track(FieldReader& in, std::vector<std::size_t>& movement_offsets) {
  NodeTrack track;
  TRY_FIELD_AS(node, in.u32());
  track.node = node;
  TRY_FIELD_AS(line, read_intensity_line(in, true));
  track.points = std::move(line.points);
  TRY_FIELD(in.expect_u32s(std::array<std::uint32_t, 3>{kAllBits, 1, 1}, desc::kIntensityBlocksHeader));
  TRY_FIELD_AS(intensity_blocks, read_block_list(in, desc::kIntensityBlockHeader));
  track.intensity_blocks = std::move(intensity_blocks);
  // Has no expected value to be compared with, so whatever is stored is accepted.
  TRY_FIELD_AS(kept, in.u32());
  track.kept = kept;
  TRY_FIELD_AS(colour_blocks, read_colour_blocks(in));
  track.colour_blocks = std::move(colour_blocks);
  TRY_FIELD_AS(positions, read_positions(in));
  track.position_table = std::move(positions.table.entries);
  track.position_cues = std::move(positions.cues);
  TRY_FIELD_AS(strobe_blocks, read_strobe_blocks(in));
  track.strobe_blocks = std::move(strobe_blocks);
  TRY_FIELD(in.expect_u32s(std::array<std::uint32_t, 2>{kListMark, 1}, desc::kPositionBlocksHeader));
  TRY_FIELD_AS(position_blocks, read_block_list(in, desc::kPositionBlockHeader));
  track.position_blocks = std::move(position_blocks);
  TRY_FIELD_AS(movement_blocks, read_movement_blocks(in, movement_offsets));
  track.movement_blocks = std::move(movement_blocks);
  return track;
}

// Holds one venue's tracks between fixed values. That the venue is not repeated is checked by
// read_container, which sees all sections.
FormatResult<VenueSection> read_section(FieldReader& in, std::vector<std::size_t>& movement_offsets) {
  TRY_FIELD(in.expect_u32(4, desc::kSectionFirst));
  VenueSection section;
  TRY_FIELD_AS(venue, in.guid());
  section.venue = venue;
  TRY_FIELD(in.expect_u32(3, desc::kSectionVersion));
  TRY_FIELD_AS(tracks, read_list<NodeTrack>(in, [&] { return read_track(in, movement_offsets); }));
  section.tracks = std::move(tracks);
  TRY_FIELD(in.expect_u32s(std::array<std::uint32_t, 2>{1, 0}, desc::kSectionEnd));
  return section;
}

// Unlike a position cue, has no u32 between time and number, so it takes 16 bytes and not 20.
FormatResult<NumberCue> read_attribute_cue(FieldReader& in, const NumberedTable& table) {
  TRY_FIELD(in.expect_u32s(std::array<std::uint32_t, 2>{1, 1}, desc::kAttributeCueHeader));
  TRY_FIELD_AS(time, in.u32());
  const std::size_t at = in.position();
  TRY_FIELD_AS(number, in.u32());
  if (!table.has(number)) return std::unexpected(FormatError::not_as_said(at, desc::kAttributeCueNotInTable));
  return NumberCue{time, number};
}

}  // namespace

// Call after all the sections: total_tracks sets how many closing lists to expect, and
// movement_offsets must already hold the sections' blocks for the numbering to go on.
FormatResult<MainTrack> read_main_track(FieldReader& in, std::uint32_t sub_version, std::uint64_t total_tracks,
                                        std::vector<std::size_t>& movement_offsets) {
  MainTrack main;
  TRY_FIELD(in.expect_u32s(kMainTrackHeader, desc::kMainTrackHeader));
  const std::size_t hundred_at = in.position();
  TRY_FIELD_AS(hundred, in.f64());
  // An exact comparison; a NaN fails it too, as it differs from every number.
  if (hundred != kMainTrackHundred) return std::unexpected(FormatError::not_as_said(hundred_at, desc::kMainTrackHundred));
  TRY_FIELD(in.expect_bytes(kMainTrackHeaderBytes, desc::kMainTrackHeader));
  TRY_FIELD(in.expect_u32(2, desc::kBeforeMainTrackPoints));
  TRY_FIELD_AS(line, read_intensity_line(in, false));
  main.line_value = line.line_value;
  main.points = std::move(line.points);
  for (const std::uint32_t kind : kMainTrackRecordKinds) {
    TRY_FIELD(in.expect_u32s(std::array<std::uint32_t, 4>{kind, 1, 0, 0}, desc::kMainTrackRecords));
  }
  TRY_FIELD(in.expect_u32s(std::array<std::uint32_t, 3>{kAllBits, 0, 0}, desc::kMainTrackRecordsEnd));
  TRY_FIELD_AS(colour_blocks, read_colour_blocks(in));
  main.colour_blocks = std::move(colour_blocks);
  TRY_FIELD_AS(positions, read_positions(in));
  main.position_table = std::move(positions.table.entries);
  main.position_cues = std::move(positions.cues);
  TRY_FIELD_AS(strobe_blocks, read_strobe_blocks(in));
  main.strobe_blocks = std::move(strobe_blocks);
  // A node track has its position blocks at this point; the Main track has a single 0.
  TRY_FIELD(in.expect_u32(0, desc::kAfterMainTrackStrobes));
  TRY_FIELD_AS(movement_blocks, read_movement_blocks(in, movement_offsets));
  main.movement_blocks = std::move(movement_blocks);
  TRY_FIELD(in.expect_u32s(kAttributeCuesHeader, desc::kAttributeCuesHeader));
  TRY_FIELD_AS(table, read_numbered_table(in, desc::kAttributeCueTwice));
  TRY_FIELD_AS(cues, read_list<NumberCue>(in, [&] { return read_attribute_cue(in, table); }));
  main.attribute_cue_table = std::move(table.entries);
  main.attribute_cues = std::move(cues);
  TRY_FIELD_AS(bars, in.u32());
  main.bars = bars;
  TRY_FIELD(in.expect_u32(1, desc::kAfterBars));
  TRY_FIELD(in.expect_u16(kAfterBars, desc::kTwoBytesAfterBars));
  if (sub_version == kSubVersionWithClosingLists) {
    TRY_FIELD(in.expect_u32(1, desc::kBeforeClosingLists));
    // One empty list for each node track of all venues, the Main track not counted: sections with
    // 3 and 4 tracks need 7 lists, 84 bytes.
    for (std::uint64_t i = 0; i < total_tracks; ++i) {
      TRY_FIELD(in.expect_u32s(std::array<std::uint32_t, 3>{kListMark, 1, 0}, desc::kClosingList));
    }
  }
  return main;
}

// Call with the reader just past the Main track, since the header's offsets are compared with the
// place it has reached.
FormatResult<void> read_footer_and_directory(FieldReader& in, std::uint32_t footer_offset,
                                             std::uint32_t directory_offset,
                                             const std::vector<std::size_t>& movement_offsets) {
  // With no movement blocks both offsets must be 0 and nothing is read, so the file has to end
  // with the Main track.
  if (movement_offsets.empty()) {
    if (footer_offset != 0 || directory_offset != 0)
      return std::unexpected(FormatError::not_pointing(kFooterOffsetAt, desc::kNoMovementOffsets));
    return {};
  }
  // The footer must start right where the Main track ended, with no gap.
  if (footer_offset != in.position()) return std::unexpected(FormatError::not_pointing(kFooterOffsetAt, desc::kFooterOffset));
  TRY_FIELD(in.expect_u16(1, desc::kFooterFirst));
  TRY_FIELD(in.expect_u32s(std::array<std::uint32_t, 2>{1, kAllBits}, desc::kFooterHeader));
  TRY_FIELD(in.expect_bytes(kFooterBytes, desc::kFooterBytes));
  TRY_FIELD(in.expect_u32(0, desc::kFooterEnd));
  // The footer takes 2 + 8 + 16 + 4 = 30 bytes, so a footer at 5000 puts the directory at 5030.
  if (directory_offset != in.position())
    return std::unexpected(FormatError::not_pointing(kDirectoryOffsetAt, desc::kDirectoryOffset));
  TRY_FIELD(in.expect_u32(1, desc::kDirectoryFirst));
  const auto count = static_cast<std::uint32_t>(movement_offsets.size());
  TRY_FIELD(in.expect_u32(count, desc::kDirectoryCount));
  // Unsigned subtraction wraps by definition, so the two stored counts add up to 0.
  TRY_FIELD(in.expect_u32(0u - count, desc::kDirectoryNegative));
  // Entries must come in the order in which the blocks were read; the same offsets in another
  // order are refused.
  for (const std::size_t offset : movement_offsets) {
    TRY_FIELD(in.expect_u32(1, desc::kDirectoryEntryFirst));
    const std::size_t at = in.position();
    TRY_FIELD_AS(named, in.u32());
    if (named != offset) return std::unexpected(FormatError::not_pointing(at, desc::kDirectoryEntryOffset));
    TRY_FIELD(in.expect_u32s(std::array<std::uint32_t, 2>{kDirectoryEntryTail, 0}, desc::kDirectoryEntryEnd));
  }
  // The 7 is the length of the name that follows.
  TRY_FIELD(in.expect_u32s(std::array<std::uint32_t, 3>{1, kAllBits, 7}, desc::kDirectoryEnd));
  TRY_FIELD(in.expect_bytes(kDirectoryName, desc::kDirectoryEnd));
  return {};
}

// Returns either the complete file or one error; the partly filled AutoloopFile is never handed
// out.
FormatResult<AutoloopFile> read_container(std::span<const std::uint8_t> bytes) {
  FieldReader in(bytes);
  // Checked by hand so that an input of under four bytes gets the same answer as one with a wrong
  // magic.
  const auto magic = in.u32();
  if (!magic || *magic != kMagic) return std::unexpected(FormatError::not_soundswitch());
  TRY_FIELD(in.expect_u32(kVersion, desc::kContainerVersion));
  TRY_FIELD_AS(footer_offset, in.u32());
  TRY_FIELD_AS(directory_offset, in.u32());
  TRY_FIELD_AS(sub_version, in.u32());
  // Checked before any section is read, as the value decides how the Main track ends.
  if (sub_version != kSubVersionWithoutClosingLists && sub_version != kSubVersionWithClosingLists)
    return std::unexpected(FormatError::unknown(sub_version, kSubVersionAt));
  TRY_FIELD_AS(section_count, in.u32());

  AutoloopFile file;
  file.sub_version = sub_version;
  std::vector<std::size_t> movement_offsets;
  std::set<Guid> venues;
  std::uint64_t total_tracks = 0;
  for (std::uint32_t i = 0; i < section_count; ++i) {
    const std::size_t section_at = in.position();
    TRY_FIELD_AS(section, read_section(in, movement_offsets));
    // The venue is known only after the whole section has been read, but the error points to the
    // section's start.
    if (!venues.insert(section.venue).second) return std::unexpected(FormatError::not_as_said(section_at, desc::kSecondSection));
    // Must come before the move below, which takes the tracks out of section.
    total_tracks += section.tracks.size();
    file.sections.push_back(std::move(section));
  }
  TRY_FIELD_AS(main, read_main_track(in, sub_version, total_tracks, movement_offsets));
  file.main = std::move(main);
  TRY_FIELD(read_footer_and_directory(in, footer_offset, directory_offset, movement_offsets));
  // Bytes after the last expected field are an error, reported at the first of them.
  if (!in.at_end()) return std::unexpected(FormatError::left_over(in.position()));
  return file;
}

}  // namespace lumvik
