// The requests the pages build must pass the native readers and checks unchanged: the web
// half writes its seeded builds (looks and autoloops for one synthetic venue) to
// app/src/soundswitch/testdata/send-builds.json, and every one is read and checked here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "soundswitch-send/requests/request_checks.h"
#include "soundswitch-send/requests/send_requests.h"

namespace lumvik {
namespace {

using nlohmann::json;

json web_builds() {
  std::ifstream in(LUMVIK_WEB_SEND_BUILDS);
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

// Each build is read alone, so a refusal names the build it came from.
template <typename Read, typename Check>
std::vector<std::string> refusals(const json& builds, Read read, Check check) {
  std::vector<std::string> out;
  for (const json& build : builds) {
    const std::string name = build.value("name", std::string("?"));
    auto requests = read(json::array({build}));
    if (!requests) {
      out.push_back(name + ": " + requests.error().message);
      continue;
    }
    if (auto failure = check(requests->front())) out.push_back(name + ": " + *failure);
  }
  return out;
}

TEST(WebBuildsAgreement, every_look_the_pages_build_reads_and_passes_the_checks) {
  const json builds = web_builds();
  ASSERT_TRUE(builds.contains("looks"));
  ASSERT_GE(builds["looks"].size(), 150u);
  EXPECT_EQ(refusals(builds["looks"], read_looks_to_send, validate_look), std::vector<std::string>{});
  // The whole list reads too, as one command argument.
  const auto all = read_looks_to_send(builds["looks"]);
  ASSERT_TRUE(all) << all.error().message;
  EXPECT_EQ(all->size(), builds["looks"].size());
}

TEST(WebBuildsAgreement, every_autoloop_the_pages_build_reads_and_passes_the_checks) {
  const json builds = web_builds();
  ASSERT_TRUE(builds.contains("autoloops"));
  ASSERT_GE(builds["autoloops"].size(), 150u);
  EXPECT_EQ(refusals(builds["autoloops"], read_autoloops_to_send, validate_autoloop), std::vector<std::string>{});
  const auto all = read_autoloops_to_send(builds["autoloops"]);
  ASSERT_TRUE(all) << all.error().message;
  EXPECT_EQ(all->size(), builds["autoloops"].size());
}

TEST(WebBuildsAgreement, the_builds_carry_what_the_checks_look_at) {
  // A file emptied by accident would pass every check above: make sure its builds reach the
  // aims, Positions, movements, attributes and tracks the checks examine.
  const json builds = web_builds();
  const auto looks = read_looks_to_send(builds["looks"]);
  const auto loops = read_autoloops_to_send(builds["autoloops"]);
  ASSERT_TRUE(looks && loops);
  bool aim = false, position = false, movement = false, attribute = false, fingerprint = true;
  for (const LookToSend& look : *looks) {
    aim |= look.aim.has_value();
    position |= !look.positions.empty();
    movement |= !look.movements.empty();
    attribute |= !look.attributes.empty();
    fingerprint &= look.fingerprint.has_value();
  }
  bool tracks = false, aims = false, main = false;
  for (const AutoloopToSend& loop : *loops) {
    tracks |= !loop.tracks.empty();
    aims |= !loop.aims.empty();
    main |= !loop.main.intensity.empty();
    fingerprint &= loop.fingerprint.has_value();
  }
  EXPECT_TRUE(aim && position && movement && attribute);
  EXPECT_TRUE(tracks && aims && main);
  EXPECT_TRUE(fingerprint);
}

}  // namespace
}  // namespace lumvik
