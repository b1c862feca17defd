#pragma once
// The SoundSwitch send requests as the pages send them (looks and autoloops), read field
// by field from the command arguments; their checks and writing belong to the send pipeline.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "soundswitch/format/guid.h"
#include "core/base/error.h"

namespace lumvik {

using Colour = std::array<std::uint8_t, 3>;

struct LookLight {
  std::uint32_t cell = 0;
  std::optional<double> intensity;
  std::optional<Colour> color;
  std::optional<double> strobe;
};

struct AimedHead {
  std::uint32_t cell = 0;
  std::uint32_t node = 0;
  double pan = 0;
  double tilt = 0;
  bool fine = false;
};

struct AimToSend {
  std::string name;
  Colour color{};
  std::vector<AimedHead> heads;
};

struct NamedPosition {
  std::uint32_t cell = 0;
  Guid position;
};

struct MovementToSend {
  std::uint32_t cell = 0;
  std::uint32_t shape = 0;
  double speed = 0;
  double size = 0;
};

struct AttributeToSend {
  std::uint32_t node = 0;
  std::uint32_t attribute = 0;
  std::uint8_t value = 0;
};

struct LookToSend {
  Guid venue;
  std::uint32_t slot = 0;
  std::string name;
  double fade_in = 0;
  double fade_out = 0;
  std::vector<LookLight> lights;
  std::optional<AimToSend> aim;
  std::vector<NamedPosition> positions;
  std::vector<MovementToSend> movements;
  std::vector<AttributeToSend> attributes;
  std::optional<std::string> fingerprint;
};

struct IntensityPoint {
  std::uint32_t time = 0;
  double level = 0;
};

struct IntensityBlock {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::vector<IntensityPoint> points;
};

// A value that moves from `from` to `to` between two times.
template <typename Value>
struct RampSpan {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  Value from{};
  Value to{};
};

using ColorSpan = RampSpan<Colour>;
using StrobeSpan = RampSpan<double>;

struct CueJson {
  std::uint32_t time = 0;
  std::optional<Guid> position;
  std::optional<std::uint32_t> aim;
};

struct PositionSpan {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::vector<CueJson> cues;
};

struct MovementSpan {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint32_t shape = 0;
  double size_from = 0;
  double size_to = 0;
  std::array<double, 2> speed{};
  bool reverse = false;
};

struct AutoloopTrack {
  std::uint32_t node = 0;
  std::vector<IntensityBlock> intensity;
  std::vector<ColorSpan> colors;
  std::vector<StrobeSpan> strobes;
  std::vector<PositionSpan> positions;
  std::vector<MovementSpan> movements;
};

struct MainCues {
  std::vector<IntensityPoint> intensity;
  std::vector<ColorSpan> colors;
  std::vector<StrobeSpan> strobes;
  std::vector<MovementSpan> movements;
};

struct AutoloopToSend {
  Guid venue;
  std::uint32_t slot = 0;
  std::string name;
  std::uint32_t bars = 0;
  std::vector<AutoloopTrack> tracks;
  MainCues main;
  std::vector<AimToSend> aims;
  std::optional<std::string> fingerprint;
};

// Bounds checked before anything is built: no list (looks, lights, tracks, points, spans,
// cues, heads) holds more than kMaxSendListEntries entries, and no request more than
// kMaxSendRequestValues JSON values in all. Far above what SoundSwitch keeps (its own
// lists stop at 4096 entries, a venue tree at 8192 nodes).
inline constexpr std::size_t kMaxSendListEntries = 65'536;
inline constexpr std::size_t kMaxSendRequestValues = 4'000'000;

// Each fails with the first failing field's reason ("missing field `slot`", "not a GUID: xyz",
// "a list of 1000000 entries, more than 65536").
Result<std::vector<LookToSend>> read_looks_to_send(const nlohmann::json& value);
Result<std::vector<AutoloopToSend>> read_autoloops_to_send(const nlohmann::json& value);

}  // namespace lumvik
