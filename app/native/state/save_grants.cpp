#include "app/native/state/save_grants.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "core/base/utf8_text.h"
#include "core/files/write_guard.h"

namespace lumvik {
namespace fs = std::filesystem;

void grant_save_path(SaveGrants& grants, fs::path path) {
  if (!path.is_absolute()) return;
  std::erase(grants.paths, path);
  grants.paths.push_back(std::move(path));
  if (grants.paths.size() > kMaxSaveGrants) grants.paths.erase(grants.paths.begin());
}

Result<fs::path> take_export_target(SaveGrants& grants, std::string_view text) {
  LUMVIK_TRY(path, path_from_text(text));
  const auto granted = std::find(grants.paths.begin(), grants.paths.end(), path);
  if (!path.is_absolute() || granted == grants.paths.end()) return fail(std::string(kNotChosenText));
  grants.paths.erase(granted);
  // The dialog confirmed replacing a file; a pipe, a device, a folder or a link put there
  // since is not replaced.
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    return fail(path_text(path) + " " + std::string(kNotAFileTargetText));
  }
  return path;
}

}  // namespace lumvik
