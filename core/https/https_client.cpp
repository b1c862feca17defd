/*
 * Carries out one HTTPS exchange with libcurl and builds and resolves the addresses for it. The
 * transfer runs inside one blocking call, during which the header and body callbacks fill a shared
 * Exchange record and may stop the transfer by noting a reason there. When the call returns, that
 * reason takes precedence over libcurl's own error code. A ticket from the exchange gate is held
 * throughout, and the progress callback ends the transfer once the gate closes.
 */
#include "core/https/https_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <mutex>

#include "core/base/ascii_text.h"
#include "core/base/version.h"
#include "core/https/exchange_gate.h"

namespace lumvik {
namespace {

void init_curl_once() {
  static std::once_flag once;
  // Threads that arrive during the first call wait for it to finish, so no handle is made before
  // libcurl is set up.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

// What the callbacks learn while the answer arrives.
struct Exchange {
  std::uint64_t limit = 0;
  const HttpsRequest* request = nullptr;
  std::optional<std::uint64_t> announced;  // the final answer's Content-Length
  HttpsAnswer answer;
  std::optional<HttpsFailure> refused;  // set by a callback that stopped the transfer
};

// Called once per header line. A blank line ends a block of headers: only then is the
// answer's status final (a 1xx block is followed by another), and only then is it judged.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  const std::size_t length = size * count;
  std::string_view line(data, length);
  if (line.starts_with("HTTP/")) {
    // A new status line starts a new block, so headers of an earlier interim answer are dropped
    // and cannot be taken for the final ones.
    exchange.answer.headers.clear();
    exchange.answer.status = 0;
    auto space = line.find(' ');
    if (space != std::string_view::npos) {
      unsigned status = 0;
      // The three characters after the first space are the code: "HTTP/1.1 200 OK" and "HTTP/2
      // 200" both give 200. If they hold no number, the status stays 0 and the block counts as
      // interim.
      auto digits = line.substr(space + 1, 3);
      std::from_chars(digits.data(), digits.data() + digits.size(), status);
      exchange.answer.status = static_cast<std::uint16_t>(status);
    }
    return length;
  }
  if (trim(line).empty()) {
    const auto status = exchange.answer.status;
    if (status < 200) return length;  // an interim answer: the real one follows
    if (status >= 300 && status < 400 && status != 304) {
      exchange.refused = HttpsFailure::Redirect;
      // Returning a count other than the line's length makes libcurl abort the transfer; the
      // reason noted above tells this apart from a network error.
      return 0;
    }
    if (auto stated = exchange.answer.header("Content-Length")) {
      std::uint64_t bytes = 0;
      auto [end, error] = std::from_chars(stated->data(), stated->data() + stated->size(), bytes);
      // A number too large for 64 bits is above every possible limit, so it is refused as well.
      // Text such as "12x" is neither refused nor announced, and the count in on_body then bounds
      // the answer.
      if (error == std::errc::result_out_of_range ||
          (error == std::errc() && end == stated->data() + stated->size() && bytes > exchange.limit)) {
        exchange.refused = HttpsFailure::TooBig;
        return 0;
      }
      if (error == std::errc() && end == stated->data() + stated->size()) exchange.announced = bytes;
    }
    return length;
  }
  // The first colon divides the line, so a value may contain colons itself.
  auto colon = line.find(':');
  if (colon != std::string_view::npos) {
    exchange.answer.headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                         std::string(trim(line.substr(colon + 1))));
  }
  return length;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  const std::size_t length = size * count;
  // A body of exactly the limit passes: with a limit of 10 and 8 bytes held, a piece of 2 is kept
  // and a piece of 3 is refused whole.
  if (exchange.answer.body.size() + length > exchange.limit) {
    exchange.refused = HttpsFailure::TooBig;
    return 0;  // stops the transfer
  }
  exchange.answer.body.append(data, length);
  if (exchange.request->on_body) exchange.request->on_body(exchange.answer.body.size(), exchange.announced);
  return length;
}

// Called by libcurl about once a second even while nothing arrives: a closing gate stops
// the transfer there.
int on_progress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return https_exchanges_closing() ? 1 : 0; }

}  // namespace

