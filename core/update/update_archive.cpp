/*
 * Checks an update zip held in memory and writes its tree to disk. Both public functions open the
 * bytes with libzip and run checked_entries, which turns zip entries into Entry values and refuses
 * the whole archive at the first broken rule. Only then does unpack_update_archive make the folder
 * and write the entries in archive order, so a refusal by those checks leaves nothing on disk. The
 * caller's bytes are not copied and must outlive the open archive.
 */
#include "core/update/update_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/write_all.h"
#include "core/gdtf/zip_directory_count.h"
#include "core/gdtf/zip_entry_name.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;

enum class EntryKind { folder, file, link };

// One zip entry as describe accepts it. The size is the one the zip states, and link_target is
// filled in later by checked_entries, for links only.
struct Entry {
  zip_uint64_t index = 0;
  std::string name;  // without a final "/"
  EntryKind kind = EntryKind::file;
  std::uint64_t size = 0;
  // Set for files only, to 0755 or 0644.
  mode_t mode = 0644;
  std::string link_target;
};

// zip_discard closes without writing anything back and frees the source the archive took over.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

std::unexpected<Error> refuse(const std::string& why) { return fail("the update archive " + why); }

Result<Archive> open_archive(std::span<const std::uint8_t> bytes) {
  const ReadArchiveAt read_at = [bytes](std::uint64_t offset, std::span<std::uint8_t> out) {
    // The offset is tested first so that the subtraction can't wrap: with 100 bytes, offset 90
    // leaves room for at most 10.
    if (offset > bytes.size() || out.size() > bytes.size() - offset) return false;
    std::memcpy(out.data(), bytes.data() + offset, out.size());
    return true;
  };
  // Asked before libzip opens the archive, since opening builds a record for each entry. When no
  // count is found here, checked_entries still applies the limit.
  const auto declared = declared_zip_entry_count(bytes.size(), read_at);
  if (declared && *declared > kMaxUpdateEntries) return refuse("has more than " + std::to_string(kMaxUpdateEntries) + " entries");
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return refuse("can't be read: " + text);
  }
  // ZIP_CHECKCONS adds libzip's stricter consistency checks. On success the archive owns the
  // source; on failure it is still ours and must be freed.
  Archive archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    zip_source_free(source);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return refuse("is damaged: " + text);
  }
  zip_error_fini(&error);
  return archive;
}

using Sink = std::function<Result<void>(const char* data, std::size_t size)>;

// Streams one entry's bytes to the sink; more than `limit`, or other than the size the
// entry states, is an error.
Result<void> read_entry(zip_t* archive, const Entry& entry, std::uint64_t limit, const Sink& sink) {
  std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive, entry.index, 0));
  if (!file) return refuse("entry " + entry.name + " can't be read: " + zip_error_strerror(zip_get_error(archive)));
  std::uint64_t total = 0;
  char chunk[65536];
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
    // A checksum mismatch also ends up here, once the data has been read to its end.
    if (got < 0) return refuse("entry " + entry.name + " is damaged: " + zip_error_strerror(zip_file_get_error(file.get())));
    if (got == 0) break;
    total += static_cast<std::uint64_t>(got);
    // Tested before the sink gets the chunk, so no more than limit bytes are passed on, however
    // far the data inflates.
    if (total > limit) return refuse("entry " + entry.name + " is larger than it says");
    LUMVIK_TRY_VOID(sink(chunk, static_cast<std::size_t>(got)));
  }
  if (total != entry.size) return refuse("entry " + entry.name + " is shorter than it says");
  return {};
}

Result<std::string> read_small_entry(zip_t* archive, const Entry& entry, std::uint64_t limit) {
  std::string bytes;
  LUMVIK_TRY_VOID(read_entry(archive, entry, limit, [&](const char* data, std::size_t size) -> Result<void> {
    bytes.append(data, size);
    return {};
  }));
  return bytes;
}

