/*
 * Locates the install tree around a running program, puts a new version beside it and later clears
 * the replaced one. The state shared between these steps is on disk, in the two links:
 * install_update() writes "previous" before "current", and remove_previous_version() reads both
 * later. The links hold bare folder names, which folder_named_by() checks before a folder is
 * deleted through a link.
 */
#include "core/update/install_tree.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/update/update_archive.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;

std::unexpected<Error> system_failure(const fs::path& path, int code) {
  return fail(path.string() + ": " + std::strerror(code));
}

void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Flushing is best effort: a folder that cannot be opened is skipped and the install goes on.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A name for the new version's folder that nothing uses yet.
fs::path free_folder_name(const fs::path& root, std::string_view version) {
  const std::string base = "lumvik-" + std::string(version);
  fs::path candidate = root / base;
  std::error_code ignored;
  // symlink_status() does not follow links, so a dangling link also counts as taken. With
  // lumvik-0.36.0 present, the next name tried is lumvik-0.36.0-2.
  for (int n = 2; fs::symlink_status(candidate, ignored).type() != fs::file_type::not_found; ++n) {
    candidate = root / (base + "-" + std::to_string(n));
  }
  return candidate;
}

// Replaces (or makes) the link at `link` so that it reads `target`, in one rename.
Result<void> point_link(const fs::path& link, const fs::path& target) {
  const fs::path fresh = link.string() + ".new";
  ::unlink(fresh.c_str());
  // symlink() fails on an existing name, which is why a leftover ".new" is unlinked first.
  if (::symlink(target.c_str(), fresh.c_str()) != 0) return system_failure(fresh, errno);
  if (::rename(fresh.c_str(), link.c_str()) != 0) {
    // unlink() may overwrite errno, so the code of the failed rename is kept first.
    const int code = errno;
    ::unlink(fresh.c_str());
    return system_failure(link, code);
  }
  return {};
}

// The version folder a link of the tree names, when it is one directly inside the root.
std::optional<fs::path> folder_named_by(const InstallTree& tree, const fs::path& link) {
  std::error_code error;
  if (!fs::is_symlink(link, error)) return std::nullopt;
  const fs::path target = fs::read_symlink(link, error);
  // Only a bare name passes: "lumvik-0.35.0" does, while "/etc" and "../x" have a parent path and
  // are refused, so a caller's remove_all() stays inside the root.
  if (error || target.empty() || target.has_parent_path() || target == "." || target == "..") return std::nullopt;
  return tree.root / target;
}

}  // namespace

fs::path InstallTree::current_program() const { return current_link() / kProgramFileName; }

std::optional<InstallTree> find_install_tree(const fs::path& program) {
  std::error_code error;
  const fs::path folder = program.parent_path();
  const fs::path root = folder.parent_path();
  if (folder.empty() || root.empty() || folder == root) return std::nullopt;
  const fs::path link = root / "current";
  if (!fs::is_symlink(link, error)) return std::nullopt;
  const fs::path resolved = fs::canonical(link, error);
  // Canonical paths are compared, so the spelling of the folder does not matter, but a program in
  // a folder "current" does not lead to gets nothing.
  if (error || resolved != fs::canonical(folder, error) || error) return std::nullopt;
  if (::access(root.c_str(), W_OK) != 0) return std::nullopt;
  return InstallTree{fs::canonical(root, error), resolved};
}

std::optional<InstallTree> own_install_tree() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return find_install_tree(program);
}

Result<fs::path> install_update(const InstallTree& tree, std::string_view version,
                                std::span<const std::uint8_t> archive) {
  const fs::path folder = free_folder_name(tree.root, version);
  // Unpacking goes to a hidden name in the same root, so the final name appears only once
  // unpacking is complete, by a rename within one folder.
  const fs::path partial = tree.root / ("." + folder.filename().string() + ".partial-" + std::to_string(::getpid()));
  std::error_code ignored;
  fs::remove_all(partial, ignored);
  const auto undo = [&](Error error) {
    fs::remove_all(partial, ignored);
    fs::remove_all(folder, ignored);
    return std::unexpected(std::move(error));
  };
  if (auto unpacked = unpack_update_archive(archive, partial); !unpacked) return undo(unpacked.error());
  if (::rename(partial.c_str(), folder.c_str()) != 0) return undo(system_failure(folder, errno).error());
  sync_folder(tree.root);

  // The folder "current" leads to now is the one to remove after the restart; one that an
  // earlier install left and no start removed goes now.
  const auto replaced = folder_named_by(tree, tree.current_link());
  // This has to read "previous" before point_link() rewrites it below, or the stale folder's name
  // is lost. A folder that "current" leads to or this process runs from is kept.
  if (const auto stale = folder_named_by(tree, tree.previous_link()); stale && stale != replaced && *stale != tree.running_dir) {
    fs::remove_all(*stale, ignored);
  }
  if (replaced) {
    // Marking comes before the swap, so once "current" has moved the old folder is already on
    // record for removal.
    if (auto marked = point_link(tree.previous_link(), replaced->filename()); !marked) return undo(marked.error());
  }
  if (auto swapped = point_link(tree.current_link(), folder.filename()); !swapped) return undo(swapped.error());
  sync_folder(tree.root);
  return folder;
}

void remove_previous_version(const InstallTree& tree) {
  const auto previous = folder_named_by(tree, tree.previous_link());
  if (!previous) return;
  std::error_code error;
  const auto current = fs::canonical(tree.current_link(), error);
  // When the named folder is still in use, only the link goes.
  if (*previous == tree.running_dir || (!error && *previous == current)) {
    ::unlink(tree.previous_link().c_str());
    return;
  }
  fs::remove_all(*previous, error);
  // After a failed removal the link stays, so the next call finds the folder again.
  if (!error) ::unlink(tree.previous_link().c_str());
}

}  // namespace lumvik
