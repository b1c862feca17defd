#pragma once
// Answers the web views' requests for the program's own pages from the asset table.

#include <string_view>

#include "app/native/config/asset_table.h"
#include "app/native/shell/shell_hooks.h"

namespace lumvik {

// `path` is the request URL's path ("/", "/mini", "/assets/x.js"). "/" and any path that
// matches nothing serve the editor page; a page carries the base policy plus a script
// directive of 'self' and every script hash.
PageResponse serve_page(const AssetTable& table, std::string_view base_policy, std::string_view path);

// The policy sent with every page.
std::string page_security_policy(const AssetTable& table, std::string_view base_policy);

// The content type that belongs to a key's extension.
std::string_view content_type_of(std::string_view key);

}  // namespace lumvik
