/*
 * Reads a stored crash event back and turns every doubt about it into "no report". The bytes pass
 * a size-bounded read, a parse that refuses repeated keys, an object check and an id check, in
 * that order. The first step to fail returns nothing, so a caller can't tell a missing file from a
 * damaged one.
 */
#include "core/crash/pending_crash.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/base/strict_json.h"
#include "core/files/bounded_read.h"

namespace lumvik {
namespace {

// A crash event with its stack is a few hundred KiB at most.
constexpr std::uint64_t kMaxPendingCrashBytes = 4 * 1024 * 1024;

bool is_event_id(const nlohmann::json& value) {
  if (!value.is_string()) return false;
  std::string id = value.get<std::string>();
  // Dashes are dropped before counting, so a 36-character dashed UUID passes as well as the plain
  // 32 digits. The stored id itself keeps its form.
  std::erase(id, '-');
  return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

}  // namespace

std::optional<ReportEvent> read_pending_crash(const std::filesystem::path& path) {
  const auto text = read_regular_file(path, kMaxPendingCrashBytes);
  if (!text) return std::nullopt;
  const auto parsed = parse_json_without_repeated_keys(*text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const auto id = parsed->find("event_id");
  if (id == parsed->end() || !is_event_id(*id)) return std::nullopt;
  return nlohmann::json::parse(parsed->dump());
}

}  // namespace lumvik
