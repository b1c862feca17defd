#pragma once
// A factory table made from generated autoloops, for tests of factory recognition: the
// table lumvik ships is empty, so tests inject one of these.

#include <cstdint>
#include <utility>
#include <vector>

#include "soundswitch/autoloops/factory_table.h"
#include "soundswitch/format/autoloop_file.h"

namespace lumvik::generator {

// Each (slot, autoloop) becomes that slot's factory entry; sections of venues other than
// the built-in ones are left out, as SoundSwitch ships sections for those alone.
FactoryTable factory_table_of(const std::vector<std::pair<std::uint32_t, AutoloopFile>>& autoloops);

}  // namespace lumvik::generator
