/*
 * Tests the relay that passes a describe request to the assistant service, using a real HTTPS
 * server on this machine. Most tests make a DescribeService, give it one canned response and check
 * either the relayed text or the error code. They cover what is sent, which answers are usable,
 * the size limit, redirects and the ways of being offline. The last test goes through the app's
 * command instead, to check the error as the page receives it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/native/handlers/describe_handlers.h"
#include "core/files/tests/temp_folder.h"
#include "core/testing/https_test_server.h"
#include "support/test_app.h"

namespace lumvik {
namespace {

using testing::HttpRequest;
using testing::HttpResponse;
using testing::HttpsTestServer;

// A second certificate authority, which did not sign the server's certificate. The statics are
// made once per test run, and the folder is declared first so that it outlives the certificate
// files' paths.
const testing::TestCertificates& other_authority() {
  static testing::TempFolder folder;
  static const auto made = testing::make_test_certificates(folder / "other");
  return made;
}

// The service on 127.0.0.1 answering /v1/describe below its base, as the program's build
// setting would name it.
struct DescribeService {
  // Declared before config, whose initializer reads this server's address; members are initialized
  // in declaration order.
  std::unique_ptr<HttpsTestServer> server = std::make_unique<HttpsTestServer>(testing::shared_test_certificates());
  AssistantConfig config{server->base_url() + "/assistant/",
                         assistant_https_settings(testing::shared_test_certificates().ca_file.string())};

  std::expected<std::string, RelayError> describe(HttpResponse response,
                                                  const nlohmann::json& request = {{"sentence", "8 uplights"}}) {
    // The response is captured by value because the handler runs later, when the server gets the
    // request. The path combines the base "/assistant/" with the call's own "v1/describe".
    server->route("POST", "/assistant/v1/describe", [response](const HttpRequest&) { return response; });
    return relay_to_assistant(config, describe_call(), request);
  }
};

// A 2xx plan answer of exactly `bytes` bytes.
std::string plan_answer_of_size(std::size_t bytes) {
  // Head and tail take 20 and 14 bytes, so 65,536 bytes means 65,502 times x. Sizes under 34 would
  // wrap around in the unsigned subtraction.
  const std::string head = R"({"plan":{"summary":")";
  const std::string tail = R"(","steps":[]}})";
  return head + std::string(bytes - head.size() - tail.size(), 'x') + tail;
}

TEST(DescribePlan, resolves_with_the_whole_answer_object_and_sends_the_request_with_the_version) {
  DescribeService service;
  const nlohmann::json request = {{"sentence", "8 uplights along the back wall"}, {"language", "en"},
                                 {"catalog", {{"fixtures", nlohmann::json::array()}}}};
  const std::string answer = R"({"plan":{"summary":"Uplights","steps":[{"op":"add_lights"}]},"usage":{"left":9}})";
  auto relayed = service.describe(HttpResponse{200, {{"Content-Type", "application/json"}}, answer}, request);
  ASSERT_TRUE(relayed) << relayed.error().code;
  // Compared as text, so "usage", which lies outside the plan, must come through unchanged too.
  EXPECT_EQ(*relayed, answer);
  const auto sent = service.server->requests().at(0);
  EXPECT_EQ(sent.path, "/assistant/v1/describe");
  // Compared as parsed JSON, so key order and spacing don't matter. The page's request is nested
  // whole under "request", beside the version.
  EXPECT_EQ(nlohmann::json::parse(sent.body), (nlohmann::json{{"appVersion", "0.35.0"}, {"request", request}}));
}

TEST(DescribePlan, turns_each_unusable_answer_into_its_error) {
  struct Case {
    HttpResponse response;
    RelayError expected;
  };
  const std::string server_message = "lumvik's server had a problem. Try again in a few minutes.";
  // A success status without a plan becomes "server". A failure status with a code keeps its code,
  // message and reset date; without a code it becomes "noPlan" with an empty message, even if the
  // body had one, as in the 422 case.
  const std::vector<Case> cases{
      {HttpResponse{200, {}, "{}"}, {"server", server_message, std::nullopt}},
      {HttpResponse{204, {}, ""}, {"server", server_message, std::nullopt}},
      {HttpResponse{429, {}, R"({"code":"quota","message":"You used this month's plans.","resets":"2026-01-01"})"},
       {"quota", "You used this month's plans.", "2026-01-01"}},
      {HttpResponse{500, {}, ""}, {"noPlan", "", std::nullopt}},
      {HttpResponse{422, {}, R"({"message":"no code"})"}, {"noPlan", "", std::nullopt}},
  };
  for (const Case& c : cases) {
    // A new server per case, so no route or recorded request carries over.
    DescribeService service;
    auto relayed = service.describe(c.response);
    ASSERT_FALSE(relayed) << c.response.status;
    EXPECT_EQ(relayed.error(), c.expected) << c.response.status << " " << c.response.body;
  }
}

TEST(DescribePlan, accepts_an_answer_of_64_KiB_and_refuses_one_byte_more_whole) {
  // Run both ways because a chunked answer doesn't announce its length up front, so the limit must
  // also hold while the body is being read.
  for (bool chunked : {false, true}) {
    DescribeService exact;
    auto response = HttpResponse{200, {}, plan_answer_of_size(64 * 1024)};
    if (chunked) response.in_chunks();
    auto accepted = exact.describe(response);
    ASSERT_TRUE(accepted) << accepted.error().code << (chunked ? " chunked" : "");
    EXPECT_EQ(accepted->size(), 64u * 1024);

    DescribeService over;
    // Only the body changes, so the chunked setting carries over. 65,537 bytes must give an error,
    // not a cut-off plan.
    response.body = plan_answer_of_size(64 * 1024 + 1);
    auto refused = over.describe(response);
    ASSERT_FALSE(refused) << (chunked ? "chunked" : "");
    EXPECT_EQ(refused.error().code, "server");
  }
}

TEST(DescribePlan, does_not_follow_a_redirect) {
  DescribeService service;
  // The target would answer with a usable plan, so a relay that followed the redirect would
  // succeed and fail this test. A 307 asks for the same POST, body included, to be repeated at the
  // new address.
  service.server->route("POST", "/elsewhere", [](const HttpRequest&) {
    return HttpResponse{200, {}, R"({"plan":{"steps":[]}})"};
  });
  auto relayed = service.describe(HttpResponse{307, {{"Location", service.server->base_url() + "/elsewhere"}}, ""});
  ASSERT_FALSE(relayed);
  EXPECT_EQ(relayed.error().code, "server");  // refused, never followed
  ASSERT_EQ(service.server->requests().size(), 1u);
  EXPECT_EQ(service.server->requests().at(0).path, "/assistant/v1/describe");
}

TEST(DescribePlan, is_offline_with_an_unknown_certificate_a_stopped_server_or_no_address) {
  DescribeService untrusted;
  // Only the trusted authority changes, so the connection fails on the certificate. The empty
  // request list below shows that the sentence was never sent.
  untrusted.config.https.ca_file = other_authority().ca_file.string();
  auto unknown = untrusted.describe(HttpResponse{200, {}, R"({"plan":{}})"});
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().code, "offline");
  EXPECT_TRUE(untrusted.server->requests().empty());

  DescribeService stopped;
  // The config was filled in while the server ran, so it still holds a well-formed address where
  // nothing listens any more.
  stopped.server.reset();
  auto gone = relay_to_assistant(stopped.config, describe_call(), nlohmann::json::object());
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().code, "offline");

  DescribeService service;
  AssistantConfig off = service.config;
  off.base_url.clear();
  auto no_address = relay_to_assistant(off, describe_call(), nlohmann::json::object());
  ASSERT_FALSE(no_address);
  EXPECT_EQ(no_address.error().code, "offline");
  // With no address the relay must give up without connecting, even though a working server is
  // running.
  EXPECT_EQ(service.server->connections(), 0u);
}

TEST(DescribePlan, the_command_rejects_offline_when_the_build_names_no_service) {
  testing::TestApp app;
  auto answer = app.call("describe_plan", {{"request", {{"sentence", "haze to 60%"}}}});
  ASSERT_FALSE(answer.resolved);
  const auto error = nlohmann::json::parse(answer.json);
  EXPECT_EQ(error["code"], "offline");
  // The key is left out altogether when there is no reset date, not sent as null.
  EXPECT_FALSE(error.contains("resets"));
}

}  // namespace
}  // namespace lumvik
