/*
 * Decides whether a path may be written by looking for a project folder among its leading parts.
 * check_write_path tests the text as given and then the form resolved_form builds, and both go
 * through first_project_prefix. A folder counts as a project by its extension or by two marker
 * files inside it. The answer reflects the file system at the time of the call; nothing is kept
 * between calls.
 */
#include "core/files/write_guard.h"

#include <sys/stat.h>

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/base/ascii_text.h"

namespace lumvik {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNulRefusal = "path contains a NUL character";

// stat follows links, so a link to a regular file counts; a missing or unreadable entry gives
// false.
bool is_regular_file_followed(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The text after the name's last full stop, unless that stop opens the name.
std::string_view extension_of(std::string_view name) {
  if (name == "..") return {};
  // "show.SsProj" gives "SsProj", "notes.ssproj.txt" gives "txt", and ".ssproj" gives nothing
  // because its only stop is at 0.
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

bool is_project_extension(std::string_view extension) { return equal_ignoring_ascii_case(extension, "ssproj"); }

bool is_project_folder(const fs::path& prefix) {
  return is_regular_file_followed(prefix / "SoundSwitchVenues.bin") && is_regular_file_followed(prefix / ".ssproj");
}

// Walks the path's components from the first, as written: "." and ".." stay, so a path
// that enters a project and leaves it again through ".." is still caught.
std::optional<fs::path> first_project_prefix(const std::string& text) {
  // For "/a//b.ssproj/c" the prefix grows from "/" to "/a" to "/a/b.ssproj", which is returned;
  // repeated slashes are skipped.
  fs::path prefix;
  std::size_t pos = 0;
  if (!text.empty() && text[0] == '/') {
    prefix = "/";
    pos = text.find_first_not_of('/');
  }
  while (pos != std::string::npos && pos < text.size()) {
    auto end = text.find('/', pos);
    std::string name = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? end : text.find_first_not_of('/', end);
    prefix /= name;
    if (name == "." || name == "..") continue;
    // The name is tested first and needs no disk access, so a project folder that does not exist
    // yet is caught too.
    if (is_project_extension(extension_of(name)) || is_project_folder(prefix)) return prefix;
  }
  return std::nullopt;
}

// Absolute form: separators and "." collapsed, ".." left in place.
std::vector<std::string> absolute_components(const std::string& text, bool& leading_double) {
  std::string base;
  leading_double = false;
  if (text.empty() || text[0] != '/') {
    std::error_code error;
    auto cwd = fs::current_path(error);
    base = error ? std::string() : cwd.string();
  } else {
    // Exactly two leading slashes are kept, as POSIX lets a system give them a meaning of their
    // own; three or more equal one.
    leading_double = text.size() >= 2 && text[1] == '/' && (text.size() == 2 || text[2] != '/');
  }
  std::vector<std::string> parts;
  // For an absolute path `base` is empty and adds nothing. With "/home/a" as working folder,
  // "./b//../c" gives home, a, b, "..", c.
  for (const std::string* source : {static_cast<const std::string*>(&base), &text}) {
    std::size_t pos = 0;
    while (pos < source->size()) {
      auto end = source->find('/', pos);
      if (end == std::string::npos) end = source->size();
      std::string name = source->substr(pos, end - pos);
      if (!name.empty() && name != ".") parts.push_back(std::move(name));
      pos = end + 1;
    }
  }
  return parts;
}

fs::path join(bool leading_double, const std::vector<std::string>& parts, std::size_t count) {
  fs::path path = leading_double ? "//" : "/";
  for (std::size_t i = 0; i < count; ++i) path /= parts[i];
  return path;
}

// Symbolic links resolved through the longest existing leading part; the missing rest
// is appended again as written.
fs::path resolved_form(const std::string& text) {
  bool leading_double = false;
  auto parts = absolute_components(text, leading_double);
  // With "/p/link/new/f" where only "/p/link" exists, counts 4 and 3 fail, 2 resolves the link,
  // and "new" and "f" are appended to its target.
  for (std::size_t count = parts.size();; --count) {
    std::error_code error;
    auto canonical = fs::canonical(join(leading_double, parts, count), error);
    if (!error) {
      for (std::size_t i = count; i < parts.size(); ++i) canonical /= parts[i];
      return canonical;
    }
    // Once a prefix ending in ".." fails to resolve, the search stops and the whole path is
    // returned unresolved.
    if (count == 0 || parts[count - 1] == "..") break;
  }
  return join(leading_double, parts, parts.size());
}

}  // namespace

Result<std::filesystem::path> path_from_text(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return fail(std::string(kNulRefusal));
  return fs::path(std::string(text));
}

Result<void> check_write_path(const fs::path& path) {
  const std::string& text = path.native();
  if (text.find('\0') != std::string::npos) return fail(std::string(kNulRefusal));
  if (text.empty()) return {};
  // Both forms are needed: resolving "venue/../out.json" drops the project it passes through,
  // while a link's own name may not show that it leads into one. The given form goes first, so a
  // match there is reported in the caller's spelling.
  for (const auto& candidate : {text, resolved_form(text).native()}) {
    if (auto project = first_project_prefix(candidate)) {
      return fail("lumvik never writes in a SoundSwitch project (" + project->string() + ")");
    }
  }
  return {};
}

}  // namespace lumvik
