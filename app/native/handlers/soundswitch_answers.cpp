/*
 * Shapes project lists, venue files and read errors into replies. Small answers are built as JSON
 * trees, while the large venue answer is assembled as text, with only its small parts passing
 * through the JSON library.
 */
#include "app/native/handlers/soundswitch_answers.h"

#include "core/base/base64.h"
#include "core/base/utf8_text.h"

namespace lumvik {

CommandError venue_read_error_to_command_error(VenueReadError error) {
  return CommandError{std::string(error.kind_code()), error.text()};
}

nlohmann::ordered_json project_entries_json(const std::vector<ProjectEntry>& entries) {
  auto list = nlohmann::ordered_json::array();
  for (const ProjectEntry& e : entries) {
    // Paths may hold bytes that aren't UTF-8, which would make the JSON library throw when the
    // list is written out.
    list.push_back({{"path", utf8_or_replacement(e.path)}, {"source", e.source}, {"exists", e.exists}});
  }
  return list;
}

std::string project_read_answer(const ProjectRead& project) {
  using nlohmann::ordered_json;
  const ordered_json id = project.id ? ordered_json(*project.id) : ordered_json(nullptr);
  ordered_json version = nullptr;
  if (project.version) {
    const auto& v = *project.version;
    version = {{"major", v.major}, {"minor", v.minor}, {"hotfix", v.hotfix}, {"build", v.build}};
  }
  const std::string venues = encode_base64(project.venue_file.view());
  std::string out;
  // The 512 bytes are room for everything but the Base64, to avoid regrowing a large string. A 64
  // MiB file gives 89,478,488 Base64 characters.
  out.reserve(venues.size() + 512);
  out += R"({"path":)" + ordered_json(path_text(project.path)).dump();
  out += R"(,"id":)" + id.dump();
  out += R"(,"version":)" + version.dump();
  out += R"(,"venues":")";
  out += venues;  // Base64 needs no escaping
  out += R"(","venuesSize":)" + std::to_string(project.venue_file.size);
  out += R"(,"venuesSavedMs":)" + std::to_string(project.venue_file.modified.milliseconds()) + "}";
  return out;
}

}  // namespace lumvik
