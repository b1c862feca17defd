/*
 * Accepts TLS connections on the loopback address and answers one request on each with whatever
 * the matching route returns. The acceptor thread starts a worker per connection; serve() does the
 * handshake, reads the request, has answer() record it and run its route, then writes the response
 * or stalls. One mutex guards the routes, recorded requests, open descriptors and worker list.
 * Shutdown needs three signals: socket shutdown frees workers blocked on a client, the condition
 * variable ends stalls, and the pipe wakes the acceptor.
 */
#include "core/testing/https_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <charconv>
#include <stdexcept>

#include "core/base/ascii_text.h"

namespace lumvik::testing {
namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

const char* reason_of(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

bool write_all(SSL* ssl, std::string_view bytes) {
  while (!bytes.empty()) {
    // SSL_write takes an int length, so a large body goes out in pieces of at most 1 MiB.
    const int written = SSL_write(ssl, bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20)));
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Reads the request line, the headers and a body of the stated length.
std::optional<HttpRequest> read_request(SSL* ssl) {
  std::string data;
  char buffer[16384];
  std::size_t end = std::string::npos;
  // One read may end in the middle of the head or run on into the body, so the blank line is
  // searched for in everything received so far.
  while ((end = data.find("\r\n\r\n")) == std::string::npos) {
    const int got = SSL_read(ssl, buffer, sizeof buffer);
    // Gives up on a closed or failed connection, and on a head that passes 1 MiB without ending.
    if (got <= 0 || data.size() > (1u << 20)) return std::nullopt;
    data.append(buffer, static_cast<std::size_t>(got));
  }
  HttpRequest request;
  std::string_view head(data.data(), end);
  auto line_end = head.find("\r\n");
  std::string_view first = head.substr(0, line_end);
  auto space1 = first.find(' ');
  auto space2 = first.find(' ', space1 + 1);
  if (space1 == std::string_view::npos || space2 == std::string_view::npos) return std::nullopt;
  request.method = std::string(first.substr(0, space1));
  request.target = std::string(first.substr(space1 + 1, space2 - space1 - 1));
  // Without a '?' find gives npos, and substr then keeps the whole target. "/v1/list?page=2" gives
  // the path "/v1/list".
  request.path = request.target.substr(0, request.target.find('?'));
  std::string_view rest = line_end == std::string_view::npos ? std::string_view{} : head.substr(line_end + 2);
  while (!rest.empty()) {
    auto next = rest.find("\r\n");
    std::string_view line = rest.substr(0, next);
    auto colon = line.find(':');
    if (colon != std::string_view::npos) {
      request.headers.emplace_back(std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))));
    }
    // The blank line was cut off with the head, so the last header has no line end of its own.
    if (next == std::string_view::npos) break;
    rest.remove_prefix(next + 2);
  }
  // Skips the four bytes of the blank line; what follows is the part of the body that came along
  // with the head.
  request.body = data.substr(end + 4);
  std::size_t length = 0;
  // A missing or unreadable length leaves 0, so no further body bytes are awaited.
  if (auto stated = request.header("Content-Length")) std::from_chars(stated->data(), stated->data() + stated->size(), length);
  while (request.body.size() < length) {
    const int got = SSL_read(ssl, buffer, sizeof buffer);
    if (got <= 0) return std::nullopt;
    request.body.append(buffer, static_cast<std::size_t>(got));
  }
  return request;
}

void write_response(SSL* ssl, const HttpResponse& response, const std::function<void()>& stall) {
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reason_of(response.status) + "\r\n";
  // The route's headers go first; the length or chunk header and "Connection: close" are added
  // here, so a route need not give them.
  for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
  // Chunking wins over a stated length when a response asks for both.
  if (response.chunked) {
    head += "Transfer-Encoding: chunked\r\n";
  } else if (response.stated_length) {
    // The stated number is sent as it is, while the body below keeps its real size; that mismatch
    // is what the tests ask for.
    head += "Content-Length: " + std::to_string(*response.stated_length) + "\r\n";
  } else {
    head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  }
  head += "Connection: close\r\n\r\n";
  if (!write_all(ssl, head)) return;
  if (response.stall_after_headers) return stall();
  if (!response.chunked) {
    write_all(ssl, response.body);
    return;
  }
  constexpr std::size_t kChunk = 16384;
  // Each chunk is its size in hexadecimal, a line end, the bytes and a line end. A body of 40000
  // bytes goes out as 4000, 4000 and 1c40; an empty one skips the loop and sends just the closing
  // zero chunk.
  for (std::size_t at = 0; at < response.body.size(); at += kChunk) {
    const std::string_view piece = std::string_view(response.body).substr(at, kChunk);
    char size[32];
    const auto [end, error] = std::to_chars(size, size + sizeof size, piece.size(), 16);
    (void)error;
    if (!write_all(ssl, std::string(size, end) + "\r\n") || !write_all(ssl, piece) || !write_all(ssl, "\r\n")) return;
  }
  write_all(ssl, "0\r\n\r\n");
}

}  // namespace

