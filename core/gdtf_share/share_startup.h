#pragma once
// The start-up clean-up of what older versions left in the GDTF Share folder: an account
// file (account.json) and, when it was remembered, that account's password in the keychain.
// Nothing secret is read or kept, and the account file's content is never logged.

#include <filesystem>
#include <string_view>

#include "core/keychain/keychain.h"

namespace lumvik {

// Reports nothing: a keychain that cannot delete the item leaves both files for the next start.
void gdtf_share_startup(const std::filesystem::path& share_dir, std::string_view keychain_service, Keychain& keychain);

}  // namespace lumvik
