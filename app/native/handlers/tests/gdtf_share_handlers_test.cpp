/*
 * Drives the GDTF Share commands and the manual reader through the app's dispatcher, with a local
 * HTTPS server answering in place of the real one. The first test gives the app that server's
 * address and CA file, then follows one fixture list from an empty status through the fetch to the
 * saved file, and ends with a refused download. The second test sets no address, so the same
 * commands must reject with a code the page can read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/tests/temp_folder.h"
#include "core/testing/https_test_server.h"
#include "support/test_app.h"

namespace lumvik {
namespace {

using nlohmann::json;
using testing::TestApp;

// Both statics are made on the first call and reused, so the server and the app's ca_file come
// from one set of certificates. The folder stands first because the certificates are made inside
// it.
const testing::TestCertificates& certificates() {
  static testing::TempFolder folder;
  static const auto made = testing::make_test_certificates(folder / "tls");
  return made;
}

// Key order kept: the page reads the fixtures with their keys in a fixed order.
nlohmann::ordered_json answer_json(const testing::Answer& answer) { return nlohmann::ordered_json::parse(answer.json); }

TEST(GdtfShareCommands, list_status_and_download_answer_the_page_in_its_shapes) {
  TestApp app;
  testing::HttpsTestServer proxy(certificates());
  proxy.route("GET", "/v1/list", [](const testing::HttpRequest&) {
    return testing::HttpResponse{200, {{"ETag", "\"e1\""}}, R"({"format":1,"fixtures":[{"rid":7,"uuid":"U","manufacturer":"M",)"
                                 R"("fixture":"F","revision":"r","uploader":"Manuf.","creator":"c","lastModified":1,)"
                                 R"("filesize":2,"modes":[["Std",4]],"name":"N"}]})"};
  });
  proxy.route("GET", "/v1/files/7", [](const testing::HttpRequest&) {
    return testing::HttpResponse{404, {}, R"({"error":"notFound"})"};
  });
  app.gdtf_share.base_url = proxy.base_url();
  app.gdtf_share.ca_file = certificates().ca_file.string();

  EXPECT_EQ(app.call("gdtf_share_status").json, R"({"listFetchedAt":null})");
  // The status above has just answered null, so even refresh false must fetch here: there is no
  // earlier list to answer from.
  auto list = app.call("gdtf_share_list", {{"refresh", false}});
  ASSERT_TRUE(list.resolved) << list.json;
  const auto listed = answer_json(list);
  EXPECT_EQ(listed["fixtures"].dump(),
            R"([{"rid":7,"uuid":"U","manufacturer":"M","fixture":"F","revision":"r","uploader":"Manuf.","creator":"c",)"
            R"("lastModified":1,"filesize":2,"modes":[["Std",4]],"name":"N"}])");
  EXPECT_TRUE(std::filesystem::exists(app.gdtf_share.dir / "list.json"));
  // The status must report the same fetch time that the list answer carried.
  EXPECT_EQ(answer_json(app.call("gdtf_share_status"))["listFetchedAt"], listed["fetchedAt"]);

  // The server's 404 for fixture 7 must reach the page as a code and a readable sentence, not as
  // the server's own body.
  auto gone = app.call("gdtf_share_download", {{"rid", 7}});
  ASSERT_FALSE(gone.resolved);
  EXPECT_EQ(gone.json, R"({"code":"notFound","message":"This fixture isn't in GDTF Share anymore."})");
}

TEST(GdtfShareCommands, are_unavailable_without_an_address_and_read_manual_offline) {
  TestApp app;
  auto list = app.call("gdtf_share_list", {{"refresh", true}});
  ASSERT_FALSE(list.resolved);
  EXPECT_EQ(answer_json(list)["code"], "unavailable");
  auto download = app.call("gdtf_share_download", {{"rid", 1}});
  EXPECT_EQ(answer_json(download)["code"], "unavailable");

  auto manual = app.call("read_manual", {{"request", {{"text", "1 Dimmer"}}}});
  ASSERT_FALSE(manual.resolved);
  const auto error = answer_json(manual);
  EXPECT_EQ(error["code"], "offline");
  EXPECT_FALSE(error.contains("resets"));
}

}  // namespace
}  // namespace lumvik
