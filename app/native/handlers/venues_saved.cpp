/*
 * Reads the venue file's modification time with one stat call and answers it as a single number.
 * The command first turns its text argument into a path, so a bad path is answered as "io" before
 * any file is looked at.
 */
#include "app/native/handlers/venues_saved.h"

#include <sys/stat.h>

#include "app/native/commands/format_text.h"
#include "app/native/handlers/register_commands.h"
#include "core/files/write_guard.h"

namespace lumvik {

std::expected<std::uint64_t, CommandError> venue_file_saved_ms(const std::filesystem::path& project) {
  const auto venue = project / kVenueFileName;
  struct stat info {};
  // stat follows symbolic links, so a link to a plain file passes the type check below.
  if (::stat(venue.c_str(), &info) != 0) {
    return std::unexpected(CommandError{
        "not-a-project", format_text("{} isn't a SoundSwitch project (no {})", project.string(), kVenueFileName)});
  }
  if (!S_ISREG(info.st_mode)) {
    return std::unexpected(CommandError{"not-a-file", format_text("{} isn't a plain file", venue.string())});
  }
  // A negative time cast to unsigned would become a huge number.
  if (info.st_mtim.tv_sec < 0) return 0;
  return static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000 +
         static_cast<std::uint64_t>(info.st_mtim.tv_nsec) / 1'000'000;
}

void register_venue_commands(CommandRegistry& registry) {
  registry.add("soundswitch_venues_saved", [](CommandCall& call) {
    const auto path = path_from_text(call.args.text("path"));
    if (!path) return call.reply.reject(CommandError{"io", path.error().message});
    auto saved = venue_file_saved_ms(*path);
    if (!saved) return call.reply.reject(std::move(saved.error()));
    call.reply.resolve(nlohmann::json(*saved));
  });
}

}  // namespace lumvik
