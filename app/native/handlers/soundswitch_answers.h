#pragma once
// The SoundSwitch readers' results as the pages receive them.

#include <string>
#include <vector>

#include "app/native/commands/reply.h"
#include "soundswitch/project/project_read.h"
#include "soundswitch/projects/project_list.h"

namespace lumvik {

// Kind "not-a-project", "not-a-file", "too-big", "kept-changing" or "io"; the error's text.
CommandError venue_read_error_to_command_error(VenueReadError error);

// {path, source, exists} per entry, keys in that order.
nlohmann::ordered_json project_entries_json(const std::vector<ProjectEntry>& entries);

// {path, id, version, venues (Base64), venuesSize, venuesSavedMs} as JSON text, written
// directly so that a 64 MiB venue file costs its Base64 once, not again inside a JSON tree.
std::string project_read_answer(const ProjectRead& project);

}  // namespace lumvik
