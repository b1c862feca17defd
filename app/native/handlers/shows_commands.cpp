/*
 * Binds the show command names to the functions that do the work, decoding arguments on the way in
 * and the result on the way out. Loading, saving, counting and PDF export answer with their own
 * value or null, and reject with the error's text. The commands that change which shows exist,
 * what they are called or which one is active answer with the whole status instead, so the page
 * gets the new state in the same reply.
 */
#include "app/native/handlers/register_commands.h"
#include "app/native/handlers/shows_ops.h"
#include "app/native/handlers/status_reply.h"
#include "app/native/session/show_switch.h"
#include "app/native/state/app_state.h"

namespace lumvik {

using Json = nlohmann::ordered_json;

void register_show_commands(CommandRegistry& registry) {
  registry.add("load_show", [](CommandCall& call) {
    auto show = load_show(call.state(), call.args.text("id"));
    if (!show) return call.reply.reject_text(show.error().message);
    // Two layers: the outer result tells whether reading failed, the inner optional whether there
    // is a document. A show without one answers null, not an error.
    if (!*show) return call.reply.resolve_null();
    call.reply.resolve(**show);
  });
  registry.add("save_show", [](CommandCall& call) {
    const Json show = call.args.json("show");
    auto saved = save_show(call.state(), call.shell, call.args.text("id"), show);
    if (!saved) return call.reply.reject_text(saved.error().message);
    call.reply.resolve_null();
  });
  registry.add("switch_show", [](CommandCall& call) {
    AppShowSwitchLive live(call.state());
    // The change is an argument of the reply call, so it has finished before the status snapshot
    // is built.
    respond_with_status(call.reply, call.state(), switch_active_show(call.state(), live, call.args.text("id")));
  });
  registry.add("create_show", [](CommandCall& call) {
    AppShowSwitchLive live(call.state());
    const Json stage = call.args.json("stage");
    // The pointer is never null here; a JSON null in stage is what makes create_show skip writing
    // a document.
    respond_with_status(call.reply, call.state(), create_show(call.state(), live, call.args.text("name"), &stage));
  });
  registry.add("duplicate_show", [](CommandCall& call) {
    AppShowSwitchLive live(call.state());
    respond_with_status(call.reply, call.state(),
                        duplicate_show(call.state(), live, call.args.text("id"), call.args.text("name")));
  });
  registry.add("rename_show", [](CommandCall& call) {
    respond_with_status(call.reply, call.state(), rename_show(call.state(), call.args.text("id"), call.args.text("name")));
  });
  registry.add("delete_show", [](CommandCall& call) {
    AppShowSwitchLive live(call.state());
    respond_with_status(call.reply, call.state(),
                        delete_show(call.state(), live, call.args.text("id"), call.args.boolean("deleteRecordings")));
  });
  registry.add("count_show_recordings", [](CommandCall& call) {
    auto count = count_show_recordings(call.state(), call.args.text("id"));
    if (!count) return call.reply.reject_text(count.error().message);
    call.reply.resolve(Json(*count));
  });
  registry.add("export_plan_pdf", [](CommandCall& call) {
    auto written = export_plan_pdf(call.state(), call.args.text("path"), call.args.text("pdf"));
    if (!written) return call.reply.reject_text(written.error().message);
    call.reply.resolve_null();
  });
}

}  // namespace lumvik
