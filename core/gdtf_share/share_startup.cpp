/*
 * Cleans up after an old account file, and does nothing at all when account.json is absent. That
 * file doubles as the mark that work is still due, so it goes last, after the keychain item and an
 * unreadable list.json.
 */
#include "core/gdtf_share/share_startup.h"

#include <optional>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/base/json_limits.h"
#include "core/files/bounded_read.h"
#include "core/files/write_guard.h"
#include "core/gdtf_share/share_list.h"

namespace lumvik {
namespace fs = std::filesystem;

namespace {

struct OldAccount {
  std::string user;
  bool remembered = false;
};

// Both members must be there with the right type, or the file counts as unreadable; the start-up
// then skips the keychain and still removes it.
std::optional<OldAccount> read_old_account(const fs::path& path) {
  // A few dozen bytes; anything that is not a small regular file is not it.
  const auto text = read_regular_file(path, 64 * 1024);
  if (!text) return std::nullopt;
  const auto parsed = parse_json_text(*text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const nlohmann::json& json = *parsed;
  auto user = json.find("user");
  auto remembered = json.find("remembered");
  if (user == json.end() || !user->is_string() || remembered == json.end() || !remembered->is_boolean()) {
    return std::nullopt;
  }
  return OldAccount{user->get<std::string>(), remembered->get<bool>()};
}

void remove_quietly(const fs::path& path) {
  if (!check_write_path(path)) return;
  std::error_code ignored;
  fs::remove(path, ignored);
}

}  // namespace

void gdtf_share_startup(const fs::path& share_dir, std::string_view keychain_service, Keychain& keychain) {
  const fs::path account_path = share_dir / "account.json";
  std::error_code error;
  if (!fs::exists(account_path, error)) return;

  if (auto account = read_old_account(account_path); account && account->remembered) {
    // Only `Failed` stops here. The user name needed for another try stands in account.json alone,
    // so the file must outlive the failure.
    if (keychain.delete_generic_password(keychain_service, account->user) == KeychainDeletion::Failed) return;
  }
  const fs::path list_path = list_cache_path(share_dir);
  // A list that still parses as a cache is kept, which spares a new fetch.
  if (fs::exists(list_path, error) && !read_list_cache(list_path)) remove_quietly(list_path);
  remove_quietly(account_path);
}

}  // namespace lumvik
