#pragma once
// Helpers for the autoloop send, slot and undo tests on generated projects: a closed
// SoundSwitch, the project's files and their hashes, the backup folder and log, and index
// files written in place of the generated ones.

#include <map>
#include <string>

#include "core/base/sha256.h"
#include "autoloop_fixture.h"
#include "project_fixture.h"
#include "soundswitch-send/disk/backup_folder.h"
#include "soundswitch-send/disk/send_context.h"
#include "soundswitch-send/log/send_log.h"
#include "soundswitch/autoloops/sha256_stream.h"
#include "soundswitch/format/index_file.h"
#include "soundswitch/project/project_files.h"

namespace lumvik::testing {

inline SendContext closed(std::uint64_t time = 1000) {
  SendContext context;
  context.running = [] { return Running::no; };
  context.time_ms = time;
  return context;
}

inline SendLog log_of(const ProjectFixture& fixture) {
  const auto log = read_send_log(backup_folder_of(fixture));
  EXPECT_TRUE(log);
  return log ? *log : SendLog{};
}

// Every file of the project folder by name, with its SHA-256.
inline std::map<std::string, std::string> project_hashes(const ProjectFixture& fixture) {
  std::map<std::string, std::string> hashes;
  for (const auto& entry : fs::directory_iterator(fixture.project())) {
    hashes[entry.path().filename().string()] = sha256_hex(file_bytes(entry.path()));
  }
  return hashes;
}

inline void put_index(const ProjectFixture& fixture, const IndexFile& index) {
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(write_index_file(index, bytes));
  put_file(fixture.project() / (index.kind == kIndexKind ? kIndexFileName : kIndexExFileName), bytes);
}

inline IndexFile index_of(const ProjectFixture& fixture, std::string_view name) {
  return *read_index_file(file_bytes(fixture.project() / name));
}

}  // namespace lumvik::testing
