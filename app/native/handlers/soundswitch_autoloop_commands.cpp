// The autoloop send commands and undo: listing a project's 128 autoloop slots (no lock),
// sending autoloops and undoing the last send under the process-wide send lock, and the
// project's list of sends (no lock). Each runs as a task on the blocking pool; a fault in
// the task rejects with kind "io".
#include "app/native/handlers/register_commands.h"
#include "app/native/handlers/send_error_reply.h"
#include "core/base/json_optional.h"
#include "soundswitch-send/autoloops/slot_states.h"
#include "soundswitch-send/send/autoloop_send.h"
#include "soundswitch-send/send/send_lock.h"
#include "soundswitch-send/send/undo_send.h"
#include "soundswitch/running/soundswitch_running.h"

namespace lumvik {
namespace {

using nlohmann::ordered_json;

// Every slot carries the same seven keys, and three of the states add one more. A factory slot,
// for example, has "shipped" but neither "reason" nor "fingerprint", so a reader has to look at
// "state" before using those.
ordered_json slots_json(const std::vector<AutoloopSlot>& slots) {
  ordered_json out = ordered_json::array();
  for (const AutoloopSlot& s : slots) {
    ordered_json slot{{"number", s.number},          {"bank", s.bank},           {"bankName", or_null(s.bank_name)},
                      {"place", or_null(s.place)},   {"name", or_null(s.name)},  {"bars", or_null(s.bars)},
                      {"state", std::string(slot_state_text(s.state))}};
    if (s.state == SlotState::empty_not_filled) slot["reason"] = std::string(not_filled_reason_text(s.reason));
    if (s.state == SlotState::factory) slot["shipped"] = s.shipped;
    if (s.state == SlotState::own) slot["fingerprint"] = or_null(s.fingerprint);
    out.push_back(std::move(slot));
  }
  return out;
}

// One object per answer, in the order the send returned them.
ordered_json sent_json(const std::vector<AutoloopSendAnswer>& answers) {
  ordered_json out = ordered_json::array();
  for (const AutoloopSendAnswer& a : answers) {
    out.push_back(ordered_json{{"slot", a.slot}, {"replaced", replaced_json(a.replaced)}, {"positions", a.positions}});
  }
  return out;
}

// Shared by the send log and by the undo reply, which uses it for looks and autoloops alike, so
// these lists have the same shape for the page.
ordered_json sent_slots_json(const std::vector<SentSlot>& slots) {
  ordered_json out = ordered_json::array();
  for (const SentSlot& s : slots) out.push_back(ordered_json{{"venue", s.venue}, {"slot", s.slot}, {"name", s.name}});
  return out;
}

// Keeps the log's order. An entry's "atMs" is the value soundswitch_undo_send takes to pick the
// send to undo.
ordered_json sends_json(const SendLog& log) {
  ordered_json sends = ordered_json::array();
  for (const StoredEntry& e : log) {
    ordered_json looks = ordered_json::array();
    for (const LookEntry& l : e.looks) looks.push_back(look_entry_json(l));
    sends.push_back(ordered_json{{"atMs", e.at_ms},
                                 {"looks", std::move(looks)},
                                 {"autoloops", sent_slots_json(sent_slots(e.autoloops))},
                                 {"backup", e.backup},
                                 {"beforeSha256", e.before_sha256},
                                 {"afterSha256", e.after_sha256},
                                 {"undoneAtMs", or_null(e.undone_at_ms)}});
  }
  return ordered_json{{"sends", std::move(sends)}};
}

// A send or undo's context: asked of SoundSwitch when it runs, timed before the lock.
SendContext context_now() {
  SendContext context;
  // A function, not a stored answer: the send may wait for the lock, and SoundSwitch could be
  // started or closed in the meantime. Calling it here would fix the answer too early.
  context.running = [] { return soundswitch_is_running(); };
  // A request made at 1000 that waits for the lock until 1500 keeps 1000.
  context.time_ms = now_ms();
  return context;
}

}  // namespace

void register_soundswitch_autoloop_commands(CommandRegistry& registry) {
  registry.add("soundswitch_autoloop_slots", [](CommandCall& call) {
    // The body captures the call by reference, which works because run_send_command runs it before
    // returning. Each return inside leaves only the body, after the reply has been given.
    run_send_command(call, [&](const std::filesystem::path& root) {
      auto slots = list_autoloop_slots(root, call.args.text("path"));
      if (!slots) return call.reply.reject(send_error_to_command_error(std::move(slots.error())));
      call.reply.resolve(slots_json(*slots));
    });
  });

  registry.add("soundswitch_send_autoloops", [](CommandCall& call) {
    run_send_command(call, [&](const std::filesystem::path& root) {
      const SendContext context = context_now();  // before waiting: a send's number is never earlier than its request
      // Taken out of the call before the lock, so a failure here rejects without having made other
      // sends wait.
      const auto autoloops = call.args.take<std::vector<AutoloopToSend>>("autoloops");
      // Must stay a named variable: it holds the lock until the body ends, covering the send and
      // the building of its reply. An unnamed result would be released at the end of this line.
      const auto lock = take_send_lock();
      auto sent = send_autoloops(root, call.args.text("path"), autoloops, context);
      // A send error keeps its own code as the rejection's kind; only exceptions become "io" in
      // run_send_command.
      if (!sent) return call.reply.reject(send_error_to_command_error(std::move(sent.error())));
      call.reply.resolve(sent_json(*sent));
    });
  });

  registry.add("soundswitch_undo_send", [](CommandCall& call) {
    run_send_command(call, [&](const std::filesystem::path& root) {
      // Same order as a send, context first and then the lock, so the undo is also timed by its
      // request.
      const SendContext context = context_now();
      // The same lock as for sending, so an undo and a send in this process can't change a project
      // at the same time.
      const auto lock = take_send_lock();
      auto undone = undo_send(root, call.args.text("path"), call.args.u64("atMs"), call.args.boolean("force"), context);
      if (!undone) return call.reply.reject(send_error_to_command_error(std::move(undone.error())));
      // The answer names the undone send and the slots it covered, with looks and autoloops listed
      // apart.
      call.reply.resolve(ordered_json{{"atMs", undone->at_ms},
                                      {"looks", sent_slots_json(undone->looks)},
                                      {"autoloops", sent_slots_json(undone->autoloops)}});
    });
  });

  registry.add("soundswitch_sends", [](CommandCall& call) {
    run_send_command(call, [&](const std::filesystem::path& root) {
      auto log = list_sends(root, call.args.text("path"));
      // A log that can't be read is rejected, so the page can tell it from a project with no
      // sends, which gives an empty "sends" list.
      if (!log) return call.reply.reject(send_error_to_command_error(std::move(log.error())));
      call.reply.resolve(sends_json(*log));
    });
  });
}

}  // namespace lumvik
