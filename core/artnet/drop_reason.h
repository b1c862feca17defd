#pragma once
// Why the node let a datagram go: each reason is counted and shown in the node's status,
// so that "why don't I see my universe" has an answer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumvik {

enum class DropReason : std::uint8_t {
  short_header,          // it ends inside the fixed header of its packet
  wrong_id,              // it does not start with "Art-Net" and a zero byte
  unknown_opcode,        // an operation the node does not read
  length_out_of_range,   // an ArtDmx Length of 0 or above 512
  length_past_datagram,  // an ArtDmx Length longer than the values that came
  too_many_universes,    // a new Port-Address while the node already keeps its most
};

inline constexpr std::size_t kDropReasonCount = 6;

// The reasons' keys in the status, in the enum's order.
inline constexpr std::array<std::string_view, kDropReasonCount> kDropReasonKeys = {
    "shortHeader", "wrongId", "unknownOpcode", "lengthOutOfRange", "lengthPastDatagram", "tooManyUniverses"};

constexpr std::string_view drop_reason_key(DropReason reason) {
  return kDropReasonKeys[static_cast<std::size_t>(reason)];
}

}  // namespace lumvik
