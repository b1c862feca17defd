#pragma once
// A synthetic SoundSwitchVenues.bin laid out in the patterns the venue-file readers look for:
// fixture profiles with modes, cells and DMX attributes; venues with their lights, each
// light's cells and fields, and a light tree; and one Position list.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "soundswitch/format/guid.h"

namespace lumvik::generator {

struct RangeSpec {
  std::uint16_t from = 0;
  std::uint16_t to = 255;
  std::uint32_t action = 0;
  std::string name = "Open";
};

struct AttributeSpec {
  std::uint32_t id = 1;  // 3 pan, 4 tilt
  std::string name = "Dimmer";
  std::uint32_t channel = 0;  // 0 to 511 within the mode
  std::optional<std::uint32_t> fine;
  std::uint32_t from = 0;
  std::uint32_t to = 255;
  std::vector<RangeSpec> ranges;
};

struct CellSpec {
  std::string name = "Cell";
  std::vector<AttributeSpec> attributes;
};

struct ModeSpec {
  std::string name;
  std::uint32_t channels = 1;
  std::vector<CellSpec> cells;  // at least one
};

struct ProfileSpec {
  Guid id;
  std::string name;
  std::string manufacturer;
  std::vector<ModeSpec> modes;  // at least one
  std::optional<std::uint32_t> declared_modes;  // the mode count written, when not the real one
};

// Raw invert bytes in place of the flags, and fewer tree leaves than cells: values SoundSwitch
// would not write, for the readers' tests.
struct LightOddities {
  std::optional<std::uint8_t> invert_pan_byte;
  std::optional<std::uint8_t> invert_tilt_byte;
  std::optional<std::uint32_t> tree_leaves;
};

struct LightSpec {
  std::string name;
  std::uint32_t node = 0;   // its tree node (a branch's for several cells, else the leaf's)
  std::uint32_t cells = 1;  // 1 to 1024
  Guid profile;
  std::uint32_t mode = 0;
  std::uint32_t channel = 0;  // 0 to 1023: universe channel / 512 + 1, address channel % 512 + 1
  bool invert_pan = false;
  bool invert_tilt = false;
  std::uint32_t category = 2;
  LightOddities odd;
};

// A Static Look slot that holds a look: its name and, in its movement-and-fade block, the
// empty flag 0 and its fades. Every other slot is written empty (its number as its name).
struct LookSlotSpec {
  std::uint32_t slot = 1;
  std::string name;
  std::vector<std::pair<std::uint32_t, double>> intensities;  // (cell, level)
  double fade_in = 0;
};

// A venue's Static Look slots: the second run (33 to 128 and the 128 blocks), the first run
// (1 to 32) unless left out, and a bank-name list before the second run when given.
struct LookTableSpec {
  bool first_run = true;
  std::optional<std::vector<std::string>> bank_names;  // 0 to 4 names
  std::vector<LookSlotSpec> looks;
};

struct VenueSpec {
  Guid id;
  std::string name;
  std::vector<LightSpec> lights;
  std::optional<LookTableSpec> look_slots;
};

struct PositionHead {
  std::uint32_t node = 0;
  std::uint32_t pan = 0;  // the full 32-bit range
  std::uint32_t tilt = 0;
};

struct PositionSpec {
  Guid id;
  std::string name;
  std::uint32_t colour = 0xFFFFFFFF;
  std::vector<std::pair<Guid, std::vector<PositionHead>>> venues;  // 1 to 256
};

// A record of the attribute-cue list: one block of `entries` entries for `venue`.
struct AttributeCueSpec {
  Guid id;
  std::string name;
  Guid venue;
  std::uint32_t entries = 1;
};

struct VenueFileSpec {
  std::vector<ProfileSpec> profiles;
  std::vector<VenueSpec> venues;
  std::vector<PositionSpec> positions;  // none: no Position list
  std::size_t padding = 0;  // zero bytes between the venues and the Position list
  std::optional<std::vector<std::uint32_t>> position_order;  // the order list as written, when not the usual one
  std::uint32_t position_lists = 1;  // how many times the Position list is written
  bool trees_first = false;  // each venue's light tree before its lights rather than after them
  std::vector<AttributeCueSpec> attribute_cues;  // none: no list; written after the Position list
};

// False when a name cannot be a text field or a count is out of the readers' limits.
bool write_venue_file(const VenueFileSpec& spec, std::vector<std::uint8_t>& out);

// A small venue file: one venue with a one-cell wash and a two-cell bar, their profiles, its
// Static Look slots (all empty, with bank names), two Positions and two attribute cues.
VenueFileSpec sample_venue_file();

}  // namespace lumvik::generator
