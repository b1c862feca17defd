/*
 * Keeps the history of sends as JSON in one file: reading checks the text and builds typed
 * entries, writing turns entries back into text. The small readers throw `Unreadable` on the first
 * bad field, and `parse_send_log` turns that into an `io` error, so the exception stays inside.
 * Reader and writer share their key names, so a field has to be changed on both sides. Optional
 * fields may be null or left out, which lets logs without the newer lists still load.
 */
#include "soundswitch-send/log/send_log.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "core/base/json_limits.h"
#include "core/base/strict_json.h"
#include "core/files/bounded_read.h"
#include "soundswitch-send/disk/backup_folder.h"
#include "soundswitch/format/guid.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// The reader's one failure: a message the log's Io error carries.
struct Unreadable {
  // Holds the reason without the file's path, which the `io` error adds.
  std::string message;
};

// For required fields. The reference points into the parsed document, so it must not outlive it.
const ordered_json& member(const ordered_json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) throw Unreadable{std::string("missing field `") + key + "`"};
  return *it;
}

// An absent key and a null give the same result, which is why the writer may use either for an
// empty value.
const ordered_json* optional_member(const ordered_json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::string text(const ordered_json& value, const char* key) {
  if (!value.is_string()) throw Unreadable{std::string("invalid type for `") + key + "`, expected a string"};
  return value.get<std::string>();
}

// A negative number, a fraction or a value too large for the target type is refused, not cut down:
// 4294967296 fails for a 32-bit slot. The type test comes first, so `get` runs just on an unsigned
// number.
template <typename Unsigned>
Unsigned whole(const ordered_json& value, const char* key) {
  if (!value.is_number_unsigned() || value.get<std::uint64_t>() > std::numeric_limits<Unsigned>::max()) {
    throw Unreadable{std::string("invalid value for `") + key + "`, expected an unsigned integer"};
  }
  return static_cast<Unsigned>(value.get<std::uint64_t>());
}

// Parsed and written out again, so that an id has one spelling in memory however the file spells
// it, and ids can be compared as text.
std::string guid_text(const ordered_json& value, const char* key) {
  const std::string raw = text(value, key);
  const auto id = parse_guid_text(raw);
  if (!id) throw Unreadable{"not a GUID: " + raw};
  return fmt_guid(*id);
}

// Called before fields are looked up. `find` on a value that isn't an object finds nothing, so
// without this the message would blame a missing field instead of the wrong type.
const ordered_json& object(const ordered_json& value, const char* what) {
  if (!value.is_object()) throw Unreadable{std::string("invalid type for `") + what + "`, expected a map"};
  return value;
}

const ordered_json& array(const ordered_json& value, const char* what) {
  if (!value.is_array()) throw Unreadable{std::string("invalid type for `") + what + "`, expected a sequence"};
  return value;
}

SentPosition sent_position(const ordered_json& v) {
  object(v, "position");
  return {guid_text(member(v, "id"), "id"), text(member(v, "name"), "name"), text(member(v, "sha256"), "sha256")};
}

// A position or fingerprint that is absent stays unset, but one that is present must be well
// formed or the entry fails.
LookEntry look_entry(const ordered_json& v) {
  object(v, "looks");
  LookEntry e;
  e.venue = guid_text(member(v, "venue"), "venue");
  e.slot = whole<std::uint32_t>(member(v, "slot"), "slot");
  e.name = text(member(v, "name"), "name");
  e.slot_sha256 = text(member(v, "slotSha256"), "slotSha256");
  if (const auto* p = optional_member(v, "position")) e.position = sent_position(*p);
  if (const auto* f = optional_member(v, "fingerprint")) e.fingerprint = text(*f, "fingerprint");
  return e;
}

// `shipped` is required for "factory" and not looked at for the other kinds, matching
// `replaced_json`. An unknown kind is an error, so a new one has to be added here before a log may
// contain it.
Replaced replaced(const ordered_json& v) {
  object(v, "replaced");
  const std::string kind = text(member(v, "kind"), "kind");
  if (kind == "empty") return {Replaced::Kind::empty, 0};
  if (kind == "own") return {Replaced::Kind::own, 0};
  if (kind == "factory") return {Replaced::Kind::factory, whole<std::uint32_t>(member(v, "shipped"), "shipped")};
  throw Unreadable{"unknown variant `" + kind + "`, expected one of `empty`, `factory`, `own`"};
}

AutoloopEntry autoloop_entry(const ordered_json& v) {
  object(v, "autoloops");
  AutoloopEntry e;
  e.venue = guid_text(member(v, "venue"), "venue");
  e.slot = whole<std::uint32_t>(member(v, "slot"), "slot");
  e.name = text(member(v, "name"), "name");
  e.bars = whole<std::uint32_t>(member(v, "bars"), "bars");
  e.file_sha256 = text(member(v, "fileSha256"), "fileSha256");
  e.content = text(member(v, "content"), "content");
  e.replaced = replaced(member(v, "replaced"));
  if (const auto* list = optional_member(v, "positions")) {
    for (const auto& p : array(*list, "positions")) e.positions.push_back(sent_position(p));
  }
  if (const auto* f = optional_member(v, "fingerprint")) e.fingerprint = text(*f, "fingerprint");
  return e;
}

// `backup` and `beforeSha256` may be unset while the hash after the send is required.
FileEntry file_entry(const ordered_json& v) {
  object(v, "files");
  FileEntry e;
  e.name = text(member(v, "name"), "name");
  if (const auto* b = optional_member(v, "backup")) e.backup = text(*b, "backup");
  if (const auto* b = optional_member(v, "beforeSha256")) e.before_sha256 = text(*b, "beforeSha256");
  e.after_sha256 = text(member(v, "afterSha256"), "afterSha256");
  return e;
}

// The three lists may be missing and are then left empty. The backup name and both hashes are
// required in each entry, also in one without looks.
StoredEntry stored_entry(const ordered_json& v) {
  object(v, "sends");
  StoredEntry e;
  e.at_ms = whole<std::uint64_t>(member(v, "atMs"), "atMs");
  if (const auto* looks = optional_member(v, "looks")) {
    for (const auto& l : array(*looks, "looks")) e.looks.push_back(look_entry(l));
  }
  e.backup = text(member(v, "backup"), "backup");
  e.before_sha256 = text(member(v, "beforeSha256"), "beforeSha256");
  e.after_sha256 = text(member(v, "afterSha256"), "afterSha256");
  if (const auto* u = optional_member(v, "undoneAtMs")) e.undone_at_ms = whole<std::uint64_t>(*u, "undoneAtMs");
  if (const auto* list = optional_member(v, "autoloops")) {
    for (const auto& a : array(*list, "autoloops")) e.autoloops.push_back(autoloop_entry(a));
  }
  if (const auto* list = optional_member(v, "files")) {
    for (const auto& f : array(*list, "files")) e.files.push_back(file_entry(f));
  }
  // An entry of an earlier version keeps its one look at the top level.
  if (e.looks.empty() && v.contains("venue") && v.contains("slot") && v.contains("name") && v.contains("slotSha256")) {
    // `look_entry` can read the whole entry because it takes just its own keys and ignores the
    // rest. The four keys are tested first, so a send that holds autoloops alone isn't refused for
    // lacking a look.
    e.looks.push_back(look_entry(v));
    // Whatever fingerprint stood at the top level is dropped, so a look read this way never
    // carries one.
    e.looks.back().fingerprint.reset();
  }
  return e;
}

ordered_json position_json(const SentPosition& p) {
  return ordered_json{{"id", p.id}, {"name", p.name}, {"sha256", p.sha256}};
}

}  // namespace

