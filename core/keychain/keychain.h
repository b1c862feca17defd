#pragma once
// The keychain as the program uses it: removing a generic password item found by its
// service and account. On Linux that is the desktop's secret service (libsecret).

#include <string>
#include <string_view>

namespace lumvik {

enum class KeychainDeletion {
  Deleted,
  Absent,  // no such item, or no secret service to hold one
  Failed,
};

class Keychain {
 public:
  virtual ~Keychain() = default;
  virtual KeychainDeletion delete_generic_password(std::string_view service, std::string_view account) = 0;
};

// The session's secret service through libsecret. Items match on the attributes
// "service" and "account" alone, whatever schema stored them.
class SecretServiceKeychain final : public Keychain {
 public:
  KeychainDeletion delete_generic_password(std::string_view service, std::string_view account) override;
};

}  // namespace lumvik
