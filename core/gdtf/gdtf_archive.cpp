/*
 * Pulls the description text out of a GDTF zip archive held in an open file or in memory. Both
 * public readers follow one path: check the declared entry count, wrap the input in a libzip
 * source, open it, pick the entry, unpack it under a size limit, then check and trim the text. The
 * count comes first because opening the archive makes libzip load the whole directory. Failures
 * travel back as a GdtfReadError, which gdtf_error_text turns into a sentence.
 */
#include "core/gdtf/gdtf_archive.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/base/ascii_text.h"
#include "core/base/utf8_text.h"
#include "core/gdtf/zip_directory_count.h"
#include "core/gdtf/zip_entry_name.h"

namespace lumvik {

namespace {

using Outcome = std::expected<std::string, GdtfReadError>;

std::unexpected<GdtfReadError> error_of(GdtfReadError::Kind kind, std::string detail = {}) {
  return std::unexpected(GdtfReadError{kind, std::move(detail)});
}

std::unexpected<GdtfReadError> damaged(std::string detail) {
  return error_of(GdtfReadError::Kind::Damaged, std::move(detail));
}

// The text belongs to the error object, so it is copied into a string here, before the caller
// calls zip_error_fini.
std::string zip_error_text(zip_error_t* error) { return zip_error_strerror(error); }

struct ArchiveCloser {
  // Discarding closes the archive without writing anything back and releases the source it owns.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

bool is_description_name(std::string_view name) { return equal_ignoring_ascii_case(name, "description.xml"); }

Outcome description_text(std::string bytes) {
  if (!is_utf8(bytes)) return damaged("its description isn't UTF-8 text");
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // The start moves only past a complete mark, so it can't pass the end of the text. Two marks in
  // a row give start 6.
  std::size_t start = 0;
  while (std::string_view(bytes).substr(start, 3) == kByteOrderMark) start += 3;
  return bytes.substr(start);
}

Outcome read_description(zip_t* archive) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) return damaged("its entries can't be listed");
  zip_int64_t found = -1;
  // The loop goes on after a match, because one bad name anywhere in the archive refuses all of
  // it.
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (raw == nullptr) return damaged(zip_error_text(zip_get_error(archive)));
    const std::string_view name(raw);
    if (zip_entry_leaves_folder(name)) {
      return damaged("the entry \u201C" + std::string(name) + "\u201D points outside the archive");
    }
    // The whole name is compared, so a description inside a folder doesn't count, and the first
    // match in directory order is kept.
    if (found < 0 && is_description_name(name)) found = i;
  }
  if (found < 0) return error_of(GdtfReadError::Kind::NoDescription);
  const auto index = static_cast<zip_uint64_t>(found);

  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &stat) != 0) {
    return damaged(zip_error_text(zip_get_error(archive)));
  }
  // Tested before opening the entry, which would fail without a password and be reported as damage
  // instead.
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
    return error_of(GdtfReadError::Kind::Unsupported);
  }
  if ((stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE) {
    return error_of(GdtfReadError::Kind::Unsupported);
  }
  // Refuses an honest oversized entry before unpacking, and bounds the allocation below by the
  // same limit.
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kMaxGdtfDescriptionBytes) {
    return error_of(GdtfReadError::Kind::TooBig);
  }

  Entry entry(zip_fopen_index(archive, index, 0));
  if (!entry) return damaged(zip_error_text(zip_get_error(archive)));
  // At most one byte more than allowed, whatever the entry claims its size is.
  std::string bytes;
  bytes.resize(static_cast<std::size_t>((stat.valid & ZIP_STAT_SIZE) ? stat.size : 0) + 1);
  std::size_t filled = 0;
  char chunk[65536];
  for (;;) {
    const zip_int64_t got = zip_fread(entry.get(), chunk, sizeof chunk);
    if (got < 0) return damaged(zip_error_text(zip_file_get_error(entry.get())));
    if (got == 0) break;
    // Counts the bytes really unpacked, before copying them. Exactly 16777216 bytes pass; one more
    // is TooBig, even if the declared size was small.
    if (filled + static_cast<std::size_t>(got) > kMaxGdtfDescriptionBytes) {
      return error_of(GdtfReadError::Kind::TooBig);
    }
    // Grows the buffer when the entry gives more than it declared, or declared no size at all.
    if (bytes.size() < filled + static_cast<std::size_t>(got)) bytes.resize(filled + static_cast<std::size_t>(got));
    std::memcpy(bytes.data() + filled, chunk, static_cast<std::size_t>(got));
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return description_text(std::move(bytes));
}

