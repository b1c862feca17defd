// The update commands through the dispatcher, against an update service on loopback and a
// temporary install tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/native/session/recording_session.h"
#include "app/native/session/update_session.h"
#include "app/native/startup/program.h"
#include "core/files/tests/temp_folder.h"
#include "core/update/tests/update_service.h"
#include "support/test_app.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using namespace lumvik::testing;
using namespace std::chrono_literals;
using nlohmann::json;

// A tree "<root>/current -> lumvik-0.35.0" as the program would run from.
InstallTree make_tree(const fs::path& root) {
  fs::create_directories(root / "lumvik-0.35.0");
  std::ofstream(root / "lumvik-0.35.0" / "lumvik") << "old";
  // The link's target is a bare name, resolved from the link's own folder. Reading the link later
  // therefore gives "lumvik-0.36.0" and not a full path.
  fs::create_directory_symlink("lumvik-0.35.0", root / "current");
  return InstallTree{root, root / "lumvik-0.35.0"};
}

// TestApp's own update state has no updater, so this adds a second one with its own handle and
// dispatcher, while the shell, the application state and the tasks stay those of app. The order of
// the members counts: service, tree and app must exist before update and handle are built from
// them.
struct UpdateApp {
  UpdateService service;
  TempFolder folder;
  InstallTree tree = make_tree(folder / "install");
  TestApp app;
  UpdateState update{app.state.paths.skipped_update, Updater{service.settings(), tree}};
  AppHandle handle{app.shell, app.state, update, app.gdtf_share};
  std::unique_ptr<Dispatcher> dispatcher;
  std::vector<fs::path> restarts;

  UpdateApp() {
    CommandRegistry registry;
    register_all_commands(registry);
    dispatcher = std::make_unique<Dispatcher>(&handle, app.shell, app.tasks, std::move(registry));
    // Stands in for the real restart: the path is noted, and the test program goes on running.
    update.restart = [this](const fs::path& next) { restarts.push_back(next); };
  }
  ~UpdateApp() {
    // Waiting here is needed although app waits in its own destructor: update and handle are
    // destroyed before app, and a task still running would use them after their end.
    dispatcher.reset();
    app.tasks.wait_idle();
  }
  Answer call(std::string command, json args = json::object()) {
    return testing::call(*dispatcher, std::move(command), std::move(args));
  }
  json check(bool manual) {
    const auto answer = call("check_for_update", {{"manual", manual}});
    EXPECT_TRUE(answer.resolved) << answer.json;
    return json::parse(answer.json);
  }
};

TEST(UpdateCommands, without_an_updater_nothing_is_asked) {
  TestApp app;
  EXPECT_EQ(app.call("updates_enabled").json, "false");
  // The manual check gets null as well, not an error.
  for (bool manual : {false, true}) EXPECT_EQ(app.call("check_for_update", {{"manual", manual}}).json, "null");
}

TEST(UpdateCommands, a_skipped_version_hides_only_the_automatic_check) {
  UpdateApp test;
  ASSERT_TRUE(test.service.key.ok());
  test.service.offer(test.service.manifest("0.36.0"));
  EXPECT_EQ(test.call("updates_enabled").json, "true");
  ASSERT_TRUE(test.call("skip_update_version", {{"version", "0.36.0"}}).resolved);
  // A space in place of the second dot is enough to make the version invalid.
  EXPECT_EQ(test.call("skip_update_version", {{"version", "0.36 0"}}).json, R"("invalid version")");
  // Written by hand with a line end, so the skipped version has to match 0.36.0 without its
  // newline.
  std::ofstream(test.update.skipped_path) << "0.36.0\n";
  EXPECT_EQ(test.check(false), nullptr);
  // The skipped offer isn't put in the slot either, so the automatic check leaves nothing to
  // download.
  EXPECT_FALSE(test.update.slots.lock()->available);
  // The manual check finds the same offer although the skip file still names it.
  const json found = test.check(true);
  EXPECT_EQ(found["version"], "0.36.0");
  EXPECT_EQ(found["currentVersion"], "0.35.0");
  EXPECT_EQ(found["ready"], false);
  // A file with only white space counts as no skipped version, so the automatic check offers
  // 0.36.0 again.
  std::ofstream(test.update.skipped_path) << "  \n";
  EXPECT_EQ(test.check(false)["version"], "0.36.0");
}

