#pragma once
// A one-way binary channel that a page opened (the DMX channel of subscribe_dmx).

#include <cstdint>
#include <span>

namespace lumvik {

class ByteChannel {
 public:
  virtual ~ByteChannel() = default;
  // Sends one message; false once the page behind it is gone (the caller drops the channel).
  // The bytes are the caller's and valid only during the call: a channel copies what it keeps.
  virtual bool send(std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace lumvik
