/*
 * Checks when the list comes from list.json, when from the proxy, and what is on disk afterwards.
 * Each test has its own folder and server, puts a cache or an answer in place, calls
 * gdtf_share_list and compares the result, the file and the recorded requests. A fixed clock is
 * passed in where the fetch time matters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/files/tests/temp_folder.h"
#include "core/gdtf_share/share_list.h"
#include "core/gdtf_share/tests/share_server.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using testing::HttpResponse;
using testing::read_text;
using testing::ShareServer;
using testing::TempFolder;
using testing::write_text;

// "name" is null and "longName" is set, so reading and writing this fixture drops the first and
// keeps the second.
const char* kFixtureA =
    R"({"rid":11,"uuid":"A-1","manufacturer":"Acme","fixture":"Spot 1","revision":"v2","uploader":"Manuf.",)"
    R"("creator":"Acme GmbH","lastModified":1700000000,"filesize":2048,"modes":[["Basic",8],["Extended",16]],)"
    R"("name":null,"longName":"Acme Spot One"})";
// Already in the form the writer gives, with both optional names missing, so its text can be
// expected back unchanged. It also covers an empty revision, no modes and a negative time.
const char* kFixtureB =
    R"({"rid":12,"uuid":"B-2","manufacturer":"Beam Co","fixture":"Wash","revision":"","uploader":"someone",)"
    R"("creator":"someone","lastModified":-5,"filesize":10,"modes":[]})";
// Everything but uuid is in order, so the missing uuid is the only reason to skip it.
const char* kNoUuid =
    R"({"rid":13,"manufacturer":"X","fixture":"Y","revision":"","uploader":"u","creator":"c","lastModified":1,)"
    R"("filesize":1,"modes":[]})";

// The proxy's answer has format 1, while the cache file has format 2; the two are checked apart.
std::string list_body(const std::string& fixtures) { return R"({"format":1,"fixtures":[)" + fixtures + "]}"; }

struct ShareFolder {
  TempFolder root;
  ShareServer proxy;
  // Built from root, so it has to be declared after it: members are initialised in the order of
  // their declaration.
  fs::path dir = root / "gdtf-share";

  ShareService service() const { return ShareService{dir, proxy.server.base_url(), proxy.https}; }
  fs::path list_path() const { return dir / "list.json"; }
  void serve_list(HttpResponse response) { proxy.answer("/v1/list", std::move(response)); }
};

TEST(ShareList, a_kept_list_is_answered_from_the_cache_without_any_request) {
  ShareFolder share;
  // The server offers another fixture than the cache holds, so a list fetched by mistake would
  // show in the uuid as well as in the connection count.
  share.serve_list(HttpResponse{200, {}, list_body(kFixtureA)});
  write_text(share.list_path(), std::string(R"({"format":2,"fetchedAt":5,"fixtures":[)") + kFixtureB + "]}");
  auto list = gdtf_share_list(share.service(), false);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->fetched_at, 5);
  ASSERT_EQ(list->fixtures.size(), 1u);
  EXPECT_EQ(list->fixtures[0].uuid, "B-2");
  EXPECT_EQ(share.proxy.server.connections(), 0u);
}

TEST(ShareList, a_fetched_list_is_written_compact_and_keeps_the_answers_order_and_shape) {
  ShareFolder share;
  share.serve_list(HttpResponse{200, {{"ETag", "\"v7\""}}, list_body(std::string(kFixtureA) + "," + kNoUuid + "," + kFixtureB)});
  // There is no cache yet, so the list is fetched even without a refresh. The clock is fixed at
  // 1234 to let the written file be compared as a whole.
  auto list = gdtf_share_list(share.service(), false, [] { return std::int64_t{1234}; });
  ASSERT_TRUE(list) << list.error().message;
  ASSERT_EQ(list->fixtures.size(), 2u);  // the one without uuid is skipped
  EXPECT_EQ(list->fixtures[0].uuid, "A-1");
  EXPECT_EQ(list->fixtures[1].uuid, "B-2");
  EXPECT_EQ(read_text(share.list_path()),
            std::string(R"({"format":2,"fetchedAt":1234,"etag":"\"v7\"","fixtures":[)") +
                R"({"rid":11,"uuid":"A-1","manufacturer":"Acme","fixture":"Spot 1","revision":"v2","uploader":"Manuf.",)"
                R"("creator":"Acme GmbH","lastModified":1700000000,"filesize":2048,"modes":[["Basic",8],["Extended",16]],)"
                R"("longName":"Acme Spot One"},)" + kFixtureB + "]}");
  EXPECT_EQ(share_list_json(*list).dump(),
            R"({"fetchedAt":1234,"fixtures":[)" + share_fixture_json(list->fixtures[0]).dump() + "," +
                share_fixture_json(list->fixtures[1]).dump() + "]}");
  // Nothing but list.json is left in the folder: the temporary sibling took its place.
  EXPECT_EQ(std::distance(fs::directory_iterator(share.dir), fs::directory_iterator()), 1);
}

TEST(ShareList, a_304_refresh_keeps_fixtures_and_etag_and_moves_fetched_at) {
  ShareFolder share;
  share.serve_list(HttpResponse{304, {}, ""});
  // The keys stand in another order than the writer's, which shows that the reader goes by name.
  // fetchedAt starts at 10, so the 99 below can only come from the confirmation.
  write_text(share.list_path(), std::string(R"({"fixtures":[)") + kFixtureA + R"(],"etag":"\"v7\"","fetchedAt":10,"format":2})");
  auto list = gdtf_share_list(share.service(), true, [] { return std::int64_t{99}; });
  ASSERT_TRUE(list) << list.error().message;
  EXPECT_EQ(list->fetched_at, 99);
  ASSERT_EQ(list->fixtures.size(), 1u);
  EXPECT_EQ(share.proxy.server.requests().at(0).header("If-None-Match"), "\"v7\"");
  auto rewritten = read_list_cache(share.list_path());
  ASSERT_TRUE(rewritten);
  EXPECT_EQ(rewritten->fetched_at, 99);
  EXPECT_EQ(rewritten->etag, "\"v7\"");
  EXPECT_EQ(rewritten->fixtures, list->fixtures);
}

// With no cache there is no tag to send and nothing a 304 could confirm, so it is treated as a
// refused status.
TEST(ShareList, a_304_without_a_cache_fails_and_writes_nothing) {
  ShareFolder share;
  share.serve_list(HttpResponse{304, {}, ""});
  auto list = gdtf_share_list(share.service(), true);
  ASSERT_FALSE(list);
  EXPECT_EQ(list.error().message, "lumvik's GDTF Share server gave an answer lumvik can't use (HTTP 304).");
  EXPECT_FALSE(fs::exists(share.list_path()));
}

TEST(ShareList, refuses_list_answers_of_another_shape_and_keeps_the_old_cache) {
  // A string "1" and a float 1.0 are no format 1, just like a missing one. The format is judged
  // before the fixtures, and an object in place of the array counts as no list.
  const std::vector<std::pair<std::string, std::string>> cases{
      {R"({"format":2,"fixtures":[]})", "a list of another format"},
      {R"({"format":"1","fixtures":[]})", "a list of another format"},
      {R"({"fixtures":[]})", "a list of another format"},
      {R"({"format":1.0,"fixtures":[]})", "a list of another format"},
      {R"({"format":1})", "no list"},
      {R"({"format":1,"fixtures":{}})", "no list"},
      {"<html>maintenance</html>", "not JSON"},
  };
  for (const auto& [body, reason] : cases) {
    // New for each case, so that no case finds the cache or the answer of the one before.
    ShareFolder share;
    const std::string old = std::string(R"({"format":2,"fetchedAt":3,"fixtures":[)") + kFixtureB + "]}";
    write_text(share.list_path(), old);
    share.serve_list(HttpResponse{200, {}, body});
    auto list = gdtf_share_list(share.service(), true);
    ASSERT_FALSE(list) << body;
    EXPECT_EQ(list.error().message, "lumvik's GDTF Share server gave an answer lumvik can't use (" + reason + ").") << body;
    // Compared byte for byte: after a refused answer not even fetchedAt may move.
    EXPECT_EQ(read_text(share.list_path()), old) << body;
  }
}

TEST(ShareList, a_refresh_writes_through_a_fresh_temporary_sibling_never_a_fixed_one) {
  ShareFolder share;
  share.serve_list(HttpResponse{200, {}, list_body(kFixtureA)});
  // What another refresh (or an older version) would leave under a fixed name: it must
  // neither block the write nor end up as the cache.
  fs::create_directories(share.dir / "list.json.tmp");
  // The name is taken by a directory, which can't be opened for writing as a file. A writer that
  // used this fixed name would leave no list.json, and the read below would fail.
  ASSERT_TRUE(gdtf_share_list(share.service(), true));
  auto cache = read_list_cache(share.list_path());
  ASSERT_TRUE(cache);
  EXPECT_EQ(cache->fixtures.size(), 1u);
  EXPECT_TRUE(fs::is_directory(share.dir / "list.json.tmp"));
}

TEST(ShareList, an_answer_without_etag_leaves_none_to_send_next_time) {
  ShareFolder share;
  share.serve_list(HttpResponse{200, {}, list_body(kFixtureA)});
  ASSERT_TRUE(gdtf_share_list(share.service(), true));
  EXPECT_EQ(read_text(share.list_path()).find("etag"), std::string::npos);
  // The second refresh reads the file the first one wrote, so this also covers the way of the
  // missing tag through the disk.
  ASSERT_TRUE(gdtf_share_list(share.service(), true));
  const auto requests = share.proxy.server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].header("If-None-Match"), std::nullopt);
}

// In the file the line break is only the JSON escape \r\n; it becomes a real CR LF on parsing, so
// the tag has to be checked after that step.
TEST(ShareList, an_etag_edited_in_the_cache_file_is_not_sent) {
  ShareFolder share;
  share.serve_list(HttpResponse{304, {}, ""});
  write_text(share.list_path(),
             std::string(R"({"format":2,"fetchedAt":3,"etag":"\"v1\"\r\nX-Injected: yes","fixtures":[)") + kFixtureA + "]}");
  auto cache = read_list_cache(share.list_path());
  ASSERT_TRUE(cache);  // the list itself stays usable
  EXPECT_EQ(cache->etag, std::nullopt);
  // No tag was sent, yet the 304 is accepted: what counts is that there is a cache to confirm.
  auto list = gdtf_share_list(share.service(), true);
  ASSERT_TRUE(list);
  const auto request = share.proxy.server.requests().at(0);
  EXPECT_EQ(request.header("If-None-Match"), std::nullopt);
  EXPECT_EQ(request.header("X-Injected"), std::nullopt);
}

TEST(ShareList, a_damaged_or_old_cache_counts_as_none) {
  ShareFolder share;
  ShareService service = share.service();
  EXPECT_EQ(share_list_fetched_at(service), std::nullopt);  // no file
  // One fixture of the wrong shape voids the whole cache, whereas in the proxy's answer it would
  // just be skipped. A cache that is refused costs only a new fetch.
  const std::vector<std::string> broken{
      R"({"format":1,"fetchedAt":3,"fixtures":[]})",
      R"({"format":2,"fetchedAt":"3","fixtures":[]})",
      R"({"format":2,"fetchedAt":3,"fixtures":[{"rid":1}]})",
      R"({"format":2,"fetchedAt":3})",
      "not json",
  };
  for (const std::string& text : broken) {
    write_text(share.list_path(), text);
    EXPECT_EQ(share_list_fetched_at(service), std::nullopt) << text;
  }
  // Any integer will do as the time; a negative one is passed on as it stands.
  write_text(share.list_path(), R"({"format":2,"fetchedAt":-7,"fixtures":[]})");
  EXPECT_EQ(share_list_fetched_at(service), -7);
}

// A refresh is asked for, so no cache could answer, and the empty address is noticed before a
// client is made.
TEST(ShareList, with_no_proxy_address_the_list_is_unavailable_without_a_connection) {
  ShareFolder share;
  ShareService service = share.service();
  service.base_url.clear();
  auto list = gdtf_share_list(service, true);
  ASSERT_FALSE(list);
  EXPECT_EQ(list.error().code, "unavailable");
  EXPECT_EQ(list.error().message, "GDTF Share can't be reached right now.");
  EXPECT_EQ(share.proxy.server.connections(), 0u);
}

TEST(ShareList, a_refused_status_is_judged_by_its_body) {
  ShareFolder share;
  // The body's word would give notFound if it were asked; the 429 settles the code first.
  share.serve_list(HttpResponse{429, {}, R"({"error":"notFound"})"});
  auto list = gdtf_share_list(share.service(), true);
  ASSERT_FALSE(list);
  EXPECT_EQ(list.error().code, "busy");
}

}  // namespace
}  // namespace lumvik
