#pragma once
// A crash-report service on 127.0.0.1 for tests: the loopback HTTPS server answering the
// envelope endpoint of project 42, and what arrived there read back as events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/https/https_client.h"
#include "core/testing/https_test_server.h"

namespace lumvik::testing {

inline constexpr const char* kReportKey = "0123456789abcdef0123456789abcdef";
inline constexpr const char* kEnvelopePath = "/sentry/api/42/envelope/";

struct ReportService {
  HttpsTestServer server{shared_test_certificates()};
  HttpsSettings https = program_https_settings(shared_test_certificates().ca_file.string());

  explicit ReportService(int status = 200) { answer(HttpResponse(status, {}, R"({"id":"x"})")); }
  void answer(HttpResponse response) {
    server.route("POST", kEnvelopePath, [response](const HttpRequest&) { return response; });
  }
  std::string dsn() const { return "https://" + std::string(kReportKey) + "@" + server.base_url().substr(8) + "/sentry/42"; }

  // The envelopes that reached the endpoint: {header, item header, event}.
  struct Envelope {
    nlohmann::json header;
    nlohmann::json item;
    nlohmann::json event;
  };
  std::vector<Envelope> envelopes() const {
    std::vector<Envelope> found;
    for (const auto& request : server.requests()) {
      if (request.path != kEnvelopePath) continue;
      const std::string& body = request.body;
      const auto first = body.find('\n');
      const auto second = body.find('\n', first + 1);
      found.push_back({nlohmann::json::parse(body.substr(0, first)),
                       nlohmann::json::parse(body.substr(first + 1, second - first - 1)),
                       nlohmann::json::parse(body.substr(second + 1))});
    }
    return found;
  }
};

}  // namespace lumvik::testing