// A leading or doubled slash gives an empty part, so "/a" and "a//b" fail. The loop lets one final
// slash pass, because it stops at the end of the text.
bool usable_name(std::string_view name) {
  if (name.empty() || name.find('\\') != std::string_view::npos || zip_entry_leaves_folder(name)) return false;
  std::size_t start = 0;
  while (start < name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// A link may only point down from its own folder: relative and without "..", so that no
// chain of links leads out of the tree.
bool link_stays_inside(std::string_view target) {
  return !target.empty() && target.front() != '/' && usable_name(target);
}

Result<Entry> describe(zip_t* archive, zip_uint64_t index) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  // The raw flag gives the name's bytes as stored, without a conversion of their encoding.
  if (zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
    return refuse("has an entry that can't be read");
  }
  Entry entry;
  entry.index = index;
  entry.name = stat.name;
  // A final slash marks a folder in a zip. It is cut off so that "share/" and "share" meet under
  // one key in checked_entries.
  const bool folder_name = entry.name.ends_with('/');
  while (entry.name.ends_with('/')) entry.name.pop_back();
  if (!usable_name(entry.name)) return refuse("entry " + std::string(stat.name) + " points outside the program's folder");
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
    return refuse("entry " + entry.name + " is encrypted");
  }
  if ((stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE) {
    return refuse("entry " + entry.name + " is compressed in a way lumvik can't read");
  }
  // An entry that states no size counts as 0, and read_entry then refuses it if it holds any data.
  entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;

  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  mode_t mode = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
    // Unix archives keep the file mode in the upper 16 bits: 0x81ED0000 gives 0100755, a regular
    // file. For other systems mode stays 0.
    mode = static_cast<mode_t>(attributes >> 16);
  }
  // Tested before the name's final slash, so a link can't pass as a folder and miss the check of
  // its target.
  if (S_ISLNK(mode)) {
    entry.kind = EntryKind::link;
  } else if (folder_name || S_ISDIR(mode)) {
    entry.kind = EntryKind::folder;
  } else if (mode == 0 || S_ISREG(mode) || (mode & S_IFMT) == 0) {
    entry.kind = EntryKind::file;
    // Only the execute bits matter, so special and shared write bits are dropped: 04777 becomes
    // 0755, and 0600 becomes 0644.
    entry.mode = (mode & 0111) ? 0755 : 0644;
  } else {
    return refuse("entry " + entry.name + " is neither a file, a folder nor a link");
  }
  return entry;
}

// Every entry, checked against the archive's rules and against each other.
Result<std::vector<Entry>> checked_entries(zip_t* archive) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) return refuse("can't be listed");
  if (static_cast<std::uint64_t>(count) > kMaxUpdateEntries) return refuse("has too many entries");
  std::vector<Entry> entries;
  // Kinds by path, including parent folders that have no entry of their own.
  std::map<std::string, EntryKind> kinds;
  std::uint64_t total = 0;
  bool has_program = false;
  for (zip_int64_t i = 0; i < count; ++i) {
    LUMVIK_TRY(entry, describe(archive, static_cast<zip_uint64_t>(i)));
    total += entry.size;
    // The total was within the limit before this entry, so the sum could wrap only for a huge
    // size, which the first comparison catches.
    if (entry.size > kMaxUpdateUnpackedBytes || total > kMaxUpdateUnpackedBytes) return refuse("unpacks to too many bytes");
    if (entry.kind == EntryKind::link) {
      if (entry.size > 4096) return refuse("entry " + entry.name + " is no link");
      // A link's target is the content of its entry, so it has to be read here to be judged.
      LUMVIK_TRY(target, read_small_entry(archive, entry, 4096));
      if (!link_stays_inside(target)) return refuse("entry " + entry.name + " links outside the program's folder");
      entry.link_target = std::move(target);
    }
    // Nothing twice, and nothing behind a link or a file.
    const auto [known, added] = kinds.emplace(entry.name, entry.kind);
    // Folders may repeat, also because a folder's own entry can come after its contents.
    if (!added && !(known->second == EntryKind::folder && entry.kind == EntryKind::folder)) {
      return refuse("holds " + entry.name + " twice");
    }
    // For "a/b/c" this looks at "a" and "a/b". Parents not seen yet are recorded as folders, so a
    // link "a" later in the archive is refused as a duplicate and the order of entries opens no
    // way around the rule.
    for (std::size_t slash = entry.name.find('/'); slash != std::string::npos; slash = entry.name.find('/', slash + 1)) {
      const auto parent = kinds.find(entry.name.substr(0, slash));
      if (parent != kinds.end() && parent->second != EntryKind::folder) {
        return refuse("entry " + entry.name + " lies behind a link or a file");
      }
      kinds.emplace(entry.name.substr(0, slash), EntryKind::folder);
    }
    // Only a file at the top counts; a link or folder of that name doesn't.
    if (entry.name == kProgramFileName && entry.kind == EntryKind::file) has_program = true;
    entries.push_back(std::move(entry));
  }
  if (!has_program) return refuse(std::string("holds no program (") + kProgramFileName + ")");
  return entries;
}