HttpsSettings program_https_settings(std::string ca_file) {
  HttpsSettings settings;
  settings.user_agent = "lumvik/" + std::string(kAppVersion);
  settings.connect_timeout = std::chrono::seconds(10);
  settings.read_timeout = std::chrono::seconds(30);
  settings.ca_file = std::move(ca_file);
  return settings;
}

std::optional<std::string_view> HttpsAnswer::header(std::string_view name) const {
  // The returned view points into this answer's headers, so it is valid only while the answer
  // lives and its headers stay unchanged.
  for (const auto& [key, value] : headers) {
    if (equal_ignoring_ascii_case(key, name)) return std::string_view(value);
  }
  return std::nullopt;
}

std::expected<HttpsAnswer, HttpsFailure> https_exchange(const HttpsSettings& settings, const HttpsRequest& request) {
  // Declared first and so destroyed last: the gate counts this exchange until the curl handle has
  // been cleaned up.
  const ExchangeTicket ticket = enter_https_exchange();
  if (!ticket) return std::unexpected(HttpsFailure::Unreachable);  // the program is ending
  init_curl_once();
  std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
  if (!handle) return std::unexpected(HttpsFailure::Unreachable);
  CURL* curl = handle.get();

  Exchange exchange;
  exchange.limit = request.limit;
  exchange.request = &request;

  curl_slist* raw_headers = nullptr;
  // No "Expect: 100-continue" round trip before a large body.
  for (const std::string& header : request.headers) raw_headers = curl_slist_append(raw_headers, header.c_str());
  raw_headers = curl_slist_append(raw_headers, "Expect:");
  // libcurl keeps a pointer to this list and does not copy it, so it has to live until the
  // transfer is over.
  std::unique_ptr<curl_slist, ListDeleter> headers(raw_headers);

  // A low-speed time of 0 would switch the check off in libcurl, so a read time-out of 0 becomes 1
  // second.
  const long read_seconds = std::max<long>(1, static_cast<long>(settings.read_timeout.count()));
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  // A redirect therefore arrives as an ordinary answer, which on_header refuses.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, settings.ca_file.c_str());
  // Keeps libcurl from using signals for its time-outs, which would not work with transfers on
  // several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Loopback addresses are reached directly even when the environment names a proxy.
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  curl_easy_setopt(curl, CURLOPT_USERAGENT, settings.user_agent.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connect_timeout.count()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  // The read time-out: fewer than one byte a second for that long ends the exchange.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, read_seconds);
  // libcurl calls the progress function only when this is off; without it a closing gate would not
  // stop a silent transfer.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
  if (request.method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // The body is not copied, so the request must outlive the transfer. The size is given
    // separately, which lets the body contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }

  const CURLcode code = curl_easy_perform(curl);
  // Checked before the code, since a stop by a callback also makes libcurl report an error.
  if (exchange.refused) return std::unexpected(*exchange.refused);
  if (code != CURLE_OK) return std::unexpected(HttpsFailure::Unreachable);
  // Statuses such as 404 or 500 count as answers; judging them is left to the caller.
  return std::move(exchange.answer);
}

std::optional<std::string> normalise_base_url(std::string_view base) {
  while (base.ends_with('/')) base.remove_suffix(1);
  std::string text = std::string(base) + "/";
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!url) return std::nullopt;
  // Any scheme is a valid address here; a request to one other than https fails when sent.
  if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return std::nullopt;
  return text;
}

std::optional<std::string> resolve_below(std::string_view base, std::string_view path) {
  while (path.starts_with('/')) path.remove_prefix(1);
  // A path that is empty or only slashes names the base itself.
  if (path.empty()) return std::string(base);
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!url) return std::nullopt;
  const std::string base_text(base);
  const std::string path_text(path);
  if (curl_url_set(url.get(), CURLUPART_URL, base_text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }
  // Setting a relative address on a handle that already holds one resolves it against that one.
  // The base's final "/" matters here: without it "v1" would replace "api" rather than follow it.
  if (curl_url_set(url.get(), CURLUPART_URL, path_text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }
  char* resolved = nullptr;
  if (curl_url_get(url.get(), CURLUPART_URL, &resolved, 0) != CURLUE_OK || !resolved) return std::nullopt;
  std::string result(resolved);
  curl_free(resolved);
  return result;
}

}  // namespace lumvik
