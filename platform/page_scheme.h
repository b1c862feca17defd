#pragma once
// The pages' own scheme: lumvik://app/<path> answered from the program's pages, and the
// rule that keeps every view on it.

#include <webkit2/webkit2.h>

#include <functional>
#include <string_view>

#include "app/native/shell/shell_hooks.h"

namespace lumvik {

inline constexpr const char* kPageScheme = "lumvik";
inline constexpr std::string_view kPageOrigin = "lumvik://app";

// Answers one request of the scheme: a 404 for another host or a path that cannot be
// decoded, else the page `serve_page` gives, with its security policy header.
void serve_page_request(WebKitURISchemeRequest* request,
                        const std::function<PageResponse(std::string_view path)>& serve_page);

// The view's navigation policy: new windows are refused, and so is navigation that
// leaves the program's own origin. True when the decision was taken here.
bool keep_view_on_own_pages(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);

}  // namespace lumvik
