#include "core/dmx/dmx_message.h"

#include <algorithm>

namespace lumvik {

std::vector<std::uint8_t> encode_dmx_message(std::span<const DirtyUniverse> universes) {
  std::size_t size = 0;
  for (const auto& universe : universes) size += 4 + std::min(universe.data.size(), kDmxChannels);
  std::vector<std::uint8_t> message;
  message.reserve(size);
  for (const auto& universe : universes) {
    const auto length = static_cast<std::uint16_t>(std::min(universe.data.size(), kDmxChannels));
    message.push_back(static_cast<std::uint8_t>(universe.port_address & 0xFF));
    message.push_back(static_cast<std::uint8_t>(universe.port_address >> 8));
    message.push_back(static_cast<std::uint8_t>(length & 0xFF));
    message.push_back(static_cast<std::uint8_t>(length >> 8));
    message.insert(message.end(), universe.data.begin(), universe.data.begin() + length);
  }
  return message;
}

std::vector<DirtyUniverse> decode_dmx_message(std::span<const std::uint8_t> message) {
  std::vector<DirtyUniverse> records;
  std::size_t at = 0;
  while (message.size() - at >= 4) {
    const auto port_address = static_cast<std::uint16_t>(message[at] | (message[at + 1] << 8));
    const std::size_t length = message[at + 2] | (message[at + 3] << 8);
    at += 4;
    if (length > kDmxChannels || length > message.size() - at) break;
    records.push_back({port_address, std::vector<std::uint8_t>(message.begin() + at, message.begin() + at + length)});
    at += length;
  }
  return records;
}

}  // namespace lumvik
