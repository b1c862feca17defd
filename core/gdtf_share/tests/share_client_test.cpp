/*
 * Runs the share client against a test server and checks what it sends, what it accepts and which
 * error each failure becomes. Most tests register an answer for a path, send a request through
 * get(), then look at the result and at the requests the server recorded. Failures of the
 * connection, redirects and oversized bodies come back as errors, while other statuses come back
 * as answers that share_error turns into a code and message.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "core/gdtf_share/share_client.h"
#include "core/gdtf_share/tests/share_server.h"

namespace lumvik {
namespace {

using testing::HttpResponse;
using testing::ShareServer;
using namespace std::chrono_literals;

// The limit counts body bytes; 1000 is ample for the short bodies served here.
ShareRequest list_request(std::uint64_t limit = 1000) {
  return ShareRequest{10s, "/v1/list", std::nullopt, limit};
}

// Makes a new client for each call, so no test depends on what an earlier request left in one. A
// base that is refused and a request that fails both arrive as the same kind of error.
std::expected<ShareAnswer, ShareError> get(ShareServer& proxy, const std::string& base, const ShareRequest& request) {
  auto client = make_share_client(base, proxy.https);
  if (!client) return std::unexpected(client.error());
  return share_get(*client, request);
}

TEST(ShareClient, trailing_slashes_of_the_base_give_one_slash_before_the_path) {
  ShareServer proxy;
  proxy.answer("/api/v1/list", HttpResponse{200, {}, "[]"});
  // The base ends in three slashes and the path starts with one; plain joining would ask for
  // /api////v1/list, for which no answer is registered.
  auto answer = get(proxy, proxy.server.base_url() + "/api///", list_request());
  ASSERT_TRUE(answer) << answer.error().message;
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, "[]");
  ASSERT_EQ(proxy.server.requests().size(), 1u);
  EXPECT_EQ(proxy.server.requests()[0].target, "/api/v1/list");
  EXPECT_EQ(proxy.server.requests()[0].header("User-Agent"), "lumvik/0.35.0");
}

// The refusal comes from making the client, before any request, so no server is needed. Its code
// is `server`, not the `offline` of a host that can't be reached.
TEST(ShareClient, refuses_a_base_that_is_no_absolute_address) {
  auto client = make_share_client("not an address");
  ASSERT_FALSE(client);
  EXPECT_EQ(client.error().code, "server");
  EXPECT_EQ(client.error().message, "lumvik's GDTF Share server gave an answer lumvik can't use (its address).");
}

// 304 lies in the same 3xx range as the redirects but must get through, since the list refresh
// relies on it to confirm its cache.
TEST(ShareClient, a_redirect_is_never_followed_and_a_304_is_returned) {
  ShareServer proxy;
  // This Location leads to a path the server does answer, so a client that followed it would
  // succeed and show up as an extra request.
  proxy.answer("/moved", HttpResponse{301, {{"Location", proxy.server.base_url() + "/v1/list"}}, ""});
  proxy.answer("/found", HttpResponse{302, {{"Location", "https://example.invalid/"}}, "elsewhere"});
  proxy.answer("/v1/list", HttpResponse{304, {{"ETag", "\"a\""}}, ""});

  for (const char* path : {"/moved", "/found"}) {
    auto answer = get(proxy, proxy.server.base_url(), ShareRequest{10s, path, std::nullopt, 1000});
    ASSERT_FALSE(answer) << path;
    EXPECT_EQ(answer.error().message, "lumvik's GDTF Share server gave an answer lumvik can't use (a redirect).");
  }
  EXPECT_EQ(proxy.server.requests().size(), 2u);  // nothing followed the Location

  auto not_modified = get(proxy, proxy.server.base_url(), list_request());
  ASSERT_TRUE(not_modified);
  EXPECT_EQ(not_modified->status, 304);
  EXPECT_EQ(not_modified->etag, "\"a\"");
}

TEST(ShareClient, holds_to_the_size_limit_whether_stated_or_streamed) {
  ShareServer proxy;
  const std::string exact(1000, 'x');
  // Announces one byte too many and then sends nothing: a client that waited for the body
  // would end in its time-out (offline); only one that judges the header says tooBig.
  proxy.answer("/stated", HttpResponse(200).stating_length(1001).stalling_after_headers());
  // Exactly 1000 bytes against a limit of 1000: the limit itself is still allowed.
  proxy.answer("/exact", HttpResponse{200, {}, exact});
  // A chunked answer states no length, so the client can only find out that 40000 bytes are too
  // many by counting while they arrive.
  proxy.answer("/chunked", HttpResponse(200, {}, std::string(40000, 'y')).in_chunks());
  proxy.answer("/chunked-small", HttpResponse(200, {}, std::string(900, 'z')).in_chunks());

  auto stated = get(proxy, proxy.server.base_url(), ShareRequest{20s, "/stated", std::nullopt, 1000});
  ASSERT_FALSE(stated);
  EXPECT_EQ(stated.error(), share_failure("tooBig"));
  EXPECT_EQ(stated.error().message, "This GDTF file is too big for lumvik.");

  auto at_limit = get(proxy, proxy.server.base_url(), ShareRequest{10s, "/exact", std::nullopt, 1000});
  ASSERT_TRUE(at_limit);
  EXPECT_EQ(at_limit->body, exact);

  auto streamed = get(proxy, proxy.server.base_url(), ShareRequest{10s, "/chunked", std::nullopt, 1000});
  ASSERT_FALSE(streamed);
  EXPECT_EQ(streamed.error().code, "tooBig");

  // 900 chunked bytes pass, which shows that the refusal above is due to the size and not to the
  // missing length.
  auto small = get(proxy, proxy.server.base_url(), ShareRequest{10s, "/chunked-small", std::nullopt, 1000});
  ASSERT_TRUE(small);
  EXPECT_EQ(small->body.size(), 900u);
}

// A tab inside the tag is kept. The bytes C3 A9 lie above ASCII, and 7F is the control character
// right after the last printable one, 7E. Such a tag is lost without failing the request: the
// answer still arrives, with no tag.
TEST(ShareClient, keeps_only_an_etag_of_tabs_and_printable_ascii) {
  ShareServer proxy;
  proxy.answer("/plain", HttpResponse{200, {{"ETag", "W/\"v1\tx\""}}, "{}"});
  proxy.answer("/high", HttpResponse{200, {{"ETag", "\"caf\xC3\xA9\""}}, "{}"});
  proxy.answer("/del", HttpResponse{200, {{"ETag", "\"a\x7F\""}}, "{}"});
  auto plain = get(proxy, proxy.server.base_url(), ShareRequest{10s, "/plain", std::nullopt, 100});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->etag, "W/\"v1\tx\"");
  for (const char* path : {"/high", "/del"}) {
    auto answer = get(proxy, proxy.server.base_url(), ShareRequest{10s, path, std::nullopt, 100});
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(answer->etag, std::nullopt) << path;
  }
}

// A tag with a line break is left out whole, not cut at the break, and the request still goes out
// without a condition. Sent as it is, the text after CR LF would be read as a header of its own.
TEST(ShareClient, sends_an_entity_tag_only_when_it_cannot_break_the_header) {
  ShareServer proxy;
  proxy.answer("/v1/list", HttpResponse{304, {}, ""});
  ASSERT_TRUE(get(proxy, proxy.server.base_url(), ShareRequest{10s, "/v1/list", "\"abc\"", 100}));
  ASSERT_TRUE(get(proxy, proxy.server.base_url(), ShareRequest{10s, "/v1/list", "\"x\"\r\nX-Injected: 1", 100}));
  const auto requests = proxy.server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].header("If-None-Match"), "\"abc\"");
  EXPECT_EQ(requests[1].header("If-None-Match"), std::nullopt);
  EXPECT_EQ(requests[1].header("X-Injected"), std::nullopt);
}

TEST(ShareClient, cannot_reach_an_http_base_an_unknown_certificate_or_a_stalled_server) {
  ShareServer proxy;
  proxy.answer("/v1/list", HttpResponse{200, {}, "{}"});
  proxy.answer("/stalled", HttpResponse(200).stalling());
  proxy.answer("/trickle", HttpResponse(200).stating_length(100).stalling_after_headers());
  const std::string port = std::to_string(proxy.server.port());

  // Plain http to the very port that serves TLS. The caller sees the same `offline` as for a
  // server that is down.
  auto http = get(proxy, "http://127.0.0.1:" + port, list_request());
  ASSERT_FALSE(http);
  EXPECT_EQ(http.error(), share_failure("offline"));
  EXPECT_EQ(http.error().message, "lumvik's GDTF Share server can't be reached.");

  // Another authority than the one that signed the server's certificate.
  testing::TempFolder other_folder;
  const auto other = testing::make_test_certificates(other_folder / "tls");
  auto client = make_share_client(proxy.server.base_url(), share_https_settings(other.ca_file.string()));
  // Making the client succeeds even with the wrong authority; the certificate is judged only once
  // a request connects.
  ASSERT_TRUE(client);
  auto unknown = share_get(*client, list_request());
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().code, "offline");

  // The whole request's time-out, and the wait for the next piece of an answer.
  auto stalled = get(proxy, proxy.server.base_url(), ShareRequest{1500ms, "/stalled", std::nullopt, 100});
  ASSERT_FALSE(stalled);
  EXPECT_EQ(stalled.error().code, "offline");
  auto settings = proxy.https;
  // The request as a whole may take 60 seconds, so only the 1 second wait between pieces can end
  // this one soon. The 100 bytes announced stay below the limit of 1000, which rules out tooBig as
  // the cause.
  settings.read_timeout = 1s;
  auto slow_client = make_share_client(proxy.server.base_url(), settings);
  auto trickle = share_get(*slow_client, ShareRequest{60s, "/trickle", std::nullopt, 1000});
  ASSERT_FALSE(trickle);
  EXPECT_EQ(trickle.error().code, "offline");
}

TEST(ShareClient, judges_refused_answers_by_status_then_error_word) {
  struct Case {
    std::uint16_t status;
    std::string body;
    std::string code;
    std::string message;
  };
  // A 429 is `busy` even when the body says notFound, so the status goes first there. A 502 or 404
  // takes its code from the error word, and a word that is unknown, not a string or missing falls
  // back to `server` with the status in the message. The bare 404 therefore does not claim that
  // the fixture is gone.
  const std::vector<Case> cases{
      {429, R"({"error":"notFound"})", "busy", "Too many requests to GDTF Share at once. Wait a minute, then try again."},
      {413, "", "tooBig", "This GDTF file is too big for lumvik."},
      {503, "<html>", "unavailable", "GDTF Share can't be reached right now."},
      {502, R"({"error":"notGdtf"})", "notGdtf", "GDTF Share sent a file that isn't a GDTF fixture."},
      {502, R"({"error":"other"})", "server", "lumvik's GDTF Share server gave an answer lumvik can't use (HTTP 502)."},
      {404, R"({"error":"notFound"})", "notFound", "This fixture isn't in GDTF Share anymore."},
      {404, R"({"error":7})", "server", "lumvik's GDTF Share server gave an answer lumvik can't use (HTTP 404)."},
      {404, "", "server", "lumvik's GDTF Share server gave an answer lumvik can't use (HTTP 404)."},
      {500, "<html><body>Oops</body></html>", "server",
       "lumvik's GDTF Share server gave an answer lumvik can't use (HTTP 500)."},
      {304, "", "server", "lumvik's GDTF Share server gave an answer lumvik can't use (HTTP 304)."},
  };
  for (const Case& c : cases) {
    const ShareError error = share_error(c.status, c.body);
    EXPECT_EQ(error.code, c.code) << c.status << " " << c.body;
    EXPECT_EQ(error.message, c.message) << c.status << " " << c.body;
  }
  // Compares the dumped text, so the order of the keys, code before message, is checked too.
  EXPECT_EQ(share_error_to_json(share_error(429, "")).dump(),
            R"({"code":"busy","message":"Too many requests to GDTF Share at once. Wait a minute, then try again."})");
}

// A value from share_get means that an answer arrived, not that it was a good one. Callers must
// look at the status themselves before they use the body.
TEST(ShareClient, returns_refused_statuses_with_their_body_for_the_caller_to_judge) {
  ShareServer proxy;
  proxy.answer("/v1/list", HttpResponse{500, {{"Content-Type", "text/html"}}, "<html>broken</html>"});
  auto answer = get(proxy, proxy.server.base_url(), list_request());
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 500);
  EXPECT_EQ(share_error(answer->status, answer->body).message,
            "lumvik's GDTF Share server gave an answer lumvik can't use (HTTP 500).");
}

}  // namespace
}  // namespace lumvik
