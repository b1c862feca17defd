// The look send commands: writing looks into a SoundSwitch project's Static Look slots under
// the process-wide send lock, and listing a venue's slots (no lock; SoundSwitch may run).
// Both run as tasks on the blocking pool; a fault in the task rejects with kind "io".
#include "app/native/handlers/register_commands.h"
#include "app/native/handlers/send_error_reply.h"
#include "core/base/json_optional.h"
#include "core/files/write_guard.h"
#include "soundswitch-send/send/look_send.h"
#include "soundswitch-send/send/send_lock.h"
#include "soundswitch/running/soundswitch_running.h"

namespace lumvik {
namespace {

using nlohmann::ordered_json;

ordered_json sent_json(const std::vector<LookSendAnswer>& answers) {
  ordered_json out = ordered_json::array();
  for (const LookSendAnswer& a : answers) {
    out.push_back(ordered_json{{"slot", a.slot},
                               {"replaced", a.replaced},
                               {"position", a.position ? ordered_json(fmt_guid(*a.position)) : ordered_json(nullptr)}});
  }
  return out;
}

ordered_json slots_json(const std::vector<LookSlotAnswer>& slots) {
  ordered_json out = ordered_json::array();
  for (const LookSlotAnswer& s : slots) {
    out.push_back(ordered_json{{"number", s.number},         {"name", s.name},
                               {"empty", s.empty},           {"own", s.own},
                               {"fingerprint", or_null(s.fingerprint)}, {"bank", or_null(s.bank)}});
  }
  return out;
}

}  // namespace

void register_soundswitch_send_commands(CommandRegistry& registry) {
  registry.add("soundswitch_send_looks", [](CommandCall& call) {
    run_send_command(call, [&](const std::filesystem::path& root) {
      SendContext context;
      context.running = [] { return soundswitch_is_running(); };
      context.time_ms = now_ms();  // before waiting: a send's number is never earlier than its request
      const auto looks = call.args.take<std::vector<LookToSend>>("looks");
      const auto lock = take_send_lock();
      auto sent = send_looks(root, call.args.text("path"), looks, context);
      if (!sent) return call.reply.reject(send_error_to_command_error(std::move(sent.error())));
      call.reply.resolve(sent_json(*sent));
    });
  });

  registry.add("soundswitch_look_slots", [](CommandCall& call) {
    run_send_command(call, [&](const std::filesystem::path& root) {
      const std::string& venue_text = call.args.text("venue");
      const auto venue = parse_guid_text(venue_text);
      if (!venue) return call.reply.reject(CommandError{"no-venue", "not a venue id: " + venue_text});
      auto slots = list_look_slots(root, call.args.text("path"), *venue);
      if (!slots) return call.reply.reject(send_error_to_command_error(std::move(slots.error())));
      call.reply.resolve(slots_json(*slots));
    });
  });
}

}  // namespace lumvik
