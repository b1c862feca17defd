/*
 * Drives check_update and download_update_archive against a loopback server, from a good update to
 * archives that must be refused. Each test owns an UpdateService, sets what it serves with offer,
 * and then asks as the program would. In the refusal test the manifests can all be read, so a
 * failure has to come from the download and its checks.
 */
#include "core/update/updater.h"

#include <gtest/gtest.h>

#include "core/base/sha256.h"
#include "update_service.h"

namespace lumvik {
namespace {

using namespace lumvik::testing;

TEST(Updater, a_newer_manifest_gives_an_update_and_its_checked_archive_with_progress) {
  UpdateService service;
  ASSERT_TRUE(service.key.ok());
  // Once with the length stated and once in chunks, where no total is known in advance.
  for (const bool announced : {true, false}) {
    HttpResponse answer = service.archive_answer();
    if (!announced) answer.in_chunks();
    service.offer(service.manifest("0.36.0", service.archive, service.archive.size()), answer);
    const auto found = check_update(service.settings());
    // The outer result tells whether a manifest was read, the inner optional whether it offers
    // something newer.
    ASSERT_TRUE(found && *found) << (found ? "none" : found.error().message);
    EXPECT_EQ((*found)->version, "0.36.0");
    EXPECT_EQ((*found)->current_version, "0.35.0");

    std::vector<std::pair<std::uint64_t, std::optional<std::uint64_t>>> progress;
    const auto bytes = download_update_archive(service.settings(), **found, [&](auto received, auto total) {
      progress.emplace_back(received, total);
    });
    ASSERT_TRUE(bytes) << bytes.error().message;
    EXPECT_EQ(*bytes, service.archive);
    ASSERT_FALSE(progress.empty());
    // The counts are running totals, so the last one is the whole archive.
    EXPECT_EQ(progress.back().first, service.archive.size());
    for (const auto& [received, total] : progress) {
      EXPECT_EQ(total, announced ? std::optional<std::uint64_t>(service.archive.size()) : std::nullopt);
    }
  }
}

TEST(Updater, the_same_or_an_older_version_is_no_update_and_a_bad_manifest_fails) {
  UpdateService service;
  service.offer(service.manifest("0.35.0", service.archive, service.archive.size()), service.archive_answer());
  const auto same = check_update(service.settings());
  ASSERT_TRUE(same);
  // An equal version is a success with an empty optional, not an error.
  EXPECT_FALSE(*same);

  // The only endpoint now gives no readable manifest, so check_update runs out of endpoints and
  // returns its general text.
  service.offer("{not json", service.archive_answer());
  const auto damaged = check_update(service.settings());
  ASSERT_FALSE(damaged);
  EXPECT_EQ(damaged.error().message, kManifestFailedText);
}

TEST(Updater, refuses_every_archive_that_fails_a_check) {
  UpdateService service;
  ASSERT_TRUE(service.key.ok());
  const auto& good = service.archive;
  const std::string good_text(good.begin(), good.end());
  auto other = good;
  other[other.size() / 2] ^= 1;  // the same length, another content
  // This archive and the next hold the program and are signed with the service's own key, so size,
  // hash and signature pass and only the entry checks can refuse them.
  const auto escaping = make_zip({{"lumvik", "x", S_IFREG | 0755}, {"../evil", "x"}});
  const auto linked_out = make_zip({{"lumvik", "x", S_IFREG | 0755}, {"lib", "/etc/passwd", S_IFLNK | 0777}});
  MinisignKey stranger;
  struct Case {
    const char* name;
    std::string manifest;
    HttpResponse answer;
    const char* error;
  };
  // The stranger's signature does fit these bytes, but it was made with another key than the one
  // in the settings.
  std::string foreign = service.manifest("0.36.0", good, good.size());
  {
    auto parsed = nlohmann::json::parse(foreign);
    parsed["platforms"][update_target()]["signature"] = stranger.sign(good);
    foreign = parsed.dump();
  }
  // The hash of the altered bytes goes with the unaltered archive, the reverse of the case with
  // one byte changed.
  std::string wrong_hash = service.manifest("0.36.0", good, good.size());
  {
    auto parsed = nlohmann::json::parse(wrong_hash);
    parsed["platforms"][update_target()]["sha256"] = sha256_hex(other);
    wrong_hash = parsed.dump();
  }
  // A size one too small becomes the request's limit, so the body is stopped as too big; a size
  // one too large lets it through and fails the exact comparison afterwards. The cut answer states
  // the full length but ends after 100 bytes, which counts as a failed connection, not as a wrong
  // size.
  const Case cases[] = {
      {"longer than announced", service.manifest("0.36.0", good, good.size() - 1), service.archive_answer(), "larger"},
      {"shorter than announced", service.manifest("0.36.0", good, good.size() + 1), service.archive_answer(),
       "announced size"},
      {"cut short", service.manifest("0.36.0", good, good.size()),
       HttpResponse(200, {}, good_text.substr(0, 100)).stating_length(good.size()), "could not be reached"},
      {"one byte changed", service.manifest("0.36.0", good, good.size()),
       HttpResponse(200, {}, std::string(other.begin(), other.end())), "SHA-256"},
      {"wrong SHA-256", wrong_hash, service.archive_answer(), "SHA-256"},
      {"a stranger's signature", foreign, service.archive_answer(), "The signature verification failed"},
      {"an entry with ..", service.manifest("0.36.0", escaping, escaping.size()),
       HttpResponse(200, {}, std::string(escaping.begin(), escaping.end())), ""},
      {"a link out of the tree", service.manifest("0.36.0", linked_out, linked_out.size()),
       HttpResponse(200, {}, std::string(linked_out.begin(), linked_out.end())), ""},
      {"status 404", service.manifest("0.36.0", good, good.size()), HttpResponse(404),
       "Download request failed with status: 404"},
      {"a redirect", service.manifest("0.36.0", good, good.size()),
       HttpResponse(302, {{"Location", "https://127.0.0.1:1/x"}}), "redirected"},
  };
  for (const auto& test : cases) {
    service.offer(test.manifest, test.answer);
    const auto found = check_update(service.settings());
    ASSERT_TRUE(found && *found) << test.name;
    const auto bytes = download_update_archive(service.settings(), **found, {});
    ASSERT_FALSE(bytes) << test.name;
    EXPECT_NE(bytes.error().message.find(test.error), std::string::npos) << test.name << ": " << bytes.error().message;
  }

  // An address other than https is refused before anything is asked.
  UpdateHandle plain = **check_update(service.settings());
  // Set by hand, because read_update_manifest would refuse this address. The port is the live
  // server's, so a request sent there would show up in the count.
  plain.archive.url = "http://127.0.0.1:" + std::to_string(service.server.port()) + "/lumvik.zip";
  // Counted after check_update, which makes a request of its own.
  const auto requests_before = service.server.requests().size();
  EXPECT_FALSE(download_update_archive(service.settings(), plain, {}));
  EXPECT_EQ(service.server.requests().size(), requests_before);
}

}  // namespace
}  // namespace lumvik
