/*
 * Writes an AutoloopFile front to back into one byte vector. file() sets the order: header, venue
 * sections, Main track, then the footer and directory if there are movement blocks. Two header
 * offsets start as 0 and are patched once the footer and directory positions are known.
 * movement_offsets_ gains one entry per movement block on the way and supplies both the block
 * numbers and the directory, so the blocks must be written before the directory. A mark is noted
 * at the current position, so it has to come directly before the write it describes.
 */
#include "soundswitch/format/container_writer.h"

#include "soundswitch/format/container_layout.h"

namespace lumvik {
namespace {

using namespace container;

class ContainerWriter {
 public:
  ContainerWriter(std::vector<std::uint8_t>& out, FieldMarks* marks, ContainerOffsets& offsets)
      : w_(out, marks), offsets_(offsets) {}

  // The header is six u32 (magic, version, two offsets, sub-version, section count), so the first
  // section starts at byte 24.
  void file(const AutoloopFile& file) {
    w_.mark(FieldRule::magic, 4, {}).u32(kMagic);
    w_.fixed_u32(kVersion, desc::kContainerVersion);
    // Counted from the content because movement_offsets_ is still empty here, while the marks on
    // both header offsets already depend on the answer.
    const bool has_movements = count_movements(file) > 0;
    footer_offset_at_ = w_.position();
    w_.mark(FieldRule::pointer, 4, has_movements ? desc::kFooterOffset : desc::kNoMovementOffsets).u32(0);
    directory_offset_at_ = w_.position();
    // Without movement blocks both offsets stay 0, and the mark then says a wrong directory offset
    // is reported at the footer offset's place, not at its own.
    w_.mark(FieldRule::pointer, 4, has_movements ? desc::kDirectoryOffset : desc::kNoMovementOffsets,
            has_movements ? kDirectoryOffsetAt : kFooterOffsetAt)
        .u32(0);
    w_.mark(FieldRule::version, 4, {}).u32(file.sub_version);
    w_.count(file.sections.size());
    std::size_t first_venue_at = 0;
    std::size_t total_tracks = 0;
    for (std::size_t i = 0; i < file.sections.size(); ++i) {
      const std::size_t section_at = w_.position();
      // The venue id follows the section's leading u32, hence the 4: a first section at 24 has its
      // id at 28.
      if (i == 0) first_venue_at = section_at + 4;
      section(file.sections[i], i == 0 ? std::nullopt : std::optional(section_at), first_venue_at);
      offsets_.sections.emplace_back(section_at, w_.position());
      total_tracks += file.sections[i].tracks.size();
    }
    offsets_.main_start = w_.position();
    // Needs the finished track total, since the closing lists depend on it.
    main_track(file.main, file.sub_version, total_tracks);
    if (has_movements) footer_and_directory();
  }

 private:
  static std::size_t count_movements(const AutoloopFile& file) {
    std::size_t n = file.main.movement_blocks.size();
    for (const auto& s : file.sections)
      for (const auto& t : s.tracks) n += t.movement_blocks.size();
    return n;
  }

  // Shared by intensity and position blocks, which differ only in the description put on the
  // marks. The list's own header is the caller's job. Each entry takes 16 bytes.
  void block_list(const std::vector<Span>& blocks, std::string_view entry_header) {
    w_.count(blocks.size());
    for (const Span& b : blocks) {
      w_.fixed_u32s(std::array<std::uint32_t, 2>{1, 1}, entry_header);
      w_.u32(b.start).u32(b.end);
    }
  }

