#pragma once
// A new random version-4 id for a Position, in SoundSwitch's stored GUID layout so that its
// GUID text is the canonical UUID text.

#include <expected>
#include <string>

#include "soundswitch/format/guid.h"

namespace lumvik {

// Fails with the system's text when getentropy does.
std::expected<Guid, std::string> new_uuid_v4();

}  // namespace lumvik
