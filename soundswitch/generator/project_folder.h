#pragma once
// A whole synthetic SoundSwitch project folder from a JSON description: the venue file, the
// `.ssproj`, both index files and the autoloop slot files, any one field broken on request.
//
// {
//   "ssproj": {"id": "p-1", "version": {"major": 2, "minor": 11}},   // or a text written as is
//   "venueFile": {"profiles": [...], "venues": [...], "positions": [...]},  // or "sample"
//   "autoloops": [{"slot": 5, "name": "Dynamic Autoloop 5", "bars": 16, "venues": ["<guid>"],
//                  "tracks": 2, "points": 3, "movements": 1, "subVersion": 13, "seed": 5,
//                  "breakField": 12, "cutAtField": 40}],   // the n-th checked field
//   "indexBreakField": {"file": "SoundSwitchAutoLoopsEx.bin", "field": 3}
// }
// Field names of the venue file follow venue_file.h in camelCase; a venue's Static Look slots:
//   "lookSlots": {"firstRun": true, "bankNames": ["Warm", ...],
//                 "looks": [{"slot": 3, "name": "DJ look", "intensities": [[1, 0.5]], "fadeIn": 1}]}
// "attributeCues": [{"id", "name", "venue", "entries"}] after the Position list,
// and "padding": n zero bytes before the Position list. Values SoundSwitch would not write,
// for the readers' tests: a light's "invertPanByte", "invertTiltByte" and "treeLeaves", a
// profile's "declaredModes", and the file's "treesFirst", "positionOrder" and "positionLists".

#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/base/error.h"

namespace lumvik::generator {

Result<void> write_project_folder(const nlohmann::json& description, const std::filesystem::path& folder);

// SoundSwitch's preferences under a home folder, naming a project: {"soundSwitchPath", "form": "binary"|"xml"}.
Result<void> write_preferences(const nlohmann::json& description, const std::filesystem::path& home);

}  // namespace lumvik::generator
