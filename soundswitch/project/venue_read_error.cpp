/*
 * Turns a read failure into a short code for programs and a sentence for people, both chosen by
 * its kind; only the io sentence uses os_error.
 */
#include "soundswitch/project/venue_read_error.h"

#include "core/base/utf8_text.h"

namespace lumvik {

std::string_view VenueReadError::kind_code() const {
  switch (kind) {
    case Kind::not_a_project: return "not-a-project";
    case Kind::not_a_plain_file: return "not-a-file";
    case Kind::too_big: return "too-big";
    case Kind::kept_changing: return "kept-changing";
    case Kind::io: return "io";
  }
  // Reached only if kind holds a value outside the enumeration, as each enumerator returns above.
  return "io";
}

std::string VenueReadError::text() const {
  const std::string p = path_text(path);
  switch (kind) {
    case Kind::not_a_project: return p + " isn't a SoundSwitch project (no SoundSwitchVenues.bin)";
    case Kind::not_a_plain_file: return p + " isn't a plain file";
    case Kind::too_big: return p + " is too big to be a venue file";
    case Kind::kept_changing: return p + " kept changing while it was read";
    case Kind::io: return p + ": " + os_error;
  }
  return p;
}

}  // namespace lumvik
