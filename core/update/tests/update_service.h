/*
 * Runs a loopback HTTPS server that hands out an update manifest and an archive, both tied to one
 * fresh minisign key. A test builds a manifest text, passes it to offer with the answer for the
 * archive, and then runs the updater with settings(), whose endpoint and public key belong to this
 * same service. The running version is fixed at 0.35.0, so a manifest with 0.36.0 counts as an
 * update.
 */
#pragma once
// An update service on loopback HTTPS for tests: the manifest at /latest.json and the
// archive at /lumvik.zip, signed with a minisign key made for the test.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/base/sha256.h"
#include "core/https/https_client.h"
#include "core/testing/https_test_server.h"
#include "core/update/updater.h"
#include "update_test_support.h"

namespace lumvik::testing {

struct UpdateService {
  HttpsTestServer server{shared_test_certificates()};
  MinisignKey key;
  std::vector<std::uint8_t> archive = program_archive();

  // The manifest offering `version`, whose archive entry describes `signed_bytes`.
  std::string manifest(const std::string& version, const std::vector<std::uint8_t>& signed_bytes, std::uint64_t size,
                       nlohmann::json extra = nlohmann::json::object()) {
    // The size is passed apart from the bytes, so a test can announce a wrong length while hash
    // and signature still fit.
    const nlohmann::json entry = {{"url", server.base_url() + "/lumvik.zip"},
                                  {"size", size},
                                  {"sha256", sha256_hex(signed_bytes)},
                                  {"signature", key.sign(signed_bytes)}};
    nlohmann::json text = {{"version", version}, {"notes", "n"}, {"platforms", {{update_target(), entry}}}};
    // Top-level keys in extra replace those set above, so a platforms key there drops the whole
    // entry made here.
    text.update(extra);
    return text.dump();
  }
  std::string manifest(const std::string& version, nlohmann::json extra = nlohmann::json::object()) {
    return manifest(version, archive, archive.size(), std::move(extra));
  }
  void offer(const std::string& manifest_text, HttpResponse archive_response) {
    // Captured by value, since the handlers answer after offer has returned.
    server.route("GET", "/latest.json", [manifest_text](const HttpRequest&) { return HttpResponse(200, {}, manifest_text); });
    server.route("GET", "/lumvik.zip", [archive_response](const HttpRequest&) { return archive_response; });
  }
  void offer(const std::string& manifest_text) { offer(manifest_text, archive_answer()); }
  HttpResponse archive_answer() const { return HttpResponse(200, {}, std::string(archive.begin(), archive.end())); }
  UpdaterSettings settings() {
    auto made = make_updater_settings({server.base_url() + "/latest.json"}, key.public_key(), "0.35.0",
                                      program_https_settings(shared_test_certificates().ca_file.string()));
    EXPECT_TRUE(made) << made.error().message;
    return *made;
  }
};

}  // namespace lumvik::testing
