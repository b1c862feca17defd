#pragma once
// A show's document files: show.json, its backups (show.prev.json, show.v{N}.json) and a
// damaged document set aside (show.broken-{secs}.json). The caller holds the shows lock.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/base/error.h"
#include "core/shows/shows_store.h"

namespace lumvik {

// The document, or nothing when the show has none yet or its file was not JSON (then it
// is renamed to show.broken-{secs}.json and the show opens as new).
Result<std::optional<nlohmann::ordered_json>> read_show(const ShowsStore& store, std::string_view id);

// Writes the document through show.json.tmp; the replaced file is kept as show.prev.json,
// and as show.v{N}.json when the new document raises the version N.
Result<void> write_show(const ShowsStore& store, std::string_view id, const nlohmann::ordered_json& show);

// Copies a show's show.json (no backups) into a new show named `name`, listed at the end
// of the index; gives the new id.
Result<std::string> duplicate_show_folder(ShowsStore& store, std::string_view source_id, std::string_view name);

}  // namespace lumvik
