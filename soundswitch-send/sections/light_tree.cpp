#include "soundswitch-send/sections/light_tree.h"

#include <algorithm>
#include <optional>

#include "soundswitch/format/text_field.h"

namespace lumvik {
namespace {

constexpr std::uint32_t kMaxRecords = 8192;
constexpr std::uint32_t kMaxRecordWords = 1024;
constexpr std::uint32_t kMaxTopNodes = 8192;
constexpr std::uint32_t kTopParent = 1;

// Record k at `at`: u32 7, 0, 0, k, 1, any, 1, a string, any, M, any, then M words.
std::optional<std::size_t> record_end(VenueBytes file, std::size_t at, std::uint32_t k) {
  if (!u32_is(file, at, 7) || !u32_is(file, at + 4, 0) || !u32_is(file, at + 8, 0) || !u32_is(file, at + 12, k) ||
      !u32_is(file, at + 16, 1) || !fits(file, at + 20, 4) || !u32_is(file, at + 24, 1)) {
    return std::nullopt;
  }
  const auto name = text_field_end(file, at + 28);
  if (!name) return std::nullopt;
  const auto words = u32_at(file, *name + 4);
  if (!words || *words > kMaxRecordWords || !fits(file, *name + 12, std::size_t{*words} * 4)) return std::nullopt;
  return *name + 12 + std::size_t{*words} * 4;
}

// The tree whose first record starts at `p`, or nothing when the pattern doesn't hold there.
std::optional<std::vector<LightNode>> tree_at(VenueBytes file, std::size_t p) {
  if (p < 4) return std::nullopt;
  const auto records = u32_at(file, p - 4);
  if (!records || *records < 1 || *records > kMaxRecords) return std::nullopt;
  std::size_t at = p;
  for (std::uint32_t k = 0; k < *records; ++k) {
    const auto end = record_end(file, at, k);
    if (!end) return std::nullopt;
    at = *end;
  }
  // any, u16 0xFFFF, 1, 0, any, T
  if (!fits(file, at, 4) || !fits(file, at + 4, 2) || file[at + 4] != 0xFF || file[at + 5] != 0xFF) return std::nullopt;
  at += 6;
  if (!u32_is(file, at, 1) || !u32_is(file, at + 4, 0) || !fits(file, at + 8, 4)) return std::nullopt;
  const auto top = u32_at(file, at + 12);
  if (!top || *top > kMaxTopNodes) return std::nullopt;
  at += 16;
  std::vector<LightNode> nodes;
  for (std::uint32_t i = 0; i < *top; ++i) {
    if (!read_light_node(file, at, kTopParent, 0, nodes)) return std::nullopt;
  }
  return nodes;
}

}  // namespace

std::expected<std::vector<LightNode>, VenueSectionError> find_light_tree(VenueBytes file, const VenueRecord& venue) {
  const VenueSectionError unreadable{VenueSectionError::Kind::tree_unreadable, venue.id, 0};
  std::optional<std::vector<LightNode>> found;
  const std::size_t end = std::min(venue.end, file.size());
  for (std::size_t p = venue.start; p < end; ++p) {
    if (file[p] != 7) continue;  // every record starts with u32 7
    auto tree = tree_at(file, p);
    if (!tree) continue;
    if (found) return std::unexpected(unreadable);  // a second match: which one holds the lights is unknown
    found = std::move(tree);
  }
  if (!found) return std::unexpected(unreadable);
  return std::move(*found);
}

}  // namespace lumvik