TEST(UpdateCommands, release_texts_are_passed_on_unchanged_and_damaged_notes_give_none) {
  UpdateApp test;
  // Text with markup has to come back as the very same string, neither escaped nor shortened, in
  // the notes and in the release notes alike.
  const std::string script = "<img src=x onerror=alert(1)>";
  // The manifest lists release notes as pairs of version and notes. The answer expected below has
  // turned each pair into an object with the keys "version" and "notes".
  const json notes = json::array({json::array({"0.36.0", json::array({{{"type", "new"}, {"text", {{"en", script}}}}})})});
  test.service.offer(test.service.manifest("0.36.0", {{"notes", script}, {"releaseNotes", notes}}));
  const json found = test.check(true);
  EXPECT_EQ(found["notes"], script);
  EXPECT_EQ(found["releaseNotes"], json::parse(R"([{"version":"0.36.0","notes":[{"type":"new","text":{"en":")" +
                                                script + R"("}}]}])"));
  // Goes around check(), whose plain json would sort the keys and hide the order in which they
  // were sent.
  const auto ordered = nlohmann::ordered_json::parse(test.call("check_for_update", {{"manual", true}}).json);
  std::vector<std::string> keys;
  for (const auto& [key, value] : ordered.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"version", "currentVersion", "notes", "releaseNotes", "ready"}));

  // An entry without a version empties the list, but the check itself still answers with the
  // update.
  test.service.offer(test.service.manifest("0.36.0", {{"releaseNotes", json::array({{{"notes", json::array()}}})}}));
  EXPECT_EQ(test.check(true)["releaseNotes"], json::array());
}

TEST(UpdateCommands, a_download_sends_progress_keeps_the_checked_archive_and_a_later_check_decides_its_fate) {
  UpdateApp test;
  test.service.offer(test.service.manifest("0.36.0"));
  EXPECT_EQ(test.call("download_update").json, R"("There is no update to install. Check for updates first.")");
  // A refusal has to clear the flag, or the next try would be told that a download is already
  // running.
  EXPECT_FALSE(test.update.downloading.load());

  test.check(false);
  const auto answer = test.call("download_update");
  ASSERT_TRUE(answer.resolved) << answer.json;
  EXPECT_EQ(answer.json, R"("0.36.0")");
  std::vector<Event> events;
  // The shell records events of every kind, so only the progress ones are picked out.
  for (const auto& event : test.app.shell.events()) {
    if (event.name == "lumvik://update-progress") events.push_back(event);
  }
  ASSERT_FALSE(events.empty());
  // How many events come is left open. The last one has to report the full size, with downloaded
  // equal to total.
  EXPECT_EQ(json::parse(events.back().payload),
            (json{{"downloaded", test.service.archive.size()}, {"total", test.service.archive.size()}}));
  EXPECT_EQ(events.back().window, "main");

  EXPECT_EQ(test.check(false)["ready"], true);  // the same version: kept
  EXPECT_TRUE(test.update.slots.lock()->downloaded);
  test.service.offer(test.service.manifest("0.37.0"));
  EXPECT_EQ(test.check(false)["ready"], false);  // another version: dropped
  EXPECT_FALSE(test.update.slots.lock()->downloaded);
}

