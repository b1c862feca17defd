/*
 * Reads, writes and duplicates the show.json of a show. All three start from listed_show_folder,
 * so an id the index does not list gets no path. A write puts the complete new text in a temporary
 * file, copies the old document to its backups and then renames the temporary file into place. A
 * duplicate takes a fresh id, copies the document and lists the new show last of all.
 */
#include "core/shows/show_files.h"

#include <unistd.h>

#include <system_error>
#include <nlohmann/json.hpp>

#include "core/base/json_limits.h"
#include "core/files/bounded_read.h"
#include "core/files/damaged_file.h"
#include "core/files/durable_file.h"
#include "core/files/read_limits.h"
#include "core/files/write_guard.h"
#include "core/shows/show_names.h"

namespace lumvik {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr std::string_view kShowFile = "show.json";

// The document's top-level version when it is a whole number of at least 0.
std::optional<std::uint64_t> whole_version(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  auto version = value.find("version");
  // Negative numbers and fractions are not unsigned, and 2.0 is stored as a float, so none of them
  // counts as a version.
  if (version == value.end() || !version->is_number_unsigned()) return std::nullopt;
  return version->get<std::uint64_t>();
}

// Best effort, before show.json is replaced: the version copy and show.prev.json.
void back_up_replaced_show(const fs::path& folder, const Json& new_show) {
  const fs::path current = folder / kShowFile;
  auto stored = read_regular_file(current, kMaxShowBytes);
  // A document that cannot be read, or is over the size limit, gets no backup, and the save goes
  // on.
  if (!stored) return;
  const auto new_version = whole_version(new_show);
  if (new_version) {
    const auto old_show = parse_ordered_json_text(*stored);
    const auto old_version = old_show ? whole_version(*old_show) : std::nullopt;
    // Going from version 2 to 3 keeps the old bytes as show.v2.json; an equal or lower new version
    // leaves just show.prev.json.
    if (old_version && *old_version < *new_version) {
      const fs::path version_copy = folder / ("show.v" + std::to_string(*old_version) + ".json");
      std::error_code error;
      // An existing copy is not overwritten, so the first one made for a version stays. When its
      // existence cannot be determined, nothing is written.
      if (!fs::exists(version_copy, error) && !error) (void)replace_file_flushed(version_copy, *stored);
    }
  }
  (void)replace_file_flushed(folder / "show.prev.json", *stored);
}

}  // namespace

Result<std::optional<Json>> read_show(const ShowsStore& store, std::string_view id) {
  LUMVIK_TRY(folder, listed_show_folder(store, id));
  const fs::path path = folder / kShowFile;
  // Not a file or too big: refused with the reason, left where it is and nothing loaded.
  auto bytes = read_regular_file(path, kMaxShowBytes);
  // A missing file is a success without a document, as for a show that has not been saved yet.
  if (!bytes && bytes.error().kind == FileReadFailure::missing) return std::optional<Json>();
  if (!bytes) return fail(bytes.error().message);
  auto value = parse_ordered_json_text(*bytes);
  if (value) return std::optional<Json>(std::move(*value));

  // Not JSON, or nested past what we read: set it aside under a dated name so the show
  // opens and nothing is lost.
  LUMVIK_TRY_VOID(set_aside_damaged_file(path));
  return std::optional<Json>();
}

Result<void> write_show(const ShowsStore& store, std::string_view id, const Json& show) {
  LUMVIK_TRY(folder, listed_show_folder(store, id));
  const fs::path path = folder / kShowFile;
  LUMVIK_TRY_VOID(check_write_path(path));
  // The text is built and its size checked before anything on disk changes, so a show that is too
  // big leaves the stored one as it was.
  auto text = json_document_text(show, kMaxShowBytes);
  if (!text) return fail("the show is " + text.error().message);

  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return fail(error.message());
  const fs::path temporary = folder / "show.json.tmp";
  if (auto written = write_file_flushed(temporary, *text); !written) {
    ::unlink(temporary.c_str());
    return written;
  }

  std::error_code exists_error;
  // The backups must be made before the rename, while the old document is still at this path.
  // Their failure does not stop the save.
  if (fs::exists(path, exists_error)) back_up_replaced_show(folder, show);
  if (auto renamed = rename_flushed(temporary, path); !renamed) {
    ::unlink(temporary.c_str());
    return renamed;
  }
  return {};
}

Result<std::string> duplicate_show_folder(ShowsStore& store, std::string_view source_id, std::string_view name) {
  LUMVIK_TRY(source, listed_show_folder(store, source_id));
  LUMVIK_TRY(trimmed, validate_show_name(name));
  LUMVIK_TRY_VOID(check_room_for_a_show(store));
  // Picked after the name and the room for another show are checked, so a refused request creates
  // no folder.
  const std::string id = new_show_id(store, trimmed);
  const fs::path folder = store.shows_folder / id;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return fail(error.message());

  const fs::path source_show = source / kShowFile;
  // A source without a document is still duplicated: the new show is listed with an empty folder.
  if (fs::exists(source_show, error)) {
    const fs::path target = folder / kShowFile;
    LUMVIK_TRY_VOID(check_write_path(target));
    LUMVIK_TRY_VOID(copy_file_flushed(source_show, target, kMaxShowBytes));
  }
  // The change is made on a copy, because write_shows_index updates the store's index itself once
  // the file is written.
  ShowsIndex index = store.index;
  index.shows.push_back({id, trimmed});
  LUMVIK_TRY_VOID(write_shows_index(store, index));
  return id;
}

}  // namespace lumvik
