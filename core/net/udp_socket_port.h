#pragma once
// The Art-Net UDP port, apart from the socket code so that pure code can name it.

#include <cstdint>

namespace lumvik {

inline constexpr std::uint16_t kArtNetUdpPort = 6454;

}  // namespace lumvik
