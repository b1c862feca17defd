/*
 * Turns a request of the pages' scheme into a host and a decoded path, asks the caller's function
 * for the page, and hands body, status and headers back to WebKit. A second function judges
 * navigation, so that views stay on the origin these answers come from. Neither keeps state
 * between calls.
 */
#include "platform/page_scheme.h"

#include <libsoup/soup.h>

#include <string>

namespace lumvik {

void serve_page_request(WebKitURISchemeRequest* request,
                        const std::function<PageResponse(std::string_view path)>& serve_page) {
  // The path keeps its percent escapes here, so it is decoded exactly once below: "/a%2520b"
  // becomes "/a%20b", not "/a b".
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED_PATH, nullptr);
  std::string host = uri && g_uri_get_host(uri) ? g_uri_get_host(uri) : "";
  // Gives null for a broken escape such as "%zz", which the check below turns into a 404.
  char* decoded = uri ? g_uri_unescape_string(g_uri_get_path(uri), nullptr) : nullptr;
  std::string path = decoded ? decoded : "";
  g_free(decoded);
  if (uri) g_uri_unref(uri);

  PageResponse page;
  if (host != "app" || !decoded) {
    page.status = 404;
    page.content_type = "text/plain";
    std::string text = "not found";
    page.body.assign(text.begin(), text.end());
  } else {
    page = serve_page(path);
  }
  // g_bytes_new copies the body, so WebKit can go on reading the stream after `page` is gone.
  GBytes* bytes = g_bytes_new(page.body.data(), page.body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(page.body.size()));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(page.status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, page.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (!page.content_security_policy.empty()) {
    soup_message_headers_append(headers, "Content-Security-Policy", page.content_security_policy.c_str());
  }
  // The response takes ownership of the headers, which is why they are not released below.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

bool keep_view_on_own_pages(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return true;
  }
  // False leaves other decisions, such as those on responses, to WebKit's default handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return false;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  std::string_view target = uri ? uri : "";
  const bool own_page =
      target.starts_with(kPageOrigin) && (target.size() == kPageOrigin.size() || target[kPageOrigin.size()] == '/');
  if (own_page) return false;
  webkit_policy_decision_ignore(decision);  // the pages never leave the program's own scheme
  return true;
}

}  // namespace lumvik