TEST(UpdateCommands, a_refused_archive_is_not_kept) {
  UpdateApp test;
  auto changed = test.service.archive;
  // Flips one bit in the middle. The length stays the same, so comparing sizes alone would not
  // notice the change.
  changed[changed.size() / 2] ^= 1;
  test.service.offer(test.service.manifest("0.36.0"), HttpResponse(200, {}, std::string(changed.begin(), changed.end())));
  test.check(false);
  EXPECT_FALSE(test.call("download_update").resolved);
  EXPECT_FALSE(test.update.slots.lock()->downloaded);
  // The flag is cleared after a failed download too, so another try stays possible.
  EXPECT_FALSE(test.update.downloading.load());
}

TEST(UpdateCommands, a_second_download_is_refused_and_a_newer_check_meanwhile_drops_the_first) {
  UpdateApp test;
  // The archive comes slowly: its headers at once, the body only when the test lets it.
  std::mutex gate;
  // Locked by the test's own thread before the download starts, and unlocked by the same thread
  // further down, as a std::mutex requires. Until then the archive's route can't answer.
  gate.lock();
  test.service.offer(test.service.manifest("0.36.0"));
  test.check(false);
  test.service.server.route("GET", "/lumvik.zip", [&](const HttpRequest&) {
    std::lock_guard wait(gate);
    return test.service.archive_answer();
  });
  // Written by the download thread and read only after join(), so it needs no lock.
  Answer first;
  std::thread downloading([&] { first = test.call("download_update"); });
  while (!test.update.downloading.load()) std::this_thread::sleep_for(5ms);
  // The first download is still held at the gate, so this second call must be answered by the flag
  // without waiting for the archive.
  EXPECT_EQ(test.call("download_update").json, R"("The update is already downloading.")");
  test.service.offer(test.service.manifest("0.37.0"));
  // The flag may be set before the first download has asked for its archive. The gate is therefore
  // put up again after the new offer, so that a late request waits as well.
  test.service.server.route("GET", "/lumvik.zip", [&](const HttpRequest&) {
    std::lock_guard wait(gate);
    return test.service.archive_answer();
  });
  EXPECT_EQ(test.check(true)["version"], "0.37.0");
  gate.unlock();
  downloading.join();
  EXPECT_TRUE(first.resolved) << first.json;
  // The late download is no failure, but it answers null in place of its version: by the time
  // 0.36.0 has arrived, the check has made 0.37.0 the available update, so the archive is dropped.
  EXPECT_EQ(first.json, "null");
  EXPECT_FALSE(test.update.slots.lock()->downloaded);
}

TEST(UpdateCommands, restart_installs_into_a_new_tree_refused_while_recording_and_the_exit_installs_once) {
  UpdateApp test;
  test.service.offer(test.service.manifest("0.36.0"));
  EXPECT_EQ(test.call("restart_to_update").json, R"("There is no update to install. Check for updates first.")");
  // The refused attempt must give the flag back, or the real one below would hear that an update
  // is already installing.
  EXPECT_FALSE(test.update.installing.load());
  test.check(false);
  ASSERT_TRUE(test.call("download_update").resolved);

  // TestApp doesn't load the shows store by itself, so it is loaded here before a recording is
  // started.
  auto store = load_shows_store(test.app.state.paths.shows_dir, test.app.state.paths.recordings_root);
  ASSERT_TRUE(store);
  *test.app.state.shows_store.lock() = std::move(*store);
  ASSERT_TRUE(start_recording(test.app.state, test.update, "Gig", "2024-05-01T10:00:00Z"));
  EXPECT_EQ(test.call("restart_to_update").json, R"("Stop the recording before updating.")");
  // Being refused because of a recording clears the flag too, so the restart works once the
  // recording has stopped.
  EXPECT_FALSE(test.update.installing.load());
  ASSERT_TRUE(stop_recording(test.app.state));

  // Answers nothing on success: the program restarts.
  auto responder = std::make_shared<RecordingResponder>();
  // Dispatched by hand because call() waits for an answer, and a successful restart never gives
  // one. The end of the task is awaited instead.
  test.dispatcher->dispatch(CommandRequest{"main", "restart_to_update", json::object(), responder});
  test.app.tasks.wait_idle();
  EXPECT_EQ(responder->count(), 0u);
  ASSERT_EQ(test.restarts.size(), 1u);
  EXPECT_EQ(fs::read_symlink(test.tree.current_link()), "lumvik-0.36.0");
  // The path to restart goes through the "current" link, which by now leads to the new tree.
  EXPECT_EQ(test.restarts[0], test.tree.current_program());
  EXPECT_TRUE(fs::exists(test.tree.root / "lumvik-0.35.0" / "lumvik"));  // kept until the new one starts
  // After a success the flag stays set, unlike after the refusals above, and this is what turns
  // the next request away.
  EXPECT_TRUE(test.update.installing.load());
  EXPECT_EQ(test.call("restart_to_update").json, R"("An update is already installing.")");
}

