/*
 * Gives the reader two things to use together: the value to compare a field with, directly in this
 * namespace, and the text to report on a mismatch, in desc. Several names exist in both, such as
 * kFooterBytes, so the text has to be reached through desc::. Names ending in At are offsets from
 * the start of the file, and those ending in Within are offsets from the start of a movement
 * block. The sizes and offsets must agree with the order in which the reader takes the fields.
 */
#pragma once
// The byte layout of SoundSwitch's container files (autoloop files and the two index files):
// every fixed value and the description a reader reports when it differs. The reader, the
// writer and the test generator all take them from here.

#include <array>
#include <cstdint>
#include <string_view>

namespace lumvik::container {

// An input that starts with anything else, or is too short to hold this u32, is reported as not
// being a SoundSwitch file, not as a field that differs.
inline constexpr std::uint32_t kMagic = 0x5509AAAA;
inline constexpr std::uint32_t kVersion = 3;
// Six u32s: magic at 0, version at 4, footer offset at 8, directory offset at 12, sub-version at
// 16 and section count at 20. The first section starts at 24.
inline constexpr std::size_t kHeaderSize = 24;
// Errors about a wrong offset are reported here, at the header field that holds it, not at the
// place the reader has reached.
inline constexpr std::size_t kFooterOffsetAt = 8;
inline constexpr std::size_t kDirectoryOffsetAt = 12;
inline constexpr std::size_t kSubVersionAt = 16;
// With 12 the Main track stops at the two bytes after its length in bars; with 13 a u32 and one
// empty list per node track follow. The reader refuses other values.
inline constexpr std::uint32_t kSubVersionWithoutClosingLists = 12;
inline constexpr std::uint32_t kSubVersionWithClosingLists = 13;

// First u32 of the headers of colour blocks, Position tables, strobe, position and movement
// blocks, and of the closing lists. Intensity blocks start with kAllBits instead.
inline constexpr std::uint32_t kListMark = 0x80808080;
inline constexpr std::uint32_t kAllBits = 0xFFFFFFFF;
// Added to a count that starts at 1 and runs through the whole file: the first movement block
// stores 0x80000001, the tenth 0x8000000A.
inline constexpr std::uint32_t kMovementNumberBase = 0x80000000;
// Inclusive, so shapes run from 0 to 9.
inline constexpr std::uint32_t kLastShape = 9;

// Four u32s (version, time, the time again, value) and one last byte: 4 * 4 + 1.
inline constexpr std::size_t kPointSize = 17;
// Two header u32s (8), four doubles (32), the Reverse byte (1), then seven u32s (28): 8 + 32 + 1 +
// 28 = 69.
inline constexpr std::size_t kMovementBlockSize = 69;
// After the header, doubles and Reverse (41 bytes) come a u32, the start and the end: 41 + 12 =
// 53. The directory lists this place, so a block at 1000 appears there as 1053.
inline constexpr std::size_t kMovementNumberWithin = 53;  // the block's number field
// The u32 right after the number. A block at 1000 must hold 1057 as its own offset.
inline constexpr std::size_t kMovementShapeWithin = 57;   // what the block's own offset names

inline constexpr std::array<std::uint32_t, 4> kMainTrackHeader = {1, 1, 1, 0};
inline constexpr double kMainTrackHundred = 100.0;
// Follows the f64 directly and is reported under the same text as the four u32s before it.
inline constexpr std::array<std::uint8_t, 15> kMainTrackHeaderBytes = {0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
                                                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
// Each kind opens a record of four u32s, {kind, 1, 0, 0}, so the six take 96 bytes, in this order.
inline constexpr std::array<std::uint32_t, 6> kMainTrackRecordKinds = {2, 3, 4, 5, 6, 7};
inline constexpr std::array<std::uint32_t, 8> kAttributeCuesHeader = {1, 0, 0, 1, 1, 0, 1, 1};
inline constexpr std::uint16_t kAfterBars = 256;  // the bytes 00 01
// Compared as a whole. They start 10 bytes into the footer, after a u16 and two u32s.
inline constexpr std::array<std::uint8_t, 16> kFooterBytes = {0xe8, 0xb4, 0x79, 0x29, 0xce, 0x7c, 0x51, 0x41,
                                                              0x8b, 0xbe, 0x71, 0x6a, 0x8d, 0xd5, 0x23, 0xfd};
// An entry is four u32s: 1, the offset, this value and 0.
inline constexpr std::uint32_t kDirectoryEntryTail = 12;
// Stored without a terminator, after its length as a u32. The reader spells that length out as 7,
// so a change of size here needs one there too.
inline constexpr std::array<std::uint8_t, 7> kDirectoryName = {'D', 'e', 'f', 'a', 'u', 'l', 't'};

// What a reader says of each field that is not as the layout fixes it.
namespace desc {
// These views point at string literals, which live as long as the program, so an error can carry
// one without owning it.
inline constexpr std::string_view kContainerVersion = "the container's version";
inline constexpr std::string_view kSectionFirst = "a section's first u32";
inline constexpr std::string_view kSecondSection = "a second section for a venue";
inline constexpr std::string_view kSectionVersion = "a section's version";
inline constexpr std::string_view kSectionEnd = "a section's end";
inline constexpr std::string_view kIntensityLineHeader = "an intensity line's header";
inline constexpr std::string_view kBeforeTrackPoints = "the u32 before a track's points";
inline constexpr std::string_view kPointVersion = "a point's version";
inline constexpr std::string_view kPointSecondTime = "a point's second time";
inline constexpr std::string_view kPointLastByte = "a point's last byte";
inline constexpr std::string_view kIntensityBlocksHeader = "the intensity blocks' header";
inline constexpr std::string_view kIntensityBlockHeader = "an intensity block's header";
inline constexpr std::string_view kColourBlocksHeader = "the colour blocks' header";
inline constexpr std::string_view kColourBlockHeader = "a colour block's header";
inline constexpr std::string_view kAfterFirstColour = "the u32 after a colour block's first colour";
inline constexpr std::string_view kAfterSecondColour = "the u32 after a colour block's second colour";
inline constexpr std::string_view kPositionTableHeader = "the Position table's header";
// Also reported when the id is new and only its number repeats.
inline constexpr std::string_view kPositionTwice = "a Position listed twice in a track's table";
inline constexpr std::string_view kPositionCueHeader = "a position cue's header";
inline constexpr std::string_view kAfterPositionCueTime = "the u32 after a position cue's time";
inline constexpr std::string_view kPositionCueNotInTable = "a position cue's Position, not in the table";
inline constexpr std::string_view kStrobeBlocksHeader = "the strobe blocks' header";
inline constexpr std::string_view kStrobeBlockHeader = "a strobe block's header";
inline constexpr std::string_view kPositionBlocksHeader = "the position blocks' header";
inline constexpr std::string_view kPositionBlockHeader = "a position block's header";
inline constexpr std::string_view kMovementBlocksHeader = "the movement blocks' header";
inline constexpr std::string_view kMovementBlockHeader = "a movement block's header";
inline constexpr std::string_view kMovementReverse = "a movement block's Reverse";
inline constexpr std::string_view kAfterMovementReverse = "the u32 after a movement block's Reverse";
inline constexpr std::string_view kMovementNumber = "a movement block's number in the file";
inline constexpr std::string_view kMovementShape = "a movement block's shape";
inline constexpr std::string_view kAfterMovementShape = "the u32 after a movement block's shape";
inline constexpr std::string_view kMovementOwnOffset = "a movement block's own offset";
inline constexpr std::string_view kMainTrackHeader = "the Main track's header";
inline constexpr std::string_view kMainTrackHundred = "the Main track's f64 100";
inline constexpr std::string_view kBeforeMainTrackPoints = "the u32 before the Main track's points";
inline constexpr std::string_view kMainTrackRecords = "the Main track's six records after its points";
inline constexpr std::string_view kMainTrackRecordsEnd = "the end of the Main track's six records";
inline constexpr std::string_view kAfterMainTrackStrobes = "the u32 after the Main track's strobe blocks";
inline constexpr std::string_view kAttributeCuesHeader = "the attribute cues' header";
inline constexpr std::string_view kAttributeCueTwice = "an attribute cue listed twice in the table";
inline constexpr std::string_view kAttributeCueHeader = "an attribute cue's header";
inline constexpr std::string_view kAttributeCueNotInTable = "an attribute cue's id, not in the table";
inline constexpr std::string_view kAfterBars = "the u32 after the length in bars";
inline constexpr std::string_view kTwoBytesAfterBars = "the two bytes after the length in bars";
inline constexpr std::string_view kBeforeClosingLists = "the u32 before the lists that end the Main track";
inline constexpr std::string_view kClosingList = "an empty list at the Main track's end";
inline constexpr std::string_view kNoMovementOffsets = "a footer or a directory in a file with no movement block";
inline constexpr std::string_view kFooterOffset = "the container's offset of the footer";
inline constexpr std::string_view kDirectoryOffset = "the container's offset of the directory";
inline constexpr std::string_view kFooterFirst = "the footer's first two bytes";
inline constexpr std::string_view kFooterHeader = "the footer's header";
inline constexpr std::string_view kFooterBytes = "the footer's 16 bytes";
inline constexpr std::string_view kFooterEnd = "the footer's end";
inline constexpr std::string_view kDirectoryFirst = "the directory's first u32";
inline constexpr std::string_view kDirectoryCount = "the directory's count of movement blocks";
// Negated modulo 2^32: a count of 3 is stored as 0xFFFFFFFD.
inline constexpr std::string_view kDirectoryNegative = "the directory's count, negative";
inline constexpr std::string_view kDirectoryEntryFirst = "a directory entry's first u32";
inline constexpr std::string_view kDirectoryEntryOffset = "a directory entry's offset of a movement block";
inline constexpr std::string_view kDirectoryEntryEnd = "a directory entry's end";
inline constexpr std::string_view kDirectoryEnd = "the directory's end";
}  // namespace desc

}  // namespace lumvik::container
