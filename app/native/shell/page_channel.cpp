#include "app/native/shell/page_channel.h"

namespace lumvik {

PageChannel::PageChannel(std::uint64_t id, std::shared_ptr<PageState> page, PageScriptSender sender)
    : id_(id), page_(std::move(page)), generation_(page_->generation.load()), sender_(std::move(sender)) {}

bool PageChannel::send(std::span<const std::uint8_t> bytes) {
  if (page_->gone.load() || page_->generation.load() != generation_) return false;
  // Reserve a slot first so that concurrent senders never exceed the limit.
  if (page_->in_flight.fetch_add(1) >= kMaxChannelMessagesInFlight) {
    page_->in_flight.fetch_sub(1);
    return true;  // dropped: the page is behind
  }
  sender_("window.__lumvik && window.__lumvik.channel(" + std::to_string(id_) + ", \"" + base64_encode(bytes) +
              "\"); void 0",
          page_);
  return true;
}

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t n = bytes[i] << 16;
    if (rest == 2) n |= bytes[i + 1] << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace lumvik
