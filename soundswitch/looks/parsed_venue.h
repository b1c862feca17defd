#pragma once
// A venue as the send pipeline's venue-file reader parses it, as far as the readers here
// need it: its Static Look slot records and its slot table. The send pipeline's reader
// fills it; until then only tests do.

#include <cstdint>
#include <string>
#include <vector>

#include "soundswitch/format/guid.h"

namespace lumvik {

struct LookCellValue {  // an intensity or a strobe of one cell
  std::uint32_t cell = 0;
  double value = 0;
};
struct LookCellColour {
  std::uint32_t cell = 0;
  std::uint32_t colour = 0;  // 0xFF000000 | red << 16 | green << 8 | blue
};
struct LookCellAim {
  std::uint32_t cell = 0;
  Guid position;
};
struct LookAttribute {
  std::uint32_t node = 0;
  std::uint32_t attribute = 0;
  std::uint32_t value = 0;
};

// One Static Look slot record: its number, its name and its five content lists.
struct LookSlotRecord {
  std::uint32_t slot = 0;
  std::string name;
  std::vector<LookCellValue> intensities;
  std::vector<LookCellValue> strobes;
  std::vector<LookCellColour> colours;
  std::vector<LookCellAim> aims;
  std::vector<LookAttribute> attributes;
};

// One entry of the slot table (slot 1 first): its empty flag and its movement count.
struct LookSlotTableEntry {
  std::uint8_t empty_flag = 0;
  std::uint64_t movements = 0;
};

struct ParsedVenue {
  Guid id;
  std::vector<LookSlotRecord> look_slots;
  std::vector<LookSlotTableEntry> slot_table;
};

// Slot n is empty when its record exists, its table entry (1 to the table's length) has the
// flag set and no movement, the record's name is n in plain decimal and its lists are empty.
bool is_look_slot_empty(const ParsedVenue& venue, std::uint32_t slot);

}  // namespace lumvik
