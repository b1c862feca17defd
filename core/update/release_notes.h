#pragma once
// The release notes the manifest carries in `releaseNotes`: per version a list of items,
// each a type and its text per language. Read strictly: one fault anywhere gives an
// empty list, and the page falls back to the manifest's `notes`.

#include <nlohmann/json_fwd.hpp>

namespace lumvik {

// [{version, notes: [{type, text: {language: text}}]}] in the manifest's order, the text
// objects' keys in byte order; both the object and the two-element array forms are read.
nlohmann::ordered_json read_release_notes(const nlohmann::ordered_json& manifest);

}  // namespace lumvik