  void intensity_line(std::uint32_t line_value, const std::vector<TrackPoint>& points, bool in_track) {
    w_.fixed_u32s(std::array<std::uint32_t, 3>{4, 1, 1}, desc::kIntensityLineHeader);
    // Inside a node track the value before the points is a fixed, checked 0 and line_value is
    // ignored; on the Main track line_value is content and goes out unmarked.
    if (in_track) {
      w_.fixed_u32(0, desc::kBeforeTrackPoints);
    } else {
      w_.u32(line_value);
    }
    w_.count(points.size());
    for (const TrackPoint& p : points) {
      // The time is written twice and only the copy is marked, because it must agree with the
      // first. A point takes 17 bytes: four u32 and a closing zero byte.
      w_.fixed_u32(2, desc::kPointVersion).u32(p.time).fixed_u32(p.time, desc::kPointSecondTime).u32(p.value);
      w_.fixed_u8(0, desc::kPointLastByte);
    }
  }

  void colour_blocks(const std::vector<ColourBlock>& blocks) {
    w_.fixed_u32s(std::array<std::uint32_t, 2>{kListMark, 1}, desc::kColourBlocksHeader);
    w_.count(blocks.size());
    for (const ColourBlock& b : blocks) {
      w_.fixed_u32s(std::array<std::uint32_t, 3>{1, 2, 1}, desc::kColourBlockHeader);
      w_.u32(b.start).u32(b.end).u32(b.from).fixed_u32(0, desc::kAfterFirstColour);
      w_.u32(b.to).fixed_u32(0, desc::kAfterSecondColour);
    }
  }

  void numbered_table(const std::vector<NumberedId>& table, std::string_view twice) {
    w_.count(table.size());
    std::size_t first_at = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (i == 0) first_at = w_.position();
      // Each entry after the first is marked as having to differ from the first entry's id, which
      // gives a test a known way to make a duplicate: copy the 16 bytes at first_at over this id.
      if (i > 0) w_.mark(FieldRule::unique, 16, twice, std::nullopt, first_at);
      w_.guid(table[i].id).u32(table[i].number);
    }
  }

  void positions(const std::vector<NumberedId>& table, const std::vector<NumberCue>& cues) {
    w_.fixed_u32s(std::array<std::uint32_t, 3>{kListMark, 2, 1}, desc::kPositionTableHeader);
    numbered_table(table, desc::kPositionTwice);
    w_.count(cues.size());
    for (const NumberCue& c : cues) {
      w_.fixed_u32s(std::array<std::uint32_t, 2>{1, 1}, desc::kPositionCueHeader).u32(c.time);
      // The number is content, but it is marked as fixed because it has to occur in the table
      // written above. That is not checked here, so the caller must supply matching numbers.
      w_.fixed_u32(1, desc::kAfterPositionCueTime).fixed_u32(c.number, desc::kPositionCueNotInTable);
    }
  }

  void strobe_blocks(const std::vector<StrobeBlock>& blocks) {
    w_.fixed_u32s(std::array<std::uint32_t, 2>{kListMark, 1}, desc::kStrobeBlocksHeader);
    w_.count(blocks.size());
    for (const StrobeBlock& b : blocks) {
      w_.fixed_u32s(std::array<std::uint32_t, 3>{1, 1, 1}, desc::kStrobeBlockHeader);
      w_.u32(b.start).u32(b.end).f64(b.from).f64(b.to);
    }
  }

  // Called once per node track and once for the Main track. The numbering carries on across these
  // calls, so blocks are numbered through the whole file in the order they are written.
  void movement_blocks(const std::vector<MovementBlock>& blocks) {
    w_.fixed_u32s(std::array<std::uint32_t, 3>{kListMark, 1, 1}, desc::kMovementBlocksHeader);
    w_.count(blocks.size());
    for (const MovementBlock& b : blocks) {
      const std::size_t block_at = w_.position();
      w_.fixed_u32s(std::array<std::uint32_t, 2>{0, 2}, desc::kMovementBlockHeader);
      w_.f64(b.size_from).f64(b.size_to).f64(b.speed_from).f64(b.speed_to);
      w_.fixed_u8(b.reverse ? 1 : 0, desc::kMovementReverse).fixed_u32(1, desc::kAfterMovementReverse);
      w_.u32(b.start).u32(b.end);
      // Records where the number field lies, not where the block starts: 53 bytes in, after 8
      // header bytes, 32 of doubles, 5 for the reverse flag and its follower, and 8 for start and
      // end.
      movement_offsets_.push_back(w_.position());
      // The push above must come first, as the size then counts this block too: the file's first
      // block gets kMovementNumberBase + 1, the second + 2.
      w_.fixed_u32(kMovementNumberBase + static_cast<std::uint32_t>(movement_offsets_.size()), desc::kMovementNumber);
      w_.fixed_u32(b.shape, desc::kMovementShape).fixed_u32(1, desc::kAfterMovementShape);
      // The block stores an absolute file offset into itself, so its bytes cannot be moved or
      // copied elsewhere without rewriting this field.
      w_.mark(FieldRule::pointer, 4, desc::kMovementOwnOffset)
          .u32(static_cast<std::uint32_t>(block_at + kMovementShapeWithin));
    }
  }