// An unset position is written as null and an unset fingerprint is left out; `optional_member`
// reads both as unset.
ordered_json look_entry_json(const LookEntry& l) {
  ordered_json look{{"venue", l.venue}, {"slot", l.slot}, {"name", l.name}, {"slotSha256", l.slot_sha256},
                    {"position", l.position ? position_json(*l.position) : ordered_json(nullptr)}};
  if (l.fingerprint) look["fingerprint"] = *l.fingerprint;
  return look;
}

// The last branch takes whatever is neither empty nor factory, so a new kind would be written as
// "own" until it gets a name here.
ordered_json replaced_json(const Replaced& replaced) {
  ordered_json r{{"kind", replaced.kind == Replaced::Kind::empty     ? "empty"
                          : replaced.kind == Replaced::Kind::factory ? "factory"
                                                                     : "own"}};
  if (replaced.kind == Replaced::Kind::factory) r["shipped"] = replaced.shipped;
  return r;
}

namespace {

// The looks are written as a list even when there are none, so an entry in the older form is saved
// in the present one the next time the log is written.
ordered_json entry_json(const StoredEntry& e) {
  ordered_json looks = ordered_json::array();
  for (const LookEntry& l : e.looks) looks.push_back(look_entry_json(l));
  ordered_json out{{"atMs", e.at_ms},
                   {"looks", std::move(looks)},
                   {"backup", e.backup},
                   {"beforeSha256", e.before_sha256},
                   {"afterSha256", e.after_sha256},
                   {"undoneAtMs", e.undone_at_ms ? ordered_json(*e.undone_at_ms) : ordered_json(nullptr)}};
  // Empty `autoloops` and `files` lists are left out, and the reader turns the missing keys back
  // into empty lists.
  if (!e.autoloops.empty()) {
    ordered_json list = ordered_json::array();
    for (const AutoloopEntry& a : e.autoloops) {
      ordered_json loop{{"venue", a.venue},           {"slot", a.slot},       {"name", a.name},
                        {"bars", a.bars},             {"fileSha256", a.file_sha256}, {"content", a.content},
                        {"replaced", replaced_json(a.replaced)}};
      if (!a.positions.empty()) {
        ordered_json positions = ordered_json::array();
        for (const SentPosition& p : a.positions) positions.push_back(position_json(p));
        loop["positions"] = std::move(positions);
      }
      if (a.fingerprint) loop["fingerprint"] = *a.fingerprint;
      list.push_back(std::move(loop));
    }
    out["autoloops"] = std::move(list);
  }
  if (!e.files.empty()) {
    ordered_json list = ordered_json::array();
    for (const FileEntry& f : e.files) {
      list.push_back(ordered_json{{"name", f.name},
                                  {"backup", f.backup ? ordered_json(*f.backup) : ordered_json(nullptr)},
                                  {"beforeSha256", f.before_sha256 ? ordered_json(*f.before_sha256) : ordered_json(nullptr)},
                                  {"afterSha256", f.after_sha256}});
    }
    out["files"] = std::move(list);
  }
  return out;
}

}  // namespace