std::optional<std::string> HttpRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // The first match wins when a header is repeated.
    if (equal_ignoring_ascii_case(key, name)) return value;
  }
  return std::nullopt;
}

HttpsTestServer::HttpsTestServer(const TestCertificates& certificates, std::uint16_t port) {
  // A client that stops reading (as a size limit makes it) must not end the test program.
  std::signal(SIGPIPE, SIG_IGN);
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  if (!context) throw std::runtime_error("SSL_CTX_new failed");
  context_ = context;
  if (SSL_CTX_use_certificate_chain_file(context, certificates.cert_file.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(context, certificates.key_file.c_str(), SSL_FILETYPE_PEM) != 1) {
    SSL_CTX_free(context);
    throw std::runtime_error("the test server's certificate cannot be loaded");
  }
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 64) != 0) {
    ::close(listener_);
    SSL_CTX_free(context);
    throw std::runtime_error("the test server cannot listen");
  }
  // With port 0 the system picks the port at bind, so the real number is read back for base_url().
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  if (::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  acceptor_ = std::thread([this] { accept_loop(); });
}

HttpsTestServer::~HttpsTestServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Shut down, not closed: this wakes a worker blocked in a read or write, while the descriptor
    // stays the worker's to close.
    for (int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
  }
  stopped_.notify_all();
  (void)!::write(wake_[1], "x", 1);
  // The acceptor must end first, because it is what adds to workers_; after this the list can no
  // longer grow.
  acceptor_.join();
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(mutex_);
    // Joined from a local list without the mutex, since each worker takes that mutex to finish
    // serve().
    workers.swap(workers_);
  }
  for (std::thread& worker : workers) worker.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
  SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

void HttpsTestServer::route(std::string method, std::string path, Route answer) {
  std::lock_guard lock(mutex_);
  // Setting the same method and path again replaces the earlier answer.
  routes_[{std::move(method), std::move(path)}] = std::move(answer);
}

std::string HttpsTestServer::base_url() const { return "https://127.0.0.1:" + std::to_string(port_); }

std::vector<HttpRequest> HttpsTestServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void HttpsTestServer::accept_loop() {
  for (;;) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents || stopping_) return;
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Counted before the TLS handshake, so a client that rejects the certificate shows up here but
    // not in requests().
    ++connections_;
    std::lock_guard lock(mutex_);
    // Checked again under the mutex: the destructor may have gone through open_fds_ already, and a
    // connection added now would never be shut down.
    if (stopping_) {
      ::close(fd);
      return;
    }
    open_fds_.push_back(fd);
    workers_.emplace_back([this, fd] { serve(fd); });
  }
}

void HttpsTestServer::stall() {
  std::unique_lock lock(mutex_);
  stopped_.wait(lock, [this] { return stopping_.load(); });
}

HttpResponse HttpsTestServer::answer(const HttpRequest& request) {
  // The route is copied out and called without the mutex, so a slow one does not hold up other
  // connections and may use the server itself.
  Route route;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    auto found = routes_.find({request.method, request.path});
    if (found != routes_.end()) route = found->second;
  }
  if (!route) return HttpResponse{404, {{"Content-Type", "text/plain"}}, "no route"};
  return route(request);
}

void HttpsTestServer::serve(int fd) {
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
  SSL_set_fd(ssl, fd);
  if (SSL_accept(ssl) == 1) {
    if (auto request = read_request(ssl)) {
      const HttpResponse response = answer(*request);
      if (response.stall_before_answer) {
        stall();
      } else {
        write_response(ssl, response, [this] { stall(); });
        SSL_shutdown(ssl);
      }
    }
  }
  SSL_free(ssl);
  ERR_clear_error();
  // The descriptor leaves the list before it is closed, both under the mutex; otherwise the
  // destructor could shut down an unrelated descriptor that had been given the same number.
  std::lock_guard lock(mutex_);
  std::erase(open_fds_, fd);
  ::close(fd);
}

}  // namespace lumvik::testing
