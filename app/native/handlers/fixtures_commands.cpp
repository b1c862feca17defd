/*
 * Serves the commands for stored user fixtures and for fixture files at a given path. The store is
 * reached only inside user_fixtures.with, while the file commands must first obtain a usable path
 * from the text they receive. Any failing step rejects with its error message and ends the
 * handler.
 */
#include "app/native/handlers/register_commands.h"
#include "app/native/state/app_state.h"
#include "core/files/write_guard.h"
#include "core/fixtures/fixture_file.h"
#include "core/fixtures/user_fixture_store.h"

namespace lumvik {

using Json = nlohmann::ordered_json;

void register_fixture_commands(CommandRegistry& registry) {
  registry.add("list_user_fixtures", [](CommandCall& call) {
    // The list becomes JSON inside the callback, so no reference into the store is needed once it
    // returns.
    const Json list = call.state().user_fixtures.with(
        [](const UserFixtureStore& store) { return user_fixture_list_json(list_user_fixtures(store)); });
    call.reply.resolve(list);
  });
  registry.add("save_user_fixture", [](CommandCall& call) {
    const Json fixture = call.args.json("fixture");
    auto saved = call.state().user_fixtures.with(
        [&](const UserFixtureStore& store) { return save_user_fixture(store, fixture); });
    if (!saved) return call.reply.reject_text(saved.error().message);
    call.reply.resolve_null();
  });
  registry.add("delete_user_fixture", [](CommandCall& call) {
    auto deleted = call.state().user_fixtures.with(
        [&](const UserFixtureStore& store) { return delete_user_fixture(store, call.args.text("id")); });
    if (!deleted) return call.reply.reject_text(deleted.error().message);
    call.reply.resolve_null();
  });
  registry.add("export_fixture_file", [](CommandCall& call) {
    const Json file = call.args.json("file");
    // Path text alone is not enough to export: the target has to come out of the save grants.
    // Their lock lasts only for this statement, so the file is written without holding it.
    auto path = take_export_target(*call.state().save_grants.lock(), call.args.text("path"));
    // A refused target is turned into a failed Result<void>, so both kinds of failure share the
    // check below and nothing is exported.
    auto exported = path ? export_fixture_file(*path, file) : Result<void>(std::unexpected(path.error()));
    if (!exported) return call.reply.reject_text(exported.error().message);
    call.reply.resolve_null();
  });
  registry.add("read_fixture_file", [](CommandCall& call) {
    // Text that cannot become a path rejects before any file is read.
    auto path = path_from_text(call.args.text("path"));
    if (!path) return call.reply.reject_text(path.error().message);
    auto content = read_fixture_file(*path);
    if (!content) return call.reply.reject_text(content.error().message);
    call.reply.resolve(*content);
  });
}

}  // namespace lumvik