// The entries keep their order, and `ordered_json` keeps the keys in the order given, so an
// unchanged log gives the same text.
std::string send_log_text(const SendLog& entries) {
  ordered_json sends = ordered_json::array();
  for (const StoredEntry& e : entries) sends.push_back(entry_json(e));
  // With `replace`, bytes in a name that aren't valid UTF-8 become the replacement character. The
  // default handler would throw and the log couldn't be written. Such a name reads back changed.
  return ordered_json{{"sends", std::move(sends)}}.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

// All or nothing: one bad entry fails the whole log, and the entries read before it are dropped.
// `path` is used just for the error.
SendResult<SendLog> parse_send_log(std::string_view text_of_log, const fs::path& path) {
  // Done on the raw text before parsing, so text nested too deep is never built into a document.
  if (json_text_nests_deeper_than(text_of_log)) return send_fail(SendError::io(path, too_deep_text()));
  ordered_json document;
  try {
    document = ordered_json::parse(text_of_log);
  } catch (const nlohmann::json::exception& failure) {
    return send_fail(SendError::io(path, failure.what()));
  }
  // The parser accepts a repeated key and keeps a single value, so a second pass over the text is
  // needed to refuse it. It follows the first parse, so a syntax error is reported in the
  // library's own words.
  if (!parse_json_without_repeated_keys(text_of_log)) return send_fail(SendError::io(path, "a key given twice"));
  try {
    SendLog log;
    for (const auto& entry : array(member(object(document, "log"), "sends"), "sends")) log.push_back(stored_entry(entry));
    return log;
  } catch (const Unreadable& failure) {
    // `Unreadable` covers the checks made above. The handler after it takes what the JSON library
    // itself throws while values are fetched.
    return send_fail(SendError::io(path, failure.message));
  } catch (const nlohmann::json::exception& failure) {
    return send_fail(SendError::io(path, failure.what()));
  }
}

SendResult<SendLog> read_send_log(const fs::path& folder) {
  const fs::path path = folder / kSendLogName;
  // The limit is 64 MiB, or 67,108,864 bytes.
  auto text_of_log = read_regular_file(path, 64ull * 1024 * 1024, Links::refuse);
  if (!text_of_log) {
    // No file means no sends yet, so it gives an empty log. Other failures stay errors, or an
    // unreadable log would look like an empty one and could be written over.
    if (text_of_log.error().kind == FileReadFailure::missing) return SendLog{};
    std::string message = text_of_log.error().message;
    // `SendError::message` puts the path in front of an `io` error, so a path already leading the
    // reader's message is cut off, or it would appear twice.
    const std::string prefix = path.string() + ": ";
    if (message.starts_with(prefix)) message.erase(0, prefix.size());
    return send_fail(SendError::io(path, message));
  }
  return parse_send_log(*text_of_log, path);
}

// The text holds just the entries passed in, so a caller adding a send has to pass the earlier
// ones too.
SendResult<void> write_send_log(const fs::path& folder, const SendLog& entries) {
  const std::string text_of_log = send_log_text(entries);
  return write_backup_file(folder / kSendLogName,
                           FileBytes(text_of_log.begin(), text_of_log.end()));
}

}  // namespace lumvik
