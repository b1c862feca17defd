#pragma once
// Where each field of the Art-Net packets the node reads and writes sits, named as the
// protocol names them (Art-Net 4), and the values the node writes into them. The parser,
// the poll reply's writer and the tests all place bytes through these names.
//
// Every field is little-endian except those the protocol sends high byte first: ArtDmx's
// Length (LengthHi, Length), ArtPollReply's VersInfo, NumPorts and RefreshRate (each
// ...Hi, ...Lo), which are read and written as big-endian pairs at their Hi offset.

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumvik {

// A field of several bytes: its offset and its size.
struct ArtField {
  std::size_t at;
  std::size_t size;
};

// The header every Art-Net packet starts with.
namespace art_net {
inline constexpr std::array<std::uint8_t, 8> kId = {'A', 'r', 't', '-', 'N', 'e', 't', 0};
inline constexpr ArtField kIdField{0, 8};
inline constexpr std::size_t kOpCode = 8;  // little-endian
inline constexpr std::size_t kHeaderSize = 10;
inline constexpr std::uint16_t kProtocolVersion = 14;

inline constexpr std::uint16_t kOpPoll = 0x2000;
inline constexpr std::uint16_t kOpPollReply = 0x2100;
inline constexpr std::uint16_t kOpDmx = 0x5000;

// The receive buffer; a longer datagram is cut to it.
inline constexpr std::size_t kMaxDatagram = 1024;
}  // namespace art_net

namespace art_poll {
inline constexpr std::size_t kProtVerHi = 10;
inline constexpr std::size_t kFlags = 12;
inline constexpr std::size_t kDiagPriority = 13;
inline constexpr std::size_t kSize = 14;
}  // namespace art_poll

namespace art_dmx {
inline constexpr std::size_t kProtVerHi = 10;
inline constexpr std::size_t kSequence = 12;
inline constexpr std::size_t kPhysical = 13;
inline constexpr std::size_t kSubUni = 14;  // the Port-Address' low byte: Sub-Net and Universe
inline constexpr std::size_t kNet = 15;     // its high seven bits
inline constexpr std::size_t kLengthHi = 16;
inline constexpr std::size_t kData = 18;
inline constexpr std::size_t kHeaderSize = kData;
inline constexpr std::size_t kMaxLength = 512;
}  // namespace art_dmx

namespace art_poll_reply {
inline constexpr std::size_t kIpAddress = 10;  // 4 bytes
inline constexpr std::size_t kPort = 14;       // little-endian
inline constexpr std::size_t kVersInfoHi = 16;
inline constexpr std::size_t kNetSwitch = 18;
inline constexpr std::size_t kSubSwitch = 19;
inline constexpr std::size_t kOemHi = 20;
inline constexpr std::size_t kUbeaVersion = 22;
inline constexpr std::size_t kStatus1 = 23;
inline constexpr std::size_t kEstaMan = 24;  // little-endian
inline constexpr ArtField kShortName{26, 18};
inline constexpr ArtField kLongName{44, 64};
inline constexpr ArtField kNodeReport{108, 64};
inline constexpr std::size_t kNumPortsHi = 172;
inline constexpr ArtField kPortTypes{174, 4};
inline constexpr ArtField kGoodInput{178, 4};
inline constexpr ArtField kGoodOutputA{182, 4};
inline constexpr ArtField kSwIn{186, 4};
inline constexpr ArtField kSwOut{190, 4};
inline constexpr std::size_t kStyle = 200;
inline constexpr ArtField kMac{201, 6};
inline constexpr std::size_t kBindIp = 207;  // 4 bytes
inline constexpr std::size_t kBindIndex = 211;
inline constexpr std::size_t kStatus2 = 212;
inline constexpr std::size_t kRefreshRateHi = 226;
inline constexpr std::size_t kSize = 239;
// A reply from another node is read when it reaches BindIp (older nodes stop there).
inline constexpr std::size_t kMinSizeRead = kBindIp;

// The values the node writes.
inline constexpr std::uint16_t kFirmwareVersion = 1;
inline constexpr std::uint16_t kOemUnknown = 0x00FF;
inline constexpr std::uint8_t kStatus1IndicatorsNormal = 0xC0;
inline constexpr std::uint8_t kStatus1AddressesFromFrontPanel = 0x10;
inline constexpr std::uint8_t kPortTypeOutputsDmx = 0x80;
inline constexpr std::uint8_t kGoodOutputTransmitting = 0x80;
inline constexpr std::uint8_t kStyleNode = 0x00;
inline constexpr std::uint8_t kStyleVisual = 0x06;
inline constexpr std::uint8_t kStatus2FifteenBitPortAddress = 0x08;
inline constexpr std::uint16_t kRefreshRate = 44;  // DMX's highest frame rate
inline constexpr std::size_t kMaxPorts = 4;
}  // namespace art_poll_reply

}  // namespace lumvik