// Reads errno, so nothing that may change it can come between the failed call and this one.
std::unexpected<Error> system_failure(const fs::path& path) { return fail(path.string() + ": " + std::strerror(errno)); }

// Makes every missing folder on the way to `path` inside `root`.
Result<void> make_folders(const fs::path& root, const std::string& relative) {
  fs::path at = root;
  for (const auto& part : fs::path(relative)) {
    at /= part;
    // An existing name is fine, as many entries share their folders. The lstat below then tells a
    // real folder from a link, which it doesn't follow.
    if (::mkdir(at.c_str(), 0755) != 0 && errno != EEXIST) return system_failure(at);
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return refuse("entry " + relative + " lies behind a link or a file");
  }
  return {};
}

// A new file (never through a link) filled from the entry and flushed.
Result<void> write_file(zip_t* archive, const Entry& entry, const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, entry.mode);
  if (fd < 0) return system_failure(path);
  // With the stated size as the limit, the files written can't exceed the total that
  // checked_entries added up.
  auto written = read_entry(archive, entry, entry.size,
                            [fd](const char* data, std::size_t size) { return write_all(fd, std::string_view(data, size)); });
  // The error text is made before close, which could overwrite errno.
  if (written && ::fsync(fd) != 0) written = system_failure(path);
  ::close(fd);
  return written;
}

}  // namespace

// Of the entries' contents only link targets are read here; file data is first inflated, and
// measured against its stated size, in write_file.
Result<void> inspect_update_archive(std::span<const std::uint8_t> bytes) {
  LUMVIK_TRY(archive, open_archive(bytes));
  LUMVIK_TRY_VOID(checked_entries(archive.get()));
  return {};
}

Result<void> unpack_update_archive(std::span<const std::uint8_t> bytes, const fs::path& folder) {
  LUMVIK_TRY(archive, open_archive(bytes));
  LUMVIK_TRY(entries, checked_entries(archive.get()));
  // Here an existing folder is an error, unlike in make_folders: a tree started empty holds no
  // older file or link to write over or through.
  if (::mkdir(folder.c_str(), 0755) != 0) return system_failure(folder);
  for (const Entry& entry : entries) {
    const fs::path relative(entry.name);
    if (entry.kind == EntryKind::folder) {
      LUMVIK_TRY_VOID(make_folders(folder, entry.name));
      continue;
    }
    // An archive need not list its folders, so missing parents are made on demand.
    if (relative.has_parent_path()) LUMVIK_TRY_VOID(make_folders(folder, relative.parent_path().string()));
    const fs::path path = folder / relative;
    if (entry.kind == EntryKind::link) {
      // symlink doesn't need its target to exist, so a link may come before the file it names. It
      // fails if the path is already taken.
      if (::symlink(entry.link_target.c_str(), path.c_str()) != 0) return system_failure(path);
      continue;
    }
    LUMVIK_TRY_VOID(write_file(archive.get(), entry, path));
  }
  return {};
}

}  // namespace lumvik
