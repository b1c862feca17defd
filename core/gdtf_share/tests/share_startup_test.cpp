/*
 * Runs the startup clean-up on temporary folders with hand-written account and list files, then
 * checks which files are left and what was asked of the keychain. A recording keychain stands in
 * for the real one and gives back a chosen outcome, so a failed deletion can be tried without a
 * secret service. The last test alone calls the real keychain class, and it depends on the session
 * it runs in.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/files/tests/temp_folder.h"
#include "core/gdtf_share/share_startup.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::write_text;

class RecordingKeychain final : public Keychain {
 public:
  explicit RecordingKeychain(KeychainDeletion outcome) : outcome_(outcome) {}
  KeychainDeletion delete_generic_password(std::string_view service, std::string_view account) override {
    // Both views are copied into strings, so the record stays valid after the caller's text is
    // gone.
    calls.emplace_back(std::string(service), std::string(account));
    return outcome_;
  }
  std::vector<std::pair<std::string, std::string>> calls;

 private:
  KeychainDeletion outcome_;
};

constexpr const char* kService = "app.lumvik.gdtf-share";
constexpr const char* kBrokenList = R"({"format":1,"fetchedAt":3,"fixtures":[]})";
constexpr const char* kGoodList = R"({"format":2,"fetchedAt":3,"fixtures":[]})";

TEST(ShareStartup, without_an_account_file_touches_nothing) {
  TempFolder root;
  // The later tests expect this list to go once an account file stands beside it, so its survival
  // here shows that the account file is what starts the clean-up.
  write_text(root / "list.json", kBrokenList);
  RecordingKeychain keychain(KeychainDeletion::Deleted);
  gdtf_share_startup(root.path(), kService, keychain);
  EXPECT_TRUE(fs::exists(root / "list.json"));
  EXPECT_TRUE(keychain.calls.empty());
}

TEST(ShareStartup, removes_a_remembered_password_then_the_account_and_a_broken_list) {
  struct Case {
    std::string account;
    KeychainDeletion keychain;
    bool asks_keychain;
    bool files_removed;
  };
  // Rows that expect no keychain call carry Failed on purpose: a call made anyway would be
  // recorded and fail the test. The third row shows that a failed deletion keeps both files, the
  // broken list included.
  const std::vector<Case> cases{
      {R"({"user":"dj@example.com","remembered":true})", KeychainDeletion::Deleted, true, true},
      {R"({"user":"dj@example.com","remembered":true})", KeychainDeletion::Absent, true, true},
      {R"({"user":"dj@example.com","remembered":true})", KeychainDeletion::Failed, true, false},
      {R"({"user":"dj@example.com","remembered":false})", KeychainDeletion::Failed, false, true},
      {"not json", KeychainDeletion::Failed, false, true},
      {R"({"user":5,"remembered":true})", KeychainDeletion::Failed, false, true},
  };
  for (const Case& c : cases) {
    TempFolder root;
    write_text(root / "account.json", c.account);
    write_text(root / "list.json", kBrokenList);
    RecordingKeychain keychain(c.keychain);
    gdtf_share_startup(root.path(), kService, keychain);
    if (c.asks_keychain) {
      // ASSERT ends the test here, because the next line reads the first call and there may be
      // none.
      ASSERT_EQ(keychain.calls.size(), 1u) << c.account;
      EXPECT_EQ(keychain.calls[0], std::make_pair(std::string(kService), std::string("dj@example.com")));
    } else {
      EXPECT_TRUE(keychain.calls.empty()) << c.account;
    }
    EXPECT_EQ(fs::exists(root / "account.json"), !c.files_removed) << c.account;
    EXPECT_EQ(fs::exists(root / "list.json"), !c.files_removed) << c.account;
  }
}

TEST(ShareStartup, keeps_a_readable_list) {
  TempFolder root;
  write_text(root / "account.json", R"({"user":"a","remembered":false})");
  write_text(root / "list.json", kGoodList);
  RecordingKeychain keychain(KeychainDeletion::Deleted);
  gdtf_share_startup(root.path(), kService, keychain);
  EXPECT_FALSE(fs::exists(root / "account.json"));
  EXPECT_TRUE(fs::exists(root / "list.json"));
}

TEST(SecretServiceKeychain, counts_a_session_without_a_secret_service_as_absent) {
  // The tests run with no secret service on the session bus (or no session bus at all).
  SecretServiceKeychain keychain;
  EXPECT_EQ(keychain.delete_generic_password(kService, "nobody"), KeychainDeletion::Absent);
}

}  // namespace
}  // namespace lumvik
