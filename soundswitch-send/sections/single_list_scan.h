#pragma once
// Finding the one list of its kind in a venue file (the Position list, the attribute-cue
// list): every offset where record 0 can start (u32 0, then the kind's second word) is
// tried, a list that reads whole is skipped past, and a second one is reported as such.

#include <cstdint>
#include <cstring>
#include <optional>

#include "soundswitch-send/sections/venue_bytes.h"

namespace lumvik {

enum class ListsFound { none, one, two };

template <typename List>
struct SingleList {
  ListsFound found = ListsFound::none;
  std::optional<List> list;
};

// `read_at(file, offset)` gives the list starting there (with its `end`), or nothing.
template <typename List, typename ReadAt>
SingleList<List> find_single_list(VenueBytes file, std::uint8_t second_word, ReadAt read_at) {
  SingleList<List> result;
  std::size_t i = 0;
  while (i + 8 <= file.size()) {
    // Only an offset with the second word's byte four bytes on can start record 0: find the next one.
    const void* mark = std::memchr(file.data() + i + 4, second_word, file.size() - (i + 4));
    if (mark == nullptr) break;
    i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(mark) - file.data()) - 4;
    if (!u32_is(file, i, 0) || !u32_is(file, i + 4, second_word)) {
      ++i;
      continue;
    }
    std::optional<List> list = read_at(file, i);
    if (!list) {
      ++i;
      continue;
    }
    if (result.list) return {ListsFound::two, std::nullopt};
    i = list->end;
    result = {ListsFound::one, std::move(list)};
  }
  return result;
}

}  // namespace lumvik
