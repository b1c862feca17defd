/*
 * Checks a look or an autoloop, already read into its structs, against value ranges, list rules
 * and the links between its parts. validate_look and validate_autoloop run their checks one after
 * another and return the text of the first that fails, so the order of the checks decides which
 * text the caller sees. Both use the same helpers for names, fingerprints, duplicates and aims.
 * Nothing is changed or kept between calls, and links are followed only inside the request itself.
 */
#include "soundswitch-send/requests/request_checks.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "core/base/utf8_text.h"

namespace lumvik {
namespace {

// Span and point times of an autoloop are in these ticks: 8 bars last 19200 ticks, 128 bars
// 307200.
constexpr std::uint32_t kTicksPerBar = 2400;

// Inclusive, and NaN never passes.
bool within(double value, double low, double high) { return value >= low && value <= high; }

// 1 to 300 UTF-16 units, no control character (C0, DEL, C1).
bool follows_name_rule(const std::string& name) {
  const auto scalars = decode_utf8(name);
  if (!scalars) return false;
  std::size_t units = 0;
  for (const char32_t c : *scalars) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    // A character above U+FFFF takes a surrogate pair in UTF-16, so 150 such characters fill the
    // 300 units and 151 are refused.
    units += c > 0xFFFF ? 2 : 1;
  }
  return units >= 1 && units <= 300;
}

// No fingerprint passes; one that is given must be 1 to 64 hex digits, in either case.
bool follows_fingerprint_rule(const std::optional<std::string>& fingerprint) {
  if (!fingerprint) return true;
  if (fingerprint->empty() || fingerprint->size() > 64) return false;
  return std::all_of(fingerprint->begin(), fingerprint->end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

// In time order, not overlapping (touching is fine), not empty, inside the autoloop.
template <typename Span>
bool follows_span_rule(const std::vector<Span>& spans, std::uint64_t length) {
  std::uint64_t running_end = 0;
  for (const Span& span : spans) {
    // Spans 0-100 and 100-200 pass, while 0-100 and 99-200 fail because 99 is before the running
    // end of 100.
    if (span.start < running_end || span.end <= span.start || span.end > length) return false;
    running_end = span.end;
  }
  return true;
}

// The key type comes from an unevaluated decltype, so items.front() never runs and an empty list
// is fine. Keys must be orderable, as std::set needs.
template <typename Item, typename Key>
bool has_duplicate(const std::vector<Item>& items, Key key) {
  std::set<decltype(key(items.front()))> seen;
  for (const Item& item : items) {
    if (!seen.insert(key(item)).second) return true;
  }
  return false;
}

// Autoloop strobe levels run from 0 to 100, while the strobe of a look's light runs from 0 to 1.
std::optional<std::string> check_strobes(const std::vector<StrobeSpan>& spans, std::uint64_t length) {
  if (!follows_span_rule(spans, length)) return "strobe blocks";
  for (const StrobeSpan& s : spans) {
    if (!within(s.from, 0, 100) || !within(s.to, 0, 100)) return "strobe";
  }
  return std::nullopt;
}

std::optional<std::string> check_movements(const std::vector<MovementSpan>& spans, std::uint64_t length) {
  if (!follows_span_rule(spans, length)) return "movement blocks";
  for (const MovementSpan& m : spans) {
    if (m.shape > 9) return "movement shape";
  }
  // A second pass, so a bad shape in any span is reported before a bad speed or size in an earlier
  // one.
  for (const MovementSpan& m : spans) {
    if (!within(m.size_from, 0, 1) || !within(m.size_to, 0, 1) || !within(m.speed[0], 0, 1) ||
        !within(m.speed[1], 0, 1)) {
      return "movement speed or size";
    }
  }
  return std::nullopt;
}

std::optional<std::string> check_track(const AutoloopTrack& track, std::uint64_t length) {
  if (!follows_span_rule(track.intensity, length)) return "intensity blocks";
  for (const IntensityBlock& block : track.intensity) {
    // Starts afresh for each block. Two points may share a time, which allows a jump in level, and
    // both ends of the block are allowed.
    std::uint32_t last = 0;
    for (const IntensityPoint& p : block.points) {
      if (p.time < last || p.time < block.start || p.time > block.end) return "intensity points";
      last = p.time;
    }
    for (const IntensityPoint& p : block.points) {
      if (!within(p.level, 0, 1)) return "intensity";
    }
  }
  if (!follows_span_rule(track.colors, length)) return "colour blocks";
  if (auto failure = check_strobes(track.strobes, length)) return failure;
  if (!follows_span_rule(track.positions, length)) return "position blocks";
  for (const PositionSpan& span : track.positions) {
    if (span.cues.empty()) return "position cues";
    for (std::size_t i = 0; i < span.cues.size(); ++i) {
      const std::uint32_t time = span.cues[i].time;
      // Cue times must strictly rise, unlike intensity points: two cues at the same tick fail.
      if (time < span.start || time > span.end || (i > 0 && time <= span.cues[i - 1].time)) return "position cues";
    }
  }
  return check_movements(track.movements, length);
}

}  // namespace

std::optional<std::string> check_aim(const AimToSend& aim) {
  if (!follows_name_rule(aim.name)) return "aim";
  // An empty list of heads passes; only a repeated cell is refused.
  if (has_duplicate(aim.heads, [](const AimedHead& h) { return h.cell; })) return "a head twice";
  for (const AimedHead& h : aim.heads) {
    if (!within(h.pan, 0, 1) || !within(h.tilt, 0, 1)) return "pan or tilt";
  }
  return std::nullopt;
}

std::optional<std::string> validate_look(const LookToSend& look) {
  if (look.slot < 1 || look.slot > 128) return "slot";
  if (!follows_name_rule(look.name)) return "name";
  if (!within(look.fade_in, 0, 30)) return "fade in";
  if (!within(look.fade_out, 0, 30)) return "fade out";
  // One non-empty list or an aim is enough, so a look with an aim and no lights passes.
  if (look.lights.empty() && look.positions.empty() && look.movements.empty() && look.attributes.empty() &&
      !look.aim) {
    return "no lights";
  }
  for (const LookLight& light : look.lights) {
    if (!light.intensity && !light.color && !light.strobe) return "a light with nothing set";
  }
  if (has_duplicate(look.lights, [](const LookLight& l) { return l.cell; })) return "a light twice";
  for (const LookLight& light : look.lights) {
    if (light.intensity && !within(*light.intensity, 0, 1)) return "intensity";
  }
  for (const LookLight& light : look.lights) {
    if (light.strobe && !within(*light.strobe, 0, 1)) return "strobe";
  }
  if (has_duplicate(look.movements, [](const MovementToSend& m) { return m.cell; })) return "a movement twice";
  for (const MovementToSend& m : look.movements) {
    if (m.shape > 9) return "movement shape";
  }
  for (const MovementToSend& m : look.movements) {
    if (!within(m.speed, 0, 1) || !within(m.size, 0, 1)) return "movement speed or size";
  }
  if (!follows_fingerprint_rule(look.fingerprint)) return "fingerprint";
  // The key is the pair, so the same attribute on two nodes is no duplicate.
  if (has_duplicate(look.attributes, [](const AttributeToSend& a) { return std::pair(a.node, a.attribute); })) {
    return "an attribute twice";
  }
  if (look.aim) {
    if (auto failure = check_aim(*look.aim)) return failure;
  }
  // One set covers both ways of aiming a head. With cell 3 in the aim, a named position for cell 3
  // fails to insert, and so does a second named position for the same cell.
  std::set<std::uint32_t> aimed;
  if (look.aim) {
    for (const AimedHead& h : look.aim->heads) aimed.insert(h.cell);
  }
  for (const NamedPosition& p : look.positions) {
    if (!aimed.insert(p.cell).second) return "a head twice";
  }
  return std::nullopt;
}

std::optional<std::string> validate_autoloop(const AutoloopToSend& loop) {
  // Widened before multiplying, because bars is still unchecked here: 2000000 bars make 4800000000
  // ticks, more than 32 bits hold.
  const std::uint64_t length = static_cast<std::uint64_t>(loop.bars) * kTicksPerBar;
  if (loop.slot < 1 || loop.slot > 128) return "slot";
  if (!follows_name_rule(loop.name)) return "name";
  if (loop.bars != 8 && loop.bars != 16 && loop.bars != 32 && loop.bars != 64 && loop.bars != 128) return "bars";
  if (!follows_fingerprint_rule(loop.fingerprint)) return "fingerprint";
  const MainCues& main = loop.main;
  const bool main_empty =
      main.intensity.empty() && main.colors.empty() && main.strobes.empty() && main.movements.empty();
  // True for an empty list of tracks as well, so a loop without tracks needs cues in Main.
  const bool tracks_empty = std::all_of(loop.tracks.begin(), loop.tracks.end(), [](const AutoloopTrack& t) {
    return t.intensity.empty() && t.colors.empty() && t.strobes.empty() && t.positions.empty() &&
           t.movements.empty();
  });
  if (main_empty && tracks_empty) return "no cues";
  if (has_duplicate(loop.tracks, [](const AutoloopTrack& t) { return t.node; })) return "a track twice";
  for (const AimToSend& aim : loop.aims) {
    if (auto failure = check_aim(aim)) return failure;
  }
  // One flag for each aim, set when a cue takes it. With two aims, a cue naming aim 2 is out of
  // range, and cues naming only aim 0 leave the second flag false, which fails below.
  std::vector<bool> taken(loop.aims.size(), false);
  for (const AutoloopTrack& track : loop.tracks) {
    for (const PositionSpan& span : track.positions) {
      for (const CueJson& cue : span.cues) {
        if (!cue.aim) continue;
        if (*cue.aim >= loop.aims.size()) return "a cue's aim";
        taken[*cue.aim] = true;
      }
    }
  }
  if (std::find(taken.begin(), taken.end(), false) != taken.end()) return "an aim no cue takes";
  std::uint32_t last = 0;
  // Main's points stand outside any block, so they are held only to time order and the loop's
  // length.
  for (const IntensityPoint& p : main.intensity) {
    if (p.time < last || p.time > length) return "the Main track's intensity points";
    last = p.time;
  }
  for (const IntensityPoint& p : main.intensity) {
    if (!within(p.level, 0, 1)) return "the Main track's intensity";
  }
  if (!follows_span_rule(main.colors, length)) return "colour blocks";
  if (auto failure = check_strobes(main.strobes, length)) return failure;
  if (auto failure = check_movements(main.movements, length)) return failure;
  for (const AutoloopTrack& track : loop.tracks) {
    if (auto failure = check_track(track, length)) return failure;
  }
  return std::nullopt;
}

}  // namespace lumvik
