/*
 * Reads a manifest's JSON into an UpdateHandle and compares version texts. read_update_manifest
 * checks the top level, picks the entry for one target and has read_archive check its fields; the
 * first bad one fails the whole manifest. current_version stays empty here, and check_update fills
 * it in.
 */
#include "core/update/update_manifest.h"

#include "core/base/ascii_text.h"
#include "core/base/hex_text.h"
#include "core/base/strict_json.h"
#include "core/base/system_info.h"
#include "core/update/version_order.h"

namespace lumvik {
namespace {

using Json = nlohmann::ordered_json;

// Null for a missing key and also when object is no JSON object, so callers need no test of their
// own. The pointer reaches into object and is valid only while that lives.
const Json* member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(std::string(key));
  return found == object.end() ? nullptr : &*found;
}

std::optional<std::string> text_member(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

Result<UpdateArchive> read_archive(const Json& entry, std::string_view target) {
  const auto missing = [&](std::string_view what) {
    return fail("the update manifest gives no " + std::string(what) + " for " + std::string(target));
  };
  UpdateArchive archive;
  auto url = text_member(entry, "url");
  if (!url) return missing("address");
  if (url->size() < 8 || !equal_ignoring_ascii_case(std::string_view(*url).substr(0, 8), "https://")) {
    return fail("the update archive's address is not https: " + *url);
  }
  archive.url = std::move(*url);
  auto signature = text_member(entry, "signature");
  if (!signature) return missing("signature");
  archive.signature = std::move(*signature);
  const Json* size = member(entry, "size");
  // Only a non-negative integer passes: -1, 10.5 and the text "10" all count as no size.
  if (!size || !size->is_number_unsigned()) return missing("size");
  archive.size = size->get<std::uint64_t>();
  // This size later becomes the download's limit, so it is bounded before anything is requested.
  if (archive.size == 0 || archive.size > kMaxUpdateArchiveBytes) {
    return fail("the update archive's size " + std::to_string(archive.size) + " is out of bounds");
  }
  auto hash = text_member(entry, "sha256");
  if (!hash || hash->size() != 64 || !bytes_from_hex(*hash)) return missing("SHA-256");
  // download_update_archive compares hashes as text, so the case of the digits is settled here.
  for (char& c : *hash) c = ascii_lower(c);
  archive.sha256 = std::move(*hash);
  return archive;
}

}  // namespace

std::string update_target() { return "linux-" + system_info().arch; }

Result<UpdateHandle> read_update_manifest(std::string_view text, std::string_view target) {
  const auto parsed = parse_json_without_repeated_keys(text);
  if (!parsed || !parsed->is_object()) return fail("the update manifest is not a JSON object");
  UpdateHandle update;
  auto version = text_member(*parsed, "version");
  if (!version) return fail("the update manifest has no version");
  if (!parse_version(*version)) return fail("the update manifest's version is not a version: " + *version);
  update.version = std::move(*version);
  // Notes that are absent or not a text don't fail the manifest.
  update.notes = text_member(*parsed, "notes").value_or("");
  const Json* platforms = member(*parsed, "platforms");
  // Without platforms, the manifest's top level itself serves as the entry. A platforms value that
  // is no object gives null, just like a missing target.
  const Json* entry = platforms ? member(*platforms, target) : &*parsed;
  if (platforms && !entry) return fail("the update manifest has no archive for " + std::string(target));
  LUMVIK_TRY(archive, read_archive(*entry, target));
  update.archive = std::move(archive);
  update.manifest = std::move(*parsed);
  return update;
}

// Equal versions give false: 0.36.0 is newer than 0.35.0, but 0.35.0 isn't newer than itself.
Result<bool> is_newer_version(std::string_view offered, std::string_view running) {
  const auto a = parse_version(offered);
  const auto b = parse_version(running);
  if (!a) return fail("not a version: " + std::string(offered));
  if (!b) return fail("not a version: " + std::string(running));
  return compare_versions(*a, *b) > 0;
}

}  // namespace lumvik
