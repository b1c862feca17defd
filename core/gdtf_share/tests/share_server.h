#pragma once
// The GDTF Share tests' proxy: a real HTTPS server on 127.0.0.1 with an authority made for
// the test run, and the client settings that trust that authority alone.

#include <memory>

#include "core/files/tests/temp_folder.h"
#include "core/gdtf_share/share_client.h"
#include "core/testing/https_test_server.h"

namespace lumvik::testing {

// One authority for the whole test program: making it costs a few openssl runs.
inline const TestCertificates& share_test_certificates() {
  static TempFolder folder;
  static const TestCertificates made = make_test_certificates(folder / "tls");
  return made;
}

struct ShareServer {
  HttpsTestServer server{share_test_certificates()};
  HttpsSettings https = share_https_settings(share_test_certificates().ca_file.string());

  // Answers `path` with the response, every time.
  void answer(const std::string& path, HttpResponse response) {
    server.route("GET", path, [response](const HttpRequest&) { return response; });
  }
};

}  // namespace lumvik::testing
