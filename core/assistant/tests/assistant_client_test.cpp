/*
 * Runs relay_to_assistant against a local HTTPS server and checks what comes back for good,
 * malformed, oversized and error answers, and when no connection can be made. In most tests
 * Assistant::relay() puts a canned response on the server's route and then makes the call, so the
 * response is in place before the request. The TLS certificates are made once and shared, while
 * server, config and call are new with each Assistant.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "core/assistant/assistant_client.h"
#include "core/files/tests/temp_folder.h"
#include "core/testing/https_test_server.h"

namespace lumvik {
namespace {

using testing::HttpResponse;
using testing::HttpsTestServer;
using namespace std::chrono_literals;

// Built on first use and kept until the program ends. The folder comes first because the
// certificates need its path, and being destroyed last it outlives them.
const testing::TestCertificates& certificates() {
  static testing::TempFolder folder;
  static const auto made = testing::make_test_certificates(folder / "tls");
  return made;
}

struct Assistant {
  HttpsTestServer server{certificates()};
  // Reads the server's address, so it has to stay declared after `server`. The base ends in a
  // slash and the call's path starts with one, yet the route is /assistant/v1/manual: the join
  // must leave a single slash.
  AssistantConfig config{server.base_url() + "/assistant/", assistant_https_settings(certificates().ca_file.string())};
  // 512 * 1024 is the answer limit in bytes, "fixture" the member a good answer must hold, and
  // kNoFixture the code an error gets when the service's own is unusable.
  AssistantCall call{"/v1/manual", 10s, 512 * 1024, "fixture", relay_code::kNoFixture};

  std::expected<std::string, RelayError> relay(HttpResponse response,
                                               const nlohmann::json& request = nlohmann::json::object()) {
    server.route("POST", "/assistant/v1/manual", [response](const testing::HttpRequest&) { return response; });
    return relay_to_assistant(config, call, request);
  }
};

TEST(AssistantRelay, posts_the_request_unchanged_with_the_version_and_hands_back_the_answer) {
  Assistant assistant;
  const nlohmann::json request = {{"text", "1 Dimmer 0-255"}, {"images", nlohmann::json::array()}, {"language", "de"},
                        {"hint", {{"channels", 8}}}};
  // "zeta" stands before "alpha" on purpose: nlohmann::json sorts its keys, so an answer parsed
  // and written again would no longer match.
  const std::string answer = R"({"manufacturer":"Acme","fixture":{"name":"Par"},"zeta":1,"alpha":2})";
  auto relayed = assistant.relay(HttpResponse{200, {{"Content-Type", "application/json"}}, answer}, request);
  ASSERT_TRUE(relayed) << relayed.error().code;
  EXPECT_EQ(*relayed, answer);  // as written, key order included
  const auto sent = assistant.server.requests().at(0);
  EXPECT_EQ(sent.header("Content-Type"), "application/json");
  EXPECT_EQ(nlohmann::json::parse(sent.body), (nlohmann::json{{"appVersion", "0.35.0"}, {"request", request}}));
}

TEST(AssistantRelay, a_2xx_answer_is_usable_only_as_an_object_holding_fixture) {
  Assistant assistant;
  // A null fixture still counts as held: the key must be there, its value may be null.
  auto with_null = assistant.relay(HttpResponse{200, {}, R"({"fixture":null,"cannot":"No table."})"});
  ASSERT_TRUE(with_null);
  for (const char* body : {R"({"cannot":"x"})", "[1]", "not json", ""}) {
    auto relayed = assistant.relay(HttpResponse{200, {}, body});
    ASSERT_FALSE(relayed) << body;
    EXPECT_EQ(relayed.error().code, "server") << body;
    EXPECT_FALSE(relayed.error().message.empty());
  }
}

TEST(AssistantRelay, refuses_an_answer_past_its_limit_whole) {
  Assistant assistant;
  // Valid JSON with a fixture, so only its size can be the reason for refusal: 20 bytes before the
  // name and 3 after it make 524311, 23 past the limit.
  const std::string big = R"({"fixture":{"name":")" + std::string(512 * 1024, 'x') + R"("}})";
  for (bool chunked : {false, true}) {
    auto response = HttpResponse(200, {}, big);
    // A chunked body announces no length, so the limit has to hold on the bytes as they arrive.
    if (chunked) response.in_chunks();
    auto relayed = assistant.relay(response);
    ASSERT_FALSE(relayed);
    EXPECT_EQ(relayed.error().code, "server");
  }
}

TEST(AssistantRelay, passes_only_the_checked_parts_of_an_error_answer) {
  struct Case {
    int status;
    std::string body;
    RelayError expected;
  };
  // A date survives only in its plain form and with quota, so the timestamp and the noFixture date
  // are dropped. The fields may also sit under "error". A message that is not text becomes empty
  // while its code stays; without a usable code the message goes too.
  const std::vector<Case> cases{
      {429, R"({"code":"quota","message":"You used this month's reads.","resets":"2025-07-01"})",
       {"quota", "You used this month's reads.", "2025-07-01"}},
      {429, R"({"error":{"code":"quota","message":"Used up.","resets":"2025-07-01T00:00:00Z"}})",
       {"quota", "Used up.", std::nullopt}},
      {400, R"({"code":"noFixture","message":"No DMX table found.","resets":"2025-07-01","extra":{"a":1}})",
       {"noFixture", "No DMX table found.", std::nullopt}},
      {422, R"({"code":"tooLong","message":7})", {"tooLong", "", std::nullopt}},
      {500, R"({"code":{"evil":true},"message":"x"})", {"noFixture", "", std::nullopt}},
      {500, "<html>gateway</html>", {"noFixture", "", std::nullopt}},
      {404, R"({"message":"no code"})", {"noFixture", "", std::nullopt}},
  };
  for (const Case& c : cases) {
    Assistant assistant;
    auto relayed = assistant.relay(HttpResponse{c.status, {}, c.body});
    ASSERT_FALSE(relayed) << c.body;
    EXPECT_EQ(relayed.error(), c.expected) << c.body;
  }
}

TEST(AssistantRelay, is_offline_without_an_address_or_a_reachable_service) {
  Assistant assistant;
  AssistantConfig off = assistant.config;
  off.base_url.clear();
  auto no_address = relay_to_assistant(off, assistant.call, nlohmann::json::object());
  ASSERT_FALSE(no_address);
  EXPECT_EQ(no_address.error().code, "offline");
  EXPECT_EQ(assistant.server.connections(), 0u);

  AssistantConfig untrusted = assistant.config;
  // The server is up and its address is right; only the missing CA file makes the connection fail,
  // and that must also read as offline.
  untrusted.https.ca_file = "/nonexistent/ca.pem";
  auto unknown = relay_to_assistant(untrusted, assistant.call, nlohmann::json::object());
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().code, "offline");
}

}  // namespace
}  // namespace lumvik
