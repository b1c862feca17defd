/*
 * Runs the sender against a real HTTPS server on loopback that records what arrives. Events come
 * from the usage rules themselves, through a first report on a consenting state, and are then
 * flushed, sent as a batch or posted at exit. Since flushes run on detached threads, the tests
 * poll for arrived requests and afterwards wait until the threads have given up their handles on
 * the shared state. Answers can be changed, made to stall or used to alter the state in the middle
 * of a batch.
 */
#include "core/usage/analytics_sender.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/testing/https_test_server.h"

namespace lumvik {
namespace {

using namespace std::chrono_literals;
using namespace lumvik::testing;

constexpr const char* kInstallId = "0123456789abcdef0123456789abcdef";
// The top byte carries the kind of a node-start failure, and 0xFF there means none. With the DMX
// bit set, a first report yields session_start and dmx_received.
constexpr std::uint32_t kAnalyticsLive = 0xFF000000u | kDmxReceivingBit;
const WallTime kAnalyticsStart = WallTime{} + 1714564800s;  // 2024-05-01T12:00:00Z

// A capture service on loopback; its path sits below a base with a trailing "/".
struct CaptureService {
  HttpsTestServer server{shared_test_certificates()};
  // Runs in the handler before the answer goes out, so a test can change the state while the
  // sender is still waiting on its post.
  std::function<void()> on_capture = [] {};

  // The route's handler keeps a pointer to this object, so a service must stay where it was built;
  // a test that has to end one early holds it through a unique_ptr.
  CaptureService(HttpResponse response = HttpResponse(200, {}, "{\"status\":1}")) {
    server.route("POST", "/ingest/capture/", [this, response](const HttpRequest&) {
      on_capture();
      return response;
    });
  }
  // The doubled slash makes each post through this configuration depend on the trimming, as the
  // route answers only to a single one.
  AnalyticsConfig config() const {
    return {server.base_url() + "/ingest//", "phc_test_key", shared_test_certificates().ca_file.string()};
  }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& request : server.requests()) found.push_back(nlohmann::json::parse(request.body)["event"]);
    return found;
  }
};

SharedAnalytics consenting(const AnalyticsConfig& config) {
  AnalyticsState state;
  state.version = "0.35.0";
  state.stats = UsageStats{true, kInstallId, 1, std::nullopt};
  state.config = config;
  return std::make_shared<Guarded<AnalyticsState>>(std::move(state));
}

// The returned events carry the install id of this moment, which the sender later compares with
// the current one.
AnalyticsEvents first_events(const SharedAnalytics& analytics) {
  Usage usage;
  usage.lights = 3;
  return analytics->with([&](AnalyticsState& state) { return record_usage_report(state, usage, kAnalyticsLive, kAnalyticsStart); });
}

// Polls every 10 ms and gives false once the limit has passed, so a hanging sender fails the test
// instead of blocking it.
bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// Sender threads are detached: a test waits for them before its process may end.
void wait_for_senders(const SharedAnalytics& analytics) {
  // Each flush thread owns one copy of the handle. A count of 1 leaves only the test's own, so
  // those threads are done with the state.
  EXPECT_TRUE(wait_for([&] { return analytics.use_count() == 1; }));
}

TEST(AnalyticsSender, a_flush_posts_its_events_in_order_as_compact_json) {
  CaptureService service;
  auto analytics = consenting(service.config());
  const auto events = first_events(analytics);
  flush_analytics(analytics, events);
  // The flush returns before anything is posted, so the requests have to be awaited before they
  // are read.
  ASSERT_TRUE(wait_for([&] { return service.server.requests().size() == 2; }));
  EXPECT_EQ(service.names(), (std::vector<std::string>{"session_start", "dmx_received"}));
  const auto request = service.server.requests().at(0);
  EXPECT_EQ(request.header("Content-Type"), "application/json");
  EXPECT_EQ(request.body, events[0].dump());
  EXPECT_EQ(nlohmann::json::parse(request.body)["api_key"], "phc_test_key");
  wait_for_senders(analytics);
}

TEST(AnalyticsSender, consent_withdrawn_mid_batch_stops_the_rest) {
  CaptureService service;
  auto analytics = consenting(service.config());
  // The handler can take the analytics lock only because the sender let go of it before posting.
  // The first event is already out by then, and the second fails its check.
  service.on_capture = [&] { analytics->with([](AnalyticsState& state) { state.stats.consent = false; }); };
  send_analytics_batch(analytics, service.config(), first_events(analytics));
  EXPECT_EQ(service.names(), (std::vector<std::string>{"session_start"}));

  // A changed install id stops a batch made under the old one as well.
  CaptureService again;
  auto other = consenting(again.config());
  // These events keep the old install id, while the state moves to a new one before the batch
  // starts. Consent still holds, so the id alone stops them.
  const auto events = first_events(other);
  other->with([](AnalyticsState& state) { state.stats.install_id = "ffffffffffffffffffffffffffffffff"; });
  send_analytics_batch(other, again.config(), events);
  EXPECT_TRUE(again.server.requests().empty());
}

TEST(AnalyticsSender, only_a_2xx_answer_is_a_delivered_event) {
  for (int status : {200, 204}) {
    CaptureService service{HttpResponse(status)};
    EXPECT_TRUE(post_analytics_event(service.config(), nlohmann::json::object(), 5s)) << status;
  }
  // A redirect counts as a failure just like a client or server error.
  for (int status : {302, 400, 500}) {
    CaptureService service{HttpResponse(status)};
    EXPECT_FALSE(post_analytics_event(service.config(), nlohmann::json::object(), 5s)) << status;
  }
  // The system's trust store alone: the test authority is not trusted.
  CaptureService service;
  AnalyticsConfig untrusted = service.config();
  untrusted.ca_file.clear();
  EXPECT_FALSE(post_analytics_event(untrusted, nlohmann::json::object(), 5s));
}

TEST(AnalyticsSender, a_silent_service_holds_no_lock_and_the_exit_waits_at_most_its_limit) {
  // Held by pointer so that the service can be destroyed while posts still wait on it.
  auto silent = std::make_unique<CaptureService>(HttpResponse(200).stalling());
  CaptureService& service = *silent;
  auto analytics = consenting(service.config());
  flush_analytics(analytics, first_events(analytics));
  // The second event cannot follow until the first post ends, so exactly one request shows that
  // the sender is now waiting.
  ASSERT_TRUE(wait_for([&] { return service.server.requests().size() == 1; }));
  // The sender is waiting on the post: ticks still take the lock at once.
  const auto tick_started = std::chrono::steady_clock::now();
  for (int tick = 1; tick <= 3; ++tick) {
    analytics->with([&](AnalyticsState& state) { (void)track_event(state, kAnalyticsLive, kAnalyticsStart + tick * 500ms); });
  }
  // A post may last up to 5 s. Had the sender kept the lock meanwhile, the three ticks would have
  // overrun this second.
  EXPECT_LT(std::chrono::steady_clock::now() - tick_started, 1s);

  const auto exit_started = std::chrono::steady_clock::now();
  post_exit_events(service.config(), analytics->with([&](AnalyticsState& state) {
    return exit_round(state, kAnalyticsLive, kAnalyticsStart + 2s);
  }));
  // The default wait is 2 s, which leaves 1 s of slack for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - exit_started, 3s);

  // The service goes: the posts still waiting fail and their threads end.
  silent.reset();
  wait_for_senders(analytics);
  std::this_thread::sleep_for(300ms);  // the exit's own thread holds no handle to wait on
}

}  // namespace
}  // namespace lumvik
