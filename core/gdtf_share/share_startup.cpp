#include "core/gdtf_share/share_startup.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/files/write_guard.h"
#include "core/gdtf_share/share_list.h"

namespace lumvik {
namespace fs = std::filesystem;

namespace {

struct OldAccount {
  std::string user;
  bool remembered = false;
};

std::optional<OldAccount> read_old_account(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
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
    if (keychain.delete_generic_password(keychain_service, account->user) == KeychainDeletion::Failed) return;
  }
  const fs::path list_path = list_cache_path(share_dir);
  if (fs::exists(list_path, error) && !read_list_cache(list_path)) remove_quietly(list_path);
  remove_quietly(account_path);
}

}  // namespace lumvik
