#pragma once
// Update fixtures made in the test: zip archives built entry by entry with libzip, and
// minisign keys and signatures made by Debian's minisign program.

#include <sys/stat.h>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/base64.h"
#include "core/files/tests/temp_folder.h"

namespace lumvik::testing {

struct ZipEntry {
  std::string name;
  std::string content;
  unsigned mode = S_IFREG | 0644;  // S_IFLNK for a link (content: its target), S_IFDIR for a folder
};

inline std::vector<std::uint8_t> make_zip(const std::vector<ZipEntry>& entries) {
  TempFolder folder;
  const auto path = folder / "archive.zip";
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  // The sources keep pointers into `entries` until zip_close.
  for (const auto& entry : entries) {
    zip_int64_t index = 0;
    if (S_ISDIR(entry.mode)) {
      index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
      index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    }
    zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(entry.mode) << 16);
  }
  zip_close(archive);
  const std::string bytes = read_text(path);
  return {bytes.begin(), bytes.end()};
}

inline std::vector<std::uint8_t> program_archive(std::string program = "#!/bin/sh\necho new\n") {
  return make_zip({{"lumvik", std::move(program), S_IFREG | 0755}, {"share/readme.txt", "hello"}});
}

inline std::string base64_of(const std::string& text) {
  return encode_base64(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// A minisign key pair in a folder of its own; signs bytes as the manifest carries them.
class MinisignKey {
 public:
  MinisignKey() {
    const std::string command = "minisign -G -W -f -p '" + (folder_ / "key.pub").string() + "' -s '" +
                                (folder_ / "key.sec").string() + "' >/dev/null 2>&1";
    ok_ = std::system(command.c_str()) == 0;
  }
  bool ok() const { return ok_; }
  // The build setting's form: the public-key file in Base64.
  std::string public_key() const { return base64_of(read_text(folder_ / "key.pub")); }
  // The manifest's form: the signature file in Base64. `legacy` signs the bytes themselves.
  std::string sign(const std::vector<std::uint8_t>& bytes, bool legacy = false) const {
    const auto file = folder_ / "archive.bin";
    write_text(file, std::string(bytes.begin(), bytes.end()));
    const std::string command = "minisign -S " + std::string(legacy ? "-l " : "") + "-s '" +
                                (folder_ / "key.sec").string() + "' -m '" + file.string() + "' -x '" +
                                (folder_ / "archive.sig").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    return base64_of(read_text(folder_ / "archive.sig"));
  }

 private:
  TempFolder folder_;
  bool ok_ = false;
};

}  // namespace lumvik::testing
