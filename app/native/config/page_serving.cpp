/*
 * Maps a request path to a stored asset and builds the response around it. A short list of
 * candidate keys is tried against the table, the key that matches decides the content type, and
 * keys ending in .html also get the security policy with the script hashes.
 */
#include "app/native/config/page_serving.h"

#include <array>
#include <string>

namespace lumvik {

std::string_view content_type_of(std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".json", "application/json"},
      {".wasm", "application/wasm"},
      {".map", "application/json"},
      {".txt", "text/plain; charset=utf-8"},
  }};
  auto slash = key.rfind('/');
  // Only the last path segment is searched for a dot, so "/v1.2/LICENSE" counts as having no
  // extension.
  std::string_view name = slash == std::string_view::npos ? key : key.substr(slash + 1);
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return "text/plain; charset=utf-8";  // the licence texts
  std::string_view extension = name.substr(dot);
  for (const auto& [suffix, type] : kTypes) {
    if (extension == suffix) return type;
  }
  return "application/octet-stream";
}

std::string page_security_policy(const AssetTable& table, std::string_view base_policy) {
  std::string policy(base_policy);
  if (!policy.empty()) policy += "; ";
  policy += "script-src 'self'";
  for (std::string_view hash : table.script_hashes) {
    policy += ' ';
    policy += hash;
  }
  return policy;
}

PageResponse serve_page(const AssetTable& table, std::string_view base_policy, std::string_view path) {
  if (path.starts_with('/')) path.remove_prefix(1);
  std::string wanted = path.empty() ? "index.html" : std::string(path);
  // The first stored key wins, so the exact name comes first and the editor page last. "/mini"
  // tries "/mini", "/mini.html", "/mini/index.html" and then "/index.html".
  const std::string candidates[] = {"/" + wanted, "/" + wanted + ".html", "/" + wanted + "/index.html",
                                    "/index.html"};
  PageResponse response;
  for (const auto& key : candidates) {
    auto bytes = table.get(key);
    if (!bytes) continue;
    // An absent key moves on to the next candidate, but a damaged asset ends the search with its
    // error, so the damage is not hidden behind the editor page.
    if (!*bytes) {
      response.status = 500;
      response.content_type = "text/plain; charset=utf-8";
      const std::string& text = bytes->error().message;
      response.body.assign(text.begin(), text.end());
      return response;
    }
    response.body = std::move(**bytes);
    // The type follows the key that matched, not the requested path: "/nothing/here.png" answered
    // by the editor page is sent as HTML.
    response.content_type = content_type_of(key);
    if (key.ends_with(".html")) response.content_security_policy = page_security_policy(table, base_policy);
    return response;
  }
  // Reached only when even "/index.html" is absent from the table.
  response.status = 500;
  response.content_type = "text/plain; charset=utf-8";
  std::string text = "asset not found: " + wanted;
  response.body.assign(text.begin(), text.end());
  return response;
}

}  // namespace lumvik
