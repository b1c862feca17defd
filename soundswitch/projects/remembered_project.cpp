/*
 * Extracts one path from the bytes of a property list, giving up with nothing at the first check
 * that fails. Size is checked first, then the format picks the parser, with XML measured for
 * nesting beforehand. The parsed tree is owned by a unique_ptr, and the value is copied out before
 * the tree is freed.
 */
#include "soundswitch/projects/remembered_project.h"

#include <plist/plist.h>

#include <memory>
#include <string_view>

#include "core/base/utf8_text.h"

namespace lumvik {
namespace {

// XML nesting deeper than this is refused before the parser sees it: the parser recurses.
constexpr int kMaxXmlDepth = 64;

// Counts open elements by scanning the tags without parsing them. In "<a><b/></a>" the depth goes
// to 1, stays there for the self-closing b and returns to 0; the 65th element open at once gives
// true.
bool xml_nests_too_deep(std::string_view text) {
  int depth = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '<') continue;
    const char next = text[i + 1];
    if (next == '/') {
      --depth;
    } else if (next != '?' && next != '!') {
      const auto close = text.find('>', i);
      if (close == std::string_view::npos) return false;
      if (text[close - 1] != '/' && ++depth > kMaxXmlDepth) return true;
    }
  }
  return false;
}

struct PlistFree {
  void operator()(plist_t node) const { plist_free(node); }
};

}  // namespace

std::optional<std::string> remembered_project_path(std::span<const std::uint8_t> preferences) {
  if (preferences.empty() || preferences.size() > kPreferencesLimit) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(preferences.data()), preferences.size());
  // The limit checked above, 4 MiB, guarantees that the size fits in 32 bits.
  const auto size = static_cast<std::uint32_t>(preferences.size());
  plist_t raw = nullptr;
  if (plist_is_binary(text.data(), size)) {
    plist_from_bin(text.data(), size, &raw);
  } else {
    if (xml_nests_too_deep(text)) return std::nullopt;
    plist_from_xml(text.data(), size, &raw);
  }
  const std::unique_ptr<void, PlistFree> root(raw);
  // The parsers' return codes aren't looked at: raw starts as null, so a parse that yields no tree
  // is caught here.
  if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return std::nullopt;
  // The item belongs to the dictionary and must not be freed separately; it and its text live only
  // as long as root.
  const plist_t item = plist_dict_get_item(root.get(), "SoundSwitchPath");
  if (item == nullptr || plist_get_node_type(item) != PLIST_STRING) return std::nullopt;
  // Read with its length: the copying getter aborts on a string holding a NUL.
  std::uint64_t length = 0;
  const char* value = plist_get_string_ptr(item, &length);
  if (value == nullptr) return std::nullopt;
  const std::string_view whole(value, length);
  if (whole.find('\0') != std::string_view::npos) return std::nullopt;  // no path holds one
  std::string trimmed(trim_unicode_white_space(whole));
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

}  // namespace lumvik