  // The parts carry no tags that a caller could reorder by; their sequence here is the layout, and
  // empty lists still write their header and a zero count.
  void track(const NodeTrack& t) {
    w_.u32(t.node);
    intensity_line(0, t.points, true);
    w_.fixed_u32s(std::array<std::uint32_t, 3>{kAllBits, 1, 1}, desc::kIntensityBlocksHeader);
    block_list(t.intensity_blocks, desc::kIntensityBlockHeader);
    // Written back as it stands and unmarked, so no rule is noted for its value.
    w_.u32(t.kept);
    colour_blocks(t.colour_blocks);
    positions(t.position_table, t.position_cues);
    strobe_blocks(t.strobe_blocks);
    w_.fixed_u32s(std::array<std::uint32_t, 2>{kListMark, 1}, desc::kPositionBlocksHeader);
    block_list(t.position_blocks, desc::kPositionBlockHeader);
    movement_blocks(t.movement_blocks);
  }

  // later_at is empty for the first section. For a later one the mark covers the venue id, names
  // the first section's id as the one to differ from, and reports at the section's start instead
  // of at the id.
  void section(const VenueSection& s, std::optional<std::size_t> later_at, std::size_t first_venue_at) {
    w_.fixed_u32(4, desc::kSectionFirst);
    if (later_at) w_.mark(FieldRule::unique, 16, desc::kSecondSection, *later_at, first_venue_at);
    w_.guid(s.venue);
    w_.fixed_u32(3, desc::kSectionVersion);
    w_.count(s.tracks.size());
    for (const NodeTrack& t : s.tracks) track(t);
    w_.fixed_u32s(std::array<std::uint32_t, 2>{1, 0}, desc::kSectionEnd);
  }

  void main_track(const MainTrack& m, std::uint32_t sub_version, std::size_t total_tracks) {
    w_.fixed_u32s(kMainTrackHeader, desc::kMainTrackHeader);
    w_.mark(FieldRule::fixed, 8, desc::kMainTrackHundred).f64(kMainTrackHundred);
    // The run gets a single mark for its whole length, unlike fixed_u32s, which marks every value
    // separately.
    w_.fixed_bytes(kMainTrackHeaderBytes, desc::kMainTrackHeader);
    w_.fixed_u32(2, desc::kBeforeMainTrackPoints);
    intensity_line(m.line_value, m.points, false);
    for (const std::uint32_t kind : kMainTrackRecordKinds)
      w_.fixed_u32s(std::array<std::uint32_t, 4>{kind, 1, 0, 0}, desc::kMainTrackRecords);
    w_.fixed_u32s(std::array<std::uint32_t, 3>{kAllBits, 0, 0}, desc::kMainTrackRecordsEnd);
    colour_blocks(m.colour_blocks);
    positions(m.position_table, m.position_cues);
    strobe_blocks(m.strobe_blocks);
    w_.fixed_u32(0, desc::kAfterMainTrackStrobes);
    movement_blocks(m.movement_blocks);
    w_.fixed_u32s(kAttributeCuesHeader, desc::kAttributeCuesHeader);
    numbered_table(m.attribute_cue_table, desc::kAttributeCueTwice);
    w_.count(m.attribute_cues.size());
    for (const NumberCue& c : m.attribute_cues) {
      w_.fixed_u32s(std::array<std::uint32_t, 2>{1, 1}, desc::kAttributeCueHeader).u32(c.time);
      w_.fixed_u32(c.number, desc::kAttributeCueNotInTable);
    }
    w_.u32(m.bars).fixed_u32(1, desc::kAfterBars).fixed_u16(kAfterBars, desc::kTwoBytesAfterBars);
    // Taken before the closing lists, so the Main track's range does not vary with the
    // sub-version.
    offsets_.main_end = w_.position();
    if (sub_version == kSubVersionWithClosingLists) {
      w_.fixed_u32(1, desc::kBeforeClosingLists);
      // One empty list of 12 bytes per node track over the whole file: two sections with three
      // tracks each give six lists, 72 bytes.
      for (std::size_t i = 0; i < total_tracks; ++i)
        w_.fixed_u32s(std::array<std::uint32_t, 3>{kListMark, 1, 0}, desc::kClosingList);
    }
  }

