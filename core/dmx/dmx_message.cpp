/*
 * Converts between changed universes and the channel message, and joins two messages into one by
 * decoding both, replacing by port address and encoding again.
 */
#include "core/dmx/dmx_message.h"

#include <algorithm>

#include "core/base/byte_reader.h"
#include "core/base/byte_writer.h"

namespace lumvik {

std::vector<std::uint8_t> encode_dmx_message(std::span<const DirtyUniverse> universes) {
  std::size_t size = 0;
  // Uses the same 512 cap as the writing loop, so the reserved size is exact: a universe with 3
  // values takes 4 + 3 = 7 bytes.
  for (const auto& universe : universes) size += 4 + std::min(universe.data.size(), kDmxChannels);
  std::vector<std::uint8_t> message;
  message.reserve(size);
  ByteWriter out(message);
  for (const auto& universe : universes) {
    const auto length = std::min(universe.data.size(), kDmxChannels);
    out.u16le(universe.port_address)
        .u16le(static_cast<std::uint16_t>(length))
        .bytes(std::span(universe.data).first(length));
  }
  return message;
}

std::vector<DirtyUniverse> decode_dmx_message(std::span<const std::uint8_t> message) {
  std::vector<DirtyUniverse> records;
  ByteReader in(message);
  for (;;) {
    const auto port_address = in.u16le();
    const auto length = in.u16le();
    // A missing field is the normal end of the message. A zero length is valid and gives a record
    // without values.
    if (!port_address || !length || *length > kDmxChannels) break;
    const auto values = in.bytes(*length);
    if (!values) break;
    records.push_back({*port_address, std::vector<std::uint8_t>(values->begin(), values->end())});
  }
  return records;
}

std::vector<std::uint8_t> merge_dmx_messages(std::span<const std::uint8_t> older, std::span<const std::uint8_t> newer) {
  std::vector<DirtyUniverse> merged = decode_dmx_message(older);
  for (auto& record : decode_dmx_message(newer)) {
    // Records already taken from the newer message are searched too, so a port address repeated
    // there ends with its last values.
    auto same = std::ranges::find(merged, record.port_address, &DirtyUniverse::port_address);
    if (same != merged.end()) {
      same->data = std::move(record.data);
    } else {
      merged.push_back(std::move(record));
    }
  }
  return encode_dmx_message(merged);
}

}  // namespace lumvik
