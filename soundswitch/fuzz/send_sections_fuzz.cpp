// Arbitrary bytes as a venue file: the send's section readers and the look edit never
// crash. The readers answer a section or a refusal; the edit answers a new file or a
// SendError with its message and code; a new file reads back with the look in its slot.
#include <algorithm>
#include <cstdlib>

#include "soundswitch-send/edit/look_edit.h"
#include "soundswitch-send/sections/bank_names.h"
#include "soundswitch-send/sections/position_list.h"
#include "soundswitch-send/sections/slot_table.h"
#include "soundswitch-send/sections/venue_lights.h"

using namespace lumvik;

namespace {

// The sample venue's id, so the seeds reach the slot table even when the lights don't read.
const Guid kSampleVenue = *parse_guid_text("c0ffee00-1234-4abc-9def-0123456789ab");

Guid numbered_id(std::uint8_t n) {
  Guid id;
  id.bytes.fill(0xA5);
  id.bytes[15] = n;
  return id;
}

// A look for `venue` built from what the file offers: its first light's cell and node, and
// (with `aim`) an aim at that head; `flags` picks the slot, the Position mode and replacing.
LookPlan look_for(const VenueLights* venue, std::uint8_t flags, const PositionList* positions) {
  LookPlan plan;
  plan.look.venue = venue ? venue->id : kSampleVenue;
  plan.look.slot = 1u + flags % 128u;
  plan.look.name = "Fuzz";
  plan.look.fade_in = 0.5;
  plan.replace = (flags & 0x40) != 0;
  std::uint32_t cell = 1;
  std::uint32_t node = 21;
  if (venue && !venue->lights.empty() && !venue->lights[0].cells.empty()) {
    node = venue->lights[0].cells[0].first;
    cell = venue->lights[0].cells[0].second;
  }
  plan.look.lights = {{cell, 1.0, Colour{255, 0, 0}, std::nullopt}};
  plan.look.movements = {{cell, 2, 0.5, 0.5}};
  if (flags & 0x80) {
    plan.look.aim = AimToSend{"Front", Colour{0, 0, 255}, {{cell, node, 0.5, 0.25, (flags & 1) != 0}}};
    plan.mode = PositionMode::create;
    plan.position_id = numbered_id(flags);
    if ((flags & 2) && positions && !positions->records.empty()) {
      plan.mode = PositionMode::reuse;
      plan.position_id = positions->records[0].id;
    }
  }
  return plan;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const VenueBytes file(data, size);
  const auto positions = read_position_list(file);
  if (!positions) (void)positions.error().message();
  (void)read_bank_names(file);
  const auto venues = venue_lights(file);
  for (std::size_t at = 0; at < std::min<std::size_t>(size, 64); ++at) {
    std::size_t position = at;
    std::vector<LightNode> nodes;
    (void)read_light_node(file, position, 0, 0, nodes);
  }
  for (const VenueLights& venue : venues) (void)read_slot_table(file, venue.id);

  const std::uint8_t flags = size > 0 ? data[size / 2] : 0;
  const VenueLights* venue = venues.empty() ? nullptr : &venues[0];
  const LookPlan plan = look_for(venue, flags, positions ? &*positions : nullptr);
  const auto edited = apply_looks(file, {plan}, {});
  if (!edited) {
    (void)edited.error().message();
    (void)edited.error().code();
    return 0;
  }
  const auto table = read_slot_table(edited->bytes, plan.look.venue);
  if (!table || table->is_empty(plan.look.slot)) std::abort();
  return 0;
}