  // Runs last and only with movement blocks, as both header offsets must stay 0 without them. Each
  // placeholder is patched just before the part it points to is written, while position() is still
  // that part's start.
  void footer_and_directory() {
    offsets_.footer = w_.position();
    w_.put_u32(footer_offset_at_, static_cast<std::uint32_t>(w_.position()));
    w_.fixed_u16(1, desc::kFooterFirst);
    w_.fixed_u32s(std::array<std::uint32_t, 2>{1, kAllBits}, desc::kFooterHeader);
    w_.fixed_bytes(kFooterBytes, desc::kFooterBytes).fixed_u32(0, desc::kFooterEnd);
    w_.put_u32(directory_offset_at_, static_cast<std::uint32_t>(w_.position()));
    const auto count = static_cast<std::uint32_t>(movement_offsets_.size());
    w_.fixed_u32(1, desc::kDirectoryFirst).fixed_u32(count, desc::kDirectoryCount);
    // The count's negative in 32-bit wraparound: 3 blocks give 0xFFFFFFFD. The subtraction is
    // unsigned, so the wrap is well defined.
    w_.fixed_u32(0u - count, desc::kDirectoryNegative);
    for (const std::size_t offset : movement_offsets_) {
      w_.fixed_u32(1, desc::kDirectoryEntryFirst);
      // Entries follow file order and point at the number fields recorded by movement_blocks().
      w_.mark(FieldRule::pointer, 4, desc::kDirectoryEntryOffset).u32(static_cast<std::uint32_t>(offset));
      w_.fixed_u32s(std::array<std::uint32_t, 2>{kDirectoryEntryTail, 0}, desc::kDirectoryEntryEnd);
    }
    w_.fixed_u32s(std::array<std::uint32_t, 3>{1, kAllBits, 7}, desc::kDirectoryEnd);
    w_.fixed_bytes(kDirectoryName, desc::kDirectoryEnd);
  }

  MarkedWriter w_;
  ContainerOffsets& offsets_;
  // Positions are kept as indexes because the vector may reallocate as it grows, which would leave
  // pointers dangling.
  std::size_t footer_offset_at_ = 0;
  std::size_t directory_offset_at_ = 0;
  std::vector<std::size_t> movement_offsets_;
};

}  // namespace

std::vector<std::uint8_t> write_container(const AutoloopFile& file, FieldMarks* marks, ContainerOffsets* offsets) {
  std::vector<std::uint8_t> out;
  // Stands in when the caller wants no offsets, so the writer can hold a plain reference. Sections
  // are appended and the footer is set only when written, so a caller should pass a fresh struct.
  ContainerOffsets unused;
  ContainerWriter(out, marks, offsets ? *offsets : unused).file(file);
  return out;
}

}  // namespace lumvik