TEST(UpdateCommands, the_exit_installs_a_waiting_download_once) {
  UpdateApp test;
  test.service.offer(test.service.manifest("0.36.0"));
  test.check(false);
  ASSERT_TRUE(test.call("download_update").resolved);
  AppContext context;
  Program program(context);
  // handle_exit gets at the update state through this pointer, so it must be this test's handle
  // and not the one inside app, which has no updater.
  program.handle.store(&test.handle);
  handle_exit(program);
  EXPECT_EQ(fs::read_symlink(test.tree.current_link()), "lumvik-0.36.0");
  // With the installed tree gone, a second installation would show by bringing the folder back.
  fs::remove_all(test.tree.root / "lumvik-0.36.0");
  handle_exit(program);  // installing is set: nothing a second time
  EXPECT_FALSE(fs::exists(test.tree.root / "lumvik-0.36.0"));
}

TEST(UpdateCommands, the_whats_new_page_opens_in_the_listed_languages_only) {
  UpdateApp test;
  TempFolder folder;
  const fs::path opener = folder / "opener";
  const fs::path log = folder / "opened.txt";
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << log.string() << "'\n";
  fs::permissions(opener, fs::perms::owner_all);
  // Kept in a named string because the pointer from c_str() is valid only as long as the string
  // lives.
  const std::string opener_path = opener.string();
  test.update.open_program = opener_path.c_str();

  // The language is a valid one here, so the refusal comes from the page address that isn't set
  // yet.
  EXPECT_EQ(test.call("open_whats_new_page", {{"language", "en"}}).json,
            R"("Couldn't open the browser: this build names no what's-new page")");
  test.update.whats_new_url = "https://example.test/whats-new";
  // The match is exact: "pt" is refused though "pt-BR" is listed, "EN" for its case and "en-US"
  // for its region.
  for (const char* refused : {"pt", "EN", "en-US"}) {
    EXPECT_EQ(test.call("open_whats_new_page", {{"language", refused}}).json, R"("invalid language")") << refused;
  }
  ASSERT_TRUE(test.call("open_whats_new_page", {{"language", "pt-BR"}}).resolved);
  ASSERT_TRUE(test.call("open_whats_new_page", {{"language", "de"}}).resolved);
  // The openers are left to run on their own: wait for both lines, in whichever order.
  std::vector<std::string> lines;
  // At most 1000 rounds of 10 ms, about 10 s. If a line never comes, the comparison at the end
  // fails.
  for (int i = 0; i < 1000 && lines.size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::istringstream text(fs::exists(log) ? read_text(log) : std::string());
    // Each round reads the log from its start, so lines from the round before would be counted
    // twice.
    lines.clear();
    for (std::string line; std::getline(text, line);) lines.push_back(line);
  }
  // Sorting makes the order in which the two openers ran irrelevant: "de" comes before "pt-BR".
  std::ranges::sort(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"https://example.test/whats-new?lang=de", "https://example.test/whats-new?lang=pt-BR"}));
}

}  // namespace
}  // namespace lumvik
