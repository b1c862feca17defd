#pragma once
// Where the program runs from when it can update itself: a folder the user may write,
// holding one folder per installed version side by side and a link "current" to the one
// that runs ("<root>/current -> lumvik-0.35.0", the program "<root>/lumvik-0.35.0/lumvik").
// Anywhere else updates are off.
//
// An install unpacks the new version into a new sibling folder and swaps "current" to it
// in one rename; the folder it replaced is named by a link "previous" and removed once the
// new program has started.

#include <filesystem>
#include <optional>
#include <span>

#include "core/base/error.h"

namespace lumvik {

struct InstallTree {
  std::filesystem::path root;         // holds "current" and the version folders
  std::filesystem::path running_dir;  // the version folder this program runs from

  std::filesystem::path current_link() const { return root / "current"; }
  std::filesystem::path previous_link() const { return root / "previous"; }
  // The program the link "current" leads to: what a restart starts.
  std::filesystem::path current_program() const;
};

// The tree of the program at `program` (resolved, as /proc/self/exe gives it): its folder's
// parent holds a link "current" to that folder and may be written. Nothing otherwise.
std::optional<InstallTree> find_install_tree(const std::filesystem::path& program);

// The tree of this process's own program.
std::optional<InstallTree> own_install_tree();

// Unpacks the checked archive as version `version` next to the running one, then points
// "current" at it (the folder "current" led to is named by "previous"). Nothing changes
// when a step before the swap fails: the new folder is removed again.
Result<std::filesystem::path> install_update(const InstallTree& tree, std::string_view version,
                                              std::span<const std::uint8_t> archive);

// At start: removes the folder "previous" names, unless it is the running one or not a
// folder of this tree, then the link. Failures are left for the next start.
void remove_previous_version(const InstallTree& tree);

}  // namespace lumvik
