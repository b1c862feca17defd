#pragma once
// The shows index (index.json): which shows exist, in the order the pages list them, and
// which one is active.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumvik {

struct ShowInfo {
  std::string id;    // the show's folder name; never changes
  std::string name;  // display name, 1 to 60 characters
  bool operator==(const ShowInfo&) const = default;
};

struct ShowsIndex {
  std::string active;
  std::vector<ShowInfo> shows;

  bool lists(std::string_view id) const;
  bool operator==(const ShowsIndex&) const = default;
};

// Reads index.json: keys in any order, other keys ignored, the two-element array form
// accepted. Nothing (damaged) for a missing or repeated key, a wrong type, text after
// the value, or a show id that could leave the shows folder.
std::optional<ShowsIndex> parse_shows_index(std::string_view text);

// Pretty-printed, two-space indent, keys in the order active, shows / id, name.
std::string serialize_shows_index(const ShowsIndex& index);

}  // namespace lumvik
