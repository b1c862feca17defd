#pragma once
// A small HTTPS server on 127.0.0.1 for tests: OpenSSL with a certificate made by the test,
// routes given by the test, every request recorded. One thread per connection; each answer
// closes its connection. It can also misbehave on purpose: announce a length it does not
// send, send its body in chunks, or stall. Any folder's tests may link it (lumvik_testing):
//
//   TempFolder folder;
//   const auto certificates = make_test_certificates(folder / "tls");
//   HttpsTestServer server(certificates);
//   server.route("GET", "/v1/list", [](const HttpRequest&) { return HttpResponse(200, {}, "{}"); });
//   // ... a client that trusts certificates.ca_file asks server.base_url() + "/v1/list"
//   EXPECT_EQ(server.requests().at(0).header("User-Agent"), "lumvik/0.35.0");

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/testing/test_certificates.h"

namespace lumvik::testing {

struct HttpRequest {
  std::string method;
  std::string target;  // as sent, query included
  std::string path;    // the target without its query
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  std::optional<std::string> header(std::string_view name) const;  // any case
};

struct HttpResponse {
  HttpResponse(int status_code = 200, std::vector<std::pair<std::string, std::string>> header_list = {},
               std::string body_bytes = {})
      : status(status_code), headers(std::move(header_list)), body(std::move(body_bytes)) {}

  // The body in chunks of 16 KiB, no length stated.
  HttpResponse& in_chunks() { return chunked = true, *this; }
  // A Content-Length other than the body's.
  HttpResponse& stating_length(std::uint64_t bytes) { return stated_length = bytes, *this; }
  // Reads the request, then answers nothing.
  HttpResponse& stalling() { return stall_before_answer = true, *this; }
  // Sends the status and headers, then nothing.
  HttpResponse& stalling_after_headers() { return stall_after_headers = true, *this; }

  int status;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool chunked = false;
  std::optional<std::uint64_t> stated_length;
  bool stall_before_answer = false;
  bool stall_after_headers = false;
};

using Route = std::function<HttpResponse(const HttpRequest&)>;

class HttpsTestServer {
 public:
  // Listens on 127.0.0.1 at `port` (0: any free port).
  explicit HttpsTestServer(const TestCertificates& certificates, std::uint16_t port = 0);
  ~HttpsTestServer();  // ends stalls, closes every connection, joins
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  // Answers requests of `method` to exactly `path`; anything unrouted gets 404.
  void route(std::string method, std::string path, Route answer);

  std::uint16_t port() const { return port_; }
  std::string base_url() const;  // "https://127.0.0.1:<port>"
  std::vector<HttpRequest> requests() const;
  std::size_t connections() const { return connections_.load(); }

 private:
  void accept_loop();
  void serve(int fd);
  HttpResponse answer(const HttpRequest& request);
  void stall();

  void* context_ = nullptr;  // SSL_CTX
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::atomic<std::size_t> connections_{0};
  std::atomic<bool> stopping_{false};

  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  std::map<std::pair<std::string, std::string>, Route> routes_;
  std::vector<HttpRequest> requests_;
  std::vector<int> open_fds_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace lumvik::testing
