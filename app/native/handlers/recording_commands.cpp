// The recording and playback commands: arguments in, the session's outcome out as the
// status, a recording summary, a list of them, or null.

#include "app/native/handlers/register_commands.h"
#include "app/native/handlers/status_reply.h"
#include "app/native/session/recording_session.h"

namespace lumvik {

namespace {

// Common ending for the commands that produce one recording: its summary as JSON, or the session's
// error text.
void resolve_summary(CommandCall& call, const Result<RecordingSummary>& summary) {
  if (!summary) return call.reply.reject_text(summary.error().message);
  call.reply.resolve(recording_summary_json(*summary));
}

}  // namespace

// The handlers keep no state of their own; each reads its arguments, calls the session and turns
// the outcome into a reply. Starting, playing and controlling playback pass their outcome along
// with the status, while stopping a recording and importing a capture end in resolve_summary.
void register_recording_commands(CommandRegistry& registry) {
  registry.add("start_recording", [](CommandCall& call) {
    // The creation time comes from the page as text; no clock is read here.
    auto outcome = start_recording(call.state(), call.update(), call.args.text("name"), call.args.text("created"));
    respond_with_status(call.reply, call.state(), outcome);
  });

  registry.add("stop_recording", [](CommandCall& call) { resolve_summary(call, stop_recording(call.state())); });

  registry.add("list_recordings", [](CommandCall& call) {
    // Created explicitly as an array, because a default JSON value is null: without recordings the
    // page gets [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& summary : list_recordings(call.state())) list.push_back(recording_summary_json(summary));
    call.reply.resolve(list);
  });

  registry.add("delete_recording", [](CommandCall& call) {
    auto outcome = delete_recording(call.state(), call.args.text("file"));
    if (!outcome) return call.reply.reject_text(outcome.error().message);
    // The reply carries no updated list, so a page that shows one has to call list_recordings
    // again.
    call.reply.resolve_null();
  });

  registry.add("import_capture", [](CommandCall& call) {
    resolve_summary(call, import_capture(call.state(), call.args.text("path"), call.args.text("created")));
  });

  registry.add("play_recording", [](CommandCall& call) {
    respond_with_status(call.reply, call.state(), play_recording(call.state(), call.args.text("file")));
  });

  registry.add("stop_playback", [](CommandCall& call) {
    // Playback is stopped before the status is requested, so the reply describes the state
    // afterwards.
    stop_playback(call.state());
    respond_with_status(call.reply, call.state());
  });

  registry.add("playback", [](CommandCall& call) {
    // A missing value is passed on as absent rather than as zero, leaving it to the session to
    // decide what the action needs.
    auto outcome = playback(call.state(), call.args.text("action"), call.args.optional_number("value"));
    respond_with_status(call.reply, call.state(), outcome);
  });
}

}  // namespace lumvik
