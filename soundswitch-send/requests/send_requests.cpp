/*
 * Turns the JSON of a send request into typed looks or autoloops. The two entry points first bound
 * the whole request with check_request_size, then run a reader for each kind of record. Readers
 * take a JSON value and return a Result; required, defaulted, nullable and list_of combine them,
 * so a record's reader mostly pairs its keys with readers. The first failure travels up and ends
 * the read. Shape, type and size are settled here, while ranges, duplicates and time order are
 * left to validate_look and validate_autoloop.
 */
#include "soundswitch-send/requests/send_requests.h"

#include "core/base/format_text.h"
#include "core/base/json_read.h"
#include "core/base/utf8_text.h"

#include <nlohmann/json.hpp>

namespace lumvik {
namespace {

using nlohmann::json;

std::string too_many_entries_text(std::size_t count) {
  return format_text("a list of {} entries, more than {}", count, kMaxSendListEntries);
}

// Every value of a request counted, without recursion, before any of it is read; every list
// and record in it bounded here, once, for all the readers below.
Result<void> check_request_size(const json& value) {
  std::size_t counted = 0;
  // The values still to visit, as pointers into the caller's JSON. Keeping them on the heap means
  // deep nesting can't exhaust the call stack.
  std::vector<const json*> open{&value};
  while (!open.empty()) {
    const json* next = open.back();
    open.pop_back();
    // The root and every plain value count too: a list of three numbers counts as 4. Object keys
    // are not counted, only their values.
    if (++counted > kMaxSendRequestValues) {
      return fail(format_text("a request of more than {} values", kMaxSendRequestValues));
    }
    if (next->is_structured()) {
      // Tested before the members are pushed, so an oversized list never swells the stack of open
      // values.
      if (next->size() > kMaxSendListEntries) return fail(too_many_entries_text(next->size()));
      for (const json& member : *next) open.push_back(&member);
    }
  }
  return {};
}

// The decltype only borrows the reader's return type; read is never run on the record itself. A
// found member goes to the reader whatever its value, so only a missing key gives this error.
template <typename Read>
auto required(const json& record, std::string_view key, Read read) -> decltype(read(record)) {
  const json* member = json_member(record, key);
  if (member == nullptr) return fail(format_text("missing field `{}`", key));
  return read(*member);
}

// The fallback stands in only for a missing key. A member that is found goes to the reader, so a
// field that may also be null needs its reader wrapped in nullable.
template <typename Read, typename T>
auto defaulted(const json& record, std::string_view key, Read read, T fallback) -> decltype(read(record)) {
  const json* member = json_member(record, key);
  if (member == nullptr) return fallback;
  return read(*member);
}

// "or null": null reads as none.
template <typename Read>
auto nullable(Read read) {
  // The reader is copied into the lambda, so the wrapper can outlive this call. The result type
  // follows from the inner reader: one giving Result<Guid> becomes one giving
  // Result<std::optional<Guid>>.
  return [read](const json& value) -> Result<std::optional<typename decltype(read(value))::value_type>> {
    if (value.is_null()) return std::nullopt;
    LUMVIK_TRY(inner, read(value));
    return inner;
  };
}

// Makes a reader for a whole list out of a reader for one element. The first element that fails
// ends the read with its error, and the items read so far are dropped.
template <typename Read>
auto list_of(Read read) {
  return [read](const json& value) -> Result<std::vector<typename decltype(read(value))::value_type>> {
    if (!value.is_array()) return std::unexpected(invalid_type(value, "a sequence"));
    std::vector<typename decltype(read(value))::value_type> items;
    // The size is already held to kMaxSendListEntries by check_request_size, which bounds this
    // allocation.
    items.reserve(value.size());
    for (const auto& element : value) {
      LUMVIK_TRY(item, read(element));
      items.push_back(std::move(item));
    }
    return items;
  };
}

// A name or fingerprint: measured before it is copied (the checks allow 300 characters).
constexpr std::size_t kMaxRequestTextBytes = 4096;
// The limit is in UTF-8 bytes and looser than the name check: 300 UTF-16 units need at most 900
// bytes, so no valid name is stopped here. Values that aren't strings go on to read_json_text for
// its own error.
const auto request_text = [](const json& v) -> Result<std::string> {
  if (v.is_string() && v.get_ref<const std::string&>().size() > kMaxRequestTextBytes) return fail("too long");
  return read_json_text(v);
};
// Function objects around the shared readers, so that they can be handed to required, defaulted,
// nullable and list_of.
const auto boolean = [](const json& v) { return read_json_bool(v); };
const auto number = [](const json& v) { return read_json_number(v); };
const auto u8 = [](const json& v) { return read_json_u8(v); };
const auto u32 = [](const json& v) { return read_json_u32(v); };

// Two steps with separate errors: a value that can't be read as text fails in read_json_text, and
// text that isn't a GUID fails here.
Result<Guid> guid(const json& value) {
  LUMVIK_TRY(raw, read_json_text(value));
  const auto id = parse_guid_text(raw);
  if (!id) return fail(format_text("not a GUID: {}", quoted_prefix(raw)));
  return *id;
}

// Takes exactly three bytes: [255, 128, 0] reads, while [255, 128] fails with "invalid length 2,
// expected an array of length 3".
Result<Colour> colour(const json& value) {
  if (!value.is_array()) return std::unexpected(invalid_type(value, "an array of length 3"));
  if (value.size() != 3) return fail(format_text("invalid length {}, expected an array of length 3", value.size()));
  Colour c{};
  for (std::size_t i = 0; i < 3; ++i) {
    LUMVIK_TRY(part, read_json_u8(value[i]));
    c[i] = part;
  }
  return c;
}

// Reads the speed pair of a MovementSpan. The length is tested before the elements are indexed,
// and the range of 0 to 1 is left to check_movements.
Result<std::array<double, 2>> two_numbers(const json& value) {
  if (!value.is_array()) return std::unexpected(invalid_type(value, "an array of length 2"));
  if (value.size() != 2) return fail(format_text("invalid length {}, expected an array of length 2", value.size()));
  LUMVIK_TRY(first, read_json_number(value[0]));
  LUMVIK_TRY(second, read_json_number(value[1]));
  return std::array<double, 2>{first, second};
}

// Only the cell is required. A light with nothing else set still reads here and is refused later
// by validate_look.
Result<LookLight> look_light(const json& value) {
  LUMVIK_TRY(r, read_json_record(value, "LookLight", {"cell", "intensity", "color", "strobe"}));
  LookLight light;
  LUMVIK_TRY(cell, required(r, "cell", u32));
  LUMVIK_TRY(intensity, defaulted(r, "intensity", nullable(number), std::optional<double>{}));
  LUMVIK_TRY(color, defaulted(r, "color", nullable(colour), std::optional<Colour>{}));
  LUMVIK_TRY(strobe, defaulted(r, "strobe", nullable(number), std::optional<double>{}));
  light.cell = cell;
  light.intensity = intensity;
  light.color = color;
  light.strobe = strobe;
  return light;
}

Result<AimedHead> aimed_head(const json& value) {
  LUMVIK_TRY(r, read_json_record(value, "AimedHead", {"cell", "node", "pan", "tilt", "fine"}));
  LUMVIK_TRY(cell, required(r, "cell", u32));
  LUMVIK_TRY(node, required(r, "node", u32));
  LUMVIK_TRY(pan, required(r, "pan", number));
  LUMVIK_TRY(tilt, required(r, "tilt", number));
  LUMVIK_TRY(fine, required(r, "fine", boolean));
  // Filled by position, so the order must follow the struct's fields. Cell and node share a type,
  // as do pan and tilt, and a swap would still compile.
  return AimedHead{cell, node, pan, tilt, fine};
}

// Serves both the single aim of a look and the aims list of an autoloop. An empty heads list reads
// without error.
Result<AimToSend> aim_to_send(const json& value) {
  LUMVIK_TRY(r, read_json_record(value, "AimToSend", {"name", "color", "heads"}));
  LUMVIK_TRY(name, required(r, "name", request_text));
  LUMVIK_TRY(color, required(r, "color", colour));
  LUMVIK_TRY(heads, required(r, "heads", list_of(aimed_head)));
  return AimToSend{std::move(name), color, std::move(heads)};
}

// Points a head at a Position by its GUID, where an aim carries pan and tilt values instead.
Result<NamedPosition> named_position(const json& value) {
  LUMVIK_TRY(r, read_json_record(value, "NamedPosition", {"cell", "position"}));
  LUMVIK_TRY(cell, required(r, "cell", u32));
  LUMVIK_TRY(position, required(r, "position", guid));
  return NamedPosition{cell, position};
}

Result<MovementToSend> movement_to_send(const json& value) {
  LUMVIK_TRY(r, read_json_record(value, "MovementToSend", {"cell", "shape", "speed", "size"}));
  LUMVIK_TRY(cell, required(r, "cell", u32));
  // Any 32-bit number reads here; validate_look later allows only 0 to 9.
  LUMVIK_TRY(shape, required(r, "shape", u32));
  LUMVIK_TRY(speed, required(r, "speed", number));
  LUMVIK_TRY(size, required(r, "size", number));
  return MovementToSend{cell, shape, speed, size};
}

Result<AttributeToSend> attribute_to_send(const json& value) {
  LUMVIK_TRY(r, read_json_record(value, "AttributeToSend", {"node", "attribute", "value"}));
  LUMVIK_TRY(node, required(r, "node", u32));
  LUMVIK_TRY(attribute, required(r, "attribute", u32));
  // Read as a byte, which is the only bound this value gets, as validate_look tests attributes for
  // duplicates alone. The local name avoids the parameter `value`.
  LUMVIK_TRY(cue_value, required(r, "value", u8));
  return AttributeToSend{node, attribute, cue_value};
}

// Reads every field into a local first and fills the look only when all have succeeded, so a
// failure never yields a half-filled look.
Result<LookToSend> look_to_send(const json& value) {
  LUMVIK_TRY(r, read_json_record(value, "LookToSend",
                                 {"venue", "slot", "name", "fadeIn", "fadeOut", "lights", "aim", "positions",
                                  "movements", "attributes", "fingerprint"}));
  LookToSend look;
  LUMVIK_TRY(venue, required(r, "venue", guid));
  LUMVIK_TRY(slot, required(r, "slot", u32));
  LUMVIK_TRY(name, required(r, "name", request_text));
  LUMVIK_TRY(fade_in, required(r, "fadeIn", number));
  LUMVIK_TRY(fade_out, defaulted(r, "fadeOut", number, 0.0));
  // The key must be there even for a look without lights, which sends an empty list.
  LUMVIK_TRY(lights, required(r, "lights", list_of(look_light)));
  LUMVIK_TRY(aim, defaulted(r, "aim", nullable(aim_to_send), std::optional<AimToSend>{}));
  // These lists may be left out and then read as empty, but unlike aim and fingerprint they are
  // not wrapped in nullable.
  LUMVIK_TRY(positions, defaulted(r, "positions", list_of(named_position), std::vector<NamedPosition>{}));
  LUMVIK_TRY(movements, defaulted(r, "movements", list_of(movement_to_send), std::vector<MovementToSend>{}));
  LUMVIK_TRY(attributes, defaulted(r, "attributes", list_of(attribute_to_send), std::vector<AttributeToSend>{}));
  LUMVIK_TRY(fingerprint, defaulted(r, "fingerprint", nullable(request_text), std::optional<std::string>{}));
  look.venue = venue;
  look.slot = slot;
  look.name = std::move(name);
  look.fade_in = fade_in;
  look.fade_out = fade_out;
  look.lights = std::move(lights);
  look.aim = std::move(aim);
  look.positions = std::move(positions);
  look.movements = std::move(movements);
  look.attributes = std::move(attributes);
  look.fingerprint = std::move(fingerprint);
  return look;
}

// Shared by the blocks of a track and by Main, whose points come as a bare list.
Result<IntensityPoint> intensity_point(const json& value) {
  LUMVIK_TRY(r, read_json_record(value, "IntensityPoint", {"time", "level"}));
  LUMVIK_TRY(time, required(r, "time", u32));
  LUMVIK_TRY(level, required(r, "level", number));
  return IntensityPoint{time, level};
}

// Start, end and point times are taken as they come; check_track later tests their order and that
// the points lie within the block.
Result<IntensityBlock> intensity_block(const json& value) {
  LUMVIK_TRY(r, read_json_record(value, "IntensityBlock", {"start", "end", "points"}));
  LUMVIK_TRY(start, required(r, "start", u32));
  LUMVIK_TRY(end, required(r, "end", u32));
  LUMVIK_TRY(points, required(r, "points", list_of(intensity_point)));
  return IntensityBlock{start, end, std::move(points)};
}

// Builds the reader for a span that moves from one value to another, with the endpoint's reader as
// a parameter. The type name is kept as a view, so it must outlive the reader, as the string
// literals below do.
template <typename Value, typename Read>
auto ramp_span(std::string_view type_name, Read read_endpoint) {
  return [type_name, read_endpoint](const json& value) -> Result<RampSpan<Value>> {
    LUMVIK_TRY(r, read_json_record(value, type_name, {"start", "end", "from", "to"}));
    LUMVIK_TRY(start, required(r, "start", u32));
    LUMVIK_TRY(end, required(r, "end", u32));
    LUMVIK_TRY(from, required(r, "from", read_endpoint));
    LUMVIK_TRY(to, required(r, "to", read_endpoint));
    return RampSpan<Value>{start, end, from, to};
  };
}

const auto color_span = ramp_span<Colour>("ColorSpan", colour);
// Endpoints are plain numbers here; check_strobes holds them to 0 to 100.
const auto strobe_span = ramp_span<double>("StrobeSpan", number);

Result<CueJson> cue_json(const json& value) {
  LUMVIK_TRY(r, read_json_record(value, "CueJson", {"time", "position", "aim"}));
  LUMVIK_TRY(time, required(r, "time", u32));
  LUMVIK_TRY(position, defaulted(r, "position", nullable(guid), std::optional<Guid>{}));
  // An index into the autoloop's aims. That list isn't at hand here, so validate_autoloop checks
  // the index.
  LUMVIK_TRY(aim, defaulted(r, "aim", nullable(u32), std::optional<std::uint32_t>{}));
  // Equal means both or neither. Presence counts, not the value, so aim 0 alone is accepted; a
  // null counts as absent, so a null position beside aim 2 is accepted too.
  if (position.has_value() == aim.has_value()) {
    return fail("a position cue takes a position or an aim, one of the two");
  }
  return CueJson{time, position, aim};
}

// An empty cues list reads here and is refused by check_track.
Result<PositionSpan> position_span(const json& value) {
  LUMVIK_TRY(r, read_json_record(value, "PositionSpan", {"start", "end", "cues"}));
  LUMVIK_TRY(start, required(r, "start", u32));
  LUMVIK_TRY(end, required(r, "end", u32));
  LUMVIK_TRY(cues, required(r, "cues", list_of(cue_json)));
  return PositionSpan{start, end, std::move(cues)};
}

// Differs from a look's movement: size has a start and an end value, and speed is a pair. Without
// "reverse" the span reads as not reversed.
Result<MovementSpan> movement_span(const json& value) {
  LUMVIK_TRY(r, read_json_record(value, "MovementSpan",
                                 {"start", "end", "shape", "sizeFrom", "sizeTo", "speed", "reverse"}));
  LUMVIK_TRY(start, required(r, "start", u32));
  LUMVIK_TRY(end, required(r, "end", u32));
  LUMVIK_TRY(shape, required(r, "shape", u32));
  LUMVIK_TRY(size_from, required(r, "sizeFrom", number));
  LUMVIK_TRY(size_to, required(r, "sizeTo", number));
  LUMVIK_TRY(speed, required(r, "speed", two_numbers));
  LUMVIK_TRY(reverse, defaulted(r, "reverse", boolean, false));
  // Also filled by position: start, end and shape share a type, and so do the two sizes, so the
  // compiler won't notice a changed order.
  return MovementSpan{start, end, shape, size_from, size_to, speed, reverse};
}

// Only the node is required, and a cue list left out reads as empty. A track with nothing but a
// node is accepted, provided the loop has cues elsewhere.
Result<AutoloopTrack> autoloop_track(const json& value) {
  LUMVIK_TRY(r, read_json_record(value, "AutoloopTrack",
                                 {"node", "intensity", "colors", "strobes", "positions", "movements"}));
  LUMVIK_TRY(node, required(r, "node", u32));
  LUMVIK_TRY(intensity, defaulted(r, "intensity", list_of(intensity_block), std::vector<IntensityBlock>{}));
  LUMVIK_TRY(colors, defaulted(r, "colors", list_of(color_span), std::vector<ColorSpan>{}));
  LUMVIK_TRY(strobes, defaulted(r, "strobes", list_of(strobe_span), std::vector<StrobeSpan>{}));
  LUMVIK_TRY(positions, defaulted(r, "positions", list_of(position_span), std::vector<PositionSpan>{}));
  LUMVIK_TRY(movements, defaulted(r, "movements", list_of(movement_span), std::vector<MovementSpan>{}));
  return AutoloopTrack{node, std::move(intensity), std::move(colors), std::move(strobes), std::move(positions),
                       std::move(movements)};
}

// Main has no node and takes no positions, and its intensity is a list of points rather than of
// blocks.
Result<MainCues> main_cues(const json& value) {
  LUMVIK_TRY(r, read_json_record(value, "MainCues", {"intensity", "colors", "strobes", "movements"}));
  LUMVIK_TRY(intensity, defaulted(r, "intensity", list_of(intensity_point), std::vector<IntensityPoint>{}));
  LUMVIK_TRY(colors, defaulted(r, "colors", list_of(color_span), std::vector<ColorSpan>{}));
  LUMVIK_TRY(strobes, defaulted(r, "strobes", list_of(strobe_span), std::vector<StrobeSpan>{}));
  LUMVIK_TRY(movements, defaulted(r, "movements", list_of(movement_span), std::vector<MovementSpan>{}));
  return MainCues{std::move(intensity), std::move(colors), std::move(strobes), std::move(movements)};
}

Result<AutoloopToSend> autoloop_to_send(const json& value) {
  LUMVIK_TRY(r, read_json_record(value, "AutoloopToSend",
                                 {"venue", "slot", "name", "bars", "tracks", "main", "aims", "fingerprint"}));
  LUMVIK_TRY(venue, required(r, "venue", guid));
  LUMVIK_TRY(slot, required(r, "slot", u32));
  LUMVIK_TRY(name, required(r, "name", request_text));
  LUMVIK_TRY(bars, required(r, "bars", u32));
  // Required even when all cues are in Main; the list may then be empty.
  LUMVIK_TRY(tracks, required(r, "tracks", list_of(autoloop_track)));
  // A missing Main reads as one with four empty lists, which validate_autoloop counts as having no
  // cues.
  LUMVIK_TRY(main, defaulted(r, "main", main_cues, MainCues{}));
  LUMVIK_TRY(aims, defaulted(r, "aims", list_of(aim_to_send), std::vector<AimToSend>{}));
  LUMVIK_TRY(fingerprint, defaulted(r, "fingerprint", nullable(request_text), std::optional<std::string>{}));
  AutoloopToSend loop;
  loop.venue = venue;
  loop.slot = slot;
  loop.name = std::move(name);
  loop.bars = bars;
  loop.tracks = std::move(tracks);
  loop.main = std::move(main);
  loop.aims = std::move(aims);
  loop.fingerprint = std::move(fingerprint);
  return loop;
}

}  // namespace

Result<std::vector<LookToSend>> read_looks_to_send(const json& value) {
  // Must come before the readers: they recurse into the JSON and reserve by its list sizes, and
  // have no count limits of their own.
  LUMVIK_TRY_VOID(check_request_size(value));
  return list_of(look_to_send)(value);
}

// A successful read says nothing yet about ranges: a loop of 7 bars is returned from here, and
// validate_autoloop then answers "bars". An empty list gives an empty vector, not an error.
Result<std::vector<AutoloopToSend>> read_autoloops_to_send(const json& value) {
  LUMVIK_TRY_VOID(check_request_size(value));
  return list_of(autoloop_to_send)(value);
}

}  // namespace lumvik