std::optional<GdtfReadError> too_many_entries(std::uint64_t size, const ReadArchiveAt& read_at) {
  // An unknown count isn't refused here; opening the archive then decides.
  const auto declared = declared_zip_entry_count(size, read_at);
  if (declared && *declared > kMaxGdtfArchiveEntries) {
    return GdtfReadError{GdtfReadError::Kind::Damaged,
                         "it declares " + std::to_string(*declared) + " entries, more than " +
                             std::to_string(kMaxGdtfArchiveEntries)};
  }
  return std::nullopt;
}

// Opens the archive on the source (freed in every case) and reads the description.
Outcome open_and_read(zip_source_t* source, zip_error_t& error) {
  // On success the archive owns the source. On failure the source still belongs to this function
  // and must be freed, which for a file also closes the stream and its descriptor.
  Archive archive(zip_open_from_source(source, ZIP_RDONLY, &error));
  if (!archive) {
    zip_source_free(source);
    std::string text = zip_error_text(&error);
    zip_error_fini(&error);
    return damaged(text);
  }
  zip_error_fini(&error);
  return read_description(archive.get());
}

}  // namespace

std::expected<std::string, GdtfReadError> read_gdtf_description(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // Saved first, since close may overwrite errno.
    const int code = errno;
    ::close(fd);
    return damaged(std::strerror(code));
  }
  const ReadArchiveAt read_at = [fd](std::uint64_t offset, std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
      // pread leaves the file position alone, so the stream made later still starts at the
      // beginning. Short reads are continued until the span is full; end of file before that gives
      // false.
      const ssize_t got = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      done += static_cast<std::size_t>(got);
    }
    return true;
  };
  if (auto refused = too_many_entries(static_cast<std::uint64_t>(info.st_size), read_at)) {
    ::close(fd);
    return std::unexpected(*refused);
  }
  // From here the stream owns the descriptor, and the archive source owns the stream.
  FILE* stream = ::fdopen(fd, "rb");
  if (stream == nullptr) {
    const int code = errno;
    ::close(fd);
    return damaged(std::strerror(code));
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_filep_create(stream, 0, -1, &error);
  if (source == nullptr) {
    // Without a source the stream is still owned here, and closing it closes the descriptor too.
    std::fclose(stream);
    std::string text = zip_error_text(&error);
    zip_error_fini(&error);
    return damaged(text);
  }
  return open_and_read(source, error);
}

std::expected<std::string, GdtfReadError> read_gdtf_description_bytes(std::span<const std::uint8_t> bytes) {
  const ReadArchiveAt read_at = [bytes](std::uint64_t offset, std::span<std::uint8_t> out) {
    // Subtracting avoids an overflow that offset plus size could have. With 100 bytes, offset 90
    // and a span of 20, 20 is more than the 10 left, so the read fails.
    if (offset > bytes.size() || out.size() > bytes.size() - offset) return false;
    std::memcpy(out.data(), bytes.data() + offset, out.size());
    return true;
  };
  if (auto refused = too_many_entries(bytes.size(), read_at)) return std::unexpected(*refused);
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer. It isn't copied either, so the caller's bytes must
  // stay valid until this function returns.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    std::string text = zip_error_text(&error);
    zip_error_fini(&error);
    return damaged(text);
  }
  return open_and_read(source, error);
}

std::string gdtf_error_text(const GdtfReadError& error) {
  switch (error.kind) {
    case GdtfReadError::Kind::NoDescription:
      return "this file isn't a GDTF file (it has no description.xml)";
    case GdtfReadError::Kind::TooBig:
      return "this GDTF file's description is too big";
    case GdtfReadError::Kind::Unsupported:
      return "this GDTF file is compressed or encrypted in a way lumvik can't read";
    case GdtfReadError::Kind::Damaged:
      break;
  }
  return "this GDTF file is damaged (" + error.detail + ")";
}

}  // namespace lumvik
