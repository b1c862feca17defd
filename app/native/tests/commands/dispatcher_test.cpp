// The dispatcher over every command of the table: exact names, argument decoding with the
// exact refusal texts, and no body run for a refused request.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "app/native/commands/arg_decoder.h"
#include "app/native/commands/command_table.h"
#include "app/native/commands/dispatcher.h"
#include "core/base/format_text.h"
#include "app/native/handlers/register_commands.h"
#include "support/fake_shell.h"
#include "support/thread_task_runner.h"

namespace lumvik {
namespace {

using nlohmann::json;
using testing::Answer;
using testing::FakeShell;
using testing::ThreadTaskRunner;

// One accepted value for each kind, so that a test can spoil a single argument and know that the
// others are not the cause of a refusal.
json valid_value(ArgKind kind) {
  switch (kind) {
    case ArgKind::Text: case ArgKind::OptionalText: return "x";
    case ArgKind::Bool: return true;
    case ArgKind::OptionalNumber: return 1.5;
    case ArgKind::I32: return -40;
    case ArgKind::U64: return 5;
    case ArgKind::Json: return json::object();
    // The number has to match the channel that the fixture opens for the window "main". With
    // another id, commands that take a channel would be refused even in the tests that expect them
    // to run.
    case ArgKind::Channel: return "__CHANNEL__:7";
    case ArgKind::MenuState: return json::object();
    case ArgKind::Usage: return json::object();
    // The `event` tag must be one of the variants listed in the refusal text for `jump` below; an
    // unknown tag is refused.
    case ArgKind::UsageEvent: return json{{"event", "renderer_start_failed"}};
    case ArgKind::Looks: case ArgKind::Autoloops: return json::array();
  }
  return nullptr;
}

// `reason` is only the tail of the refusal. The test puts the argument's key and the command's
// name in front of it, so one entry serves all arguments of that kind.
struct WrongValue {
  json value;
  std::string reason;
};

// Values of the wrong kind, each with the reader's description of the mismatch.
std::vector<WrongValue> wrong_values(ArgKind kind) {
  switch (kind) {
    case ArgKind::Text: case ArgKind::OptionalText:
      return {{7, "invalid type: integer `7`, expected a string"}, {json::array(), "invalid type: sequence, expected a string"}};
    case ArgKind::Bool:
      return {{"yes", "invalid type: string \"yes\", expected a boolean"}, {1, "invalid type: integer `1`, expected a boolean"}};
    case ArgKind::OptionalNumber: return {{"fast", "invalid type: string \"fast\", expected f64"}};
    case ArgKind::I32:
      // The two large numbers lie one step outside the 32-bit range, which runs from -2147483648
      // to 2147483647. They are whole, so the text says "invalid value" where the fraction gets
      // "invalid type". A number in quotes is refused too, not converted.
      return {{12.5, "invalid type: floating point `12.5`, expected i32"},
              {"5", "invalid type: string \"5\", expected i32"},
              {2147483648LL, "invalid value: integer `2147483648`, expected i32"},
              {-2147483649LL, "invalid value: integer `-2147483649`, expected i32"}};
    case ArgKind::U64:
      // Minus one is an integer outside the range and gets "invalid value"; a fraction is the
      // wrong type. Null counts as a wrong type here because this kind is not one of the optional
      // ones.
      return {{-1, "invalid value: integer `-1`, expected u64"},
              {1.5, "invalid type: floating point `1.5`, expected u64"},
              {nullptr, "invalid type: null, expected u64"}};
    // With an empty list the wrong-type test has nothing to send for this kind. What it does
    // refuse, a value nested too deeply, has a test of its own.
    case ArgKind::Json: return {};
    case ArgKind::Channel:
      // Four ways to miss the one open channel: a bare number, a well-formed text with an id that
      // was not opened, an id with a letter after it, and an object in place of the text. The
      // refusal quotes a text without quotation marks and an object as JSON.
      return {{7, "invalid channel value `7`, expected a string in the `__CHANNEL__:ID` format"},
              {"__CHANNEL__:8", "invalid channel value `__CHANNEL__:8`, expected a string in the `__CHANNEL__:ID` format"},
              {"__CHANNEL__:7x", "invalid channel value `__CHANNEL__:7x`, expected a string in the `__CHANNEL__:ID` format"},
              {json{{"__lumvikChannel", -7}}, "invalid channel value `{\"__lumvikChannel\":-7}`, expected a string in the `__CHANNEL__:ID` format"}};
    case ArgKind::MenuState: return {{"x", "invalid type: string \"x\", expected struct MenuState"}};
    case ArgKind::Usage: return {{nullptr, "invalid type: null, expected struct Usage"}, {3, "invalid type: integer `3`, expected struct Usage"}};
    case ArgKind::UsageEvent:
      return {{5, "invalid type: integer `5`, expected internally tagged enum Action"},
              {json{{"event", "jump"}}, "unknown variant `jump`, expected one of `fixture_added`, `renderer_start_failed`, `describe_plan`, `render_performance`"}};
    case ArgKind::Looks: case ArgKind::Autoloops: return {{json::object(), "invalid type: map, expected a sequence"}};
  }
  return {};
}

// Decides which outcome the missing-key test expects: these kinds may be left out or be null, and
// the rest must be present.
bool optional_kind(ArgKind kind) { return kind == ArgKind::OptionalText || kind == ArgKind::OptionalNumber; }

// A dispatcher whose every command has a body that counts its runs and resolves null.
class EveryCommand : public ::testing::Test {
 protected:
  // The registry is moved into the dispatcher, so the readers and all bodies have to be added
  // before `emplace`. The null first argument works here because the bodies touch nothing but the
  // fixture's own members.
  EveryCommand() {
    shell.open_channel("main", 7);
    CommandRegistry registry;
    register_send_request_readers(registry);
    for (const auto& command : command_table()) {
      registry.add(command.name, [this](CommandCall& call) {
        // The counter and the arguments are set before the reply, so a test that reads them after
        // its answer sees the values of this call.
        ++runs;
        last_args = call.args;
        call.reply.resolve_null();
      });
    }
    dispatcher.emplace(nullptr, shell, tasks, std::move(registry));
  }

  // A command without arguments gets an empty object.
  static json valid_payload(const CommandSpec& command) {
    json payload = json::object();
    for (const auto& arg : command.args) payload[std::string(arg.key)] = valid_value(arg.kind);
    return payload;
  }

  Answer send(std::string_view name, json args) { return testing::call(*dispatcher, std::string(name), std::move(args)); }

  // Members are destroyed in reverse order, so the dispatcher goes before the shell and the task
  // runner it was built with, and before the counter and the arguments that its bodies write.
  FakeShell shell;
  ThreadTaskRunner tasks;
  // Atomic because some commands run their body on a thread of the task runner while the test
  // reads the count on its own.
  std::atomic<int> runs = 0;
  CommandArgs last_args;
  std::optional<Dispatcher> dispatcher;
};

TEST_F(EveryCommand, runs_each_command_with_valid_arguments_and_ignores_unknown_keys) {
  for (const auto& command : command_table()) {
    SCOPED_TRACE(command.name);
    json payload = valid_payload(command);
    payload["notAnArgument"] = "ignored";
    // Comparing with the count just before the call shows that this one request ran the body
    // exactly once, whatever ran earlier in the loop.
    const int before = runs;
    const Answer answer = send(command.name, payload);
    EXPECT_TRUE(answer.resolved) << answer.json;
    EXPECT_EQ(answer.json, "null");
    EXPECT_EQ(runs, before + 1);
  }
}

TEST_F(EveryCommand, refuses_names_that_are_not_exact) {
  for (const auto& command : command_table()) {
    std::string capital(command.name);
    capital[0] = static_cast<char>(std::toupper(capital[0]));
    std::string camel;
    // Drops an underscore and raises the letter after it, so "load_show" becomes "loadShow"; `++i`
    // steps past that letter so that it is not added twice. An underscore at the very end would be
    // kept.
    for (std::size_t i = 0; i < command.name.size(); ++i) {
      if (command.name[i] == '_' && i + 1 < command.name.size()) {
        camel += static_cast<char>(std::toupper(command.name[++i]));
      } else {
        camel += command.name[i];
      }
    }
    for (const std::string& name : {capital, std::string(command.name) + " ", " " + std::string(command.name), camel}) {
      if (name == command.name) continue;  // "playback" has no underscore
      // The arguments are valid, so the name is the only thing left to refuse. For "load_show" the
      // four names are "Load_show", "load_show " with a space after, " load_show" with one before,
      // and "loadShow".
      const Answer answer = send(name, valid_payload(command));
      EXPECT_FALSE(answer.resolved);
      EXPECT_EQ(answer.json, json(format_text("Command {} not found", name)).dump());
    }
  }
  EXPECT_EQ(runs, 0);
}

TEST_F(EveryCommand, refuses_a_missing_required_key_and_runs_without_a_missing_optional_one) {
  for (const auto& command : command_table()) {
    for (const auto& arg : command.args) {
      SCOPED_TRACE(format_text("{} {}", command.name, arg.key));
      json payload = valid_payload(command);
      // One key goes at a time, so the refusal has to name exactly this one.
      payload.erase(std::string(arg.key));
      const int before = runs;
      const Answer absent = send(command.name, payload);
      if (optional_kind(arg.kind)) {
        EXPECT_TRUE(absent.resolved) << absent.json;
        EXPECT_EQ(runs, before + 1);
        // An explicit null must count like a missing key: the body runs again, and the decoded
        // arguments report that there is no value.
        payload[std::string(arg.key)] = nullptr;
        EXPECT_TRUE(send(command.name, payload).resolved);
        EXPECT_TRUE(last_args.none(arg.key));
        continue;
      }
      EXPECT_FALSE(absent.resolved);
      EXPECT_EQ(absent.json, json(format_text("invalid args `{}` for command `{}`: command {} missing required key {}",
                                              arg.key, command.name, command.name, arg.key))
                                 .dump());
      EXPECT_EQ(runs, before);
    }
  }
}

TEST_F(EveryCommand, refuses_wrong_types_fractions_and_numbers_out_of_range) {
  for (const auto& command : command_table()) {
    for (const auto& arg : command.args) {
      for (const auto& wrong : wrong_values(arg.kind)) {
        SCOPED_TRACE(format_text("{} {} {}", command.name, arg.key, wrong.value.dump()));
        json payload = valid_payload(command);
        // Only this argument is wrong. For `ms` of set_music_offset and 12.5 the whole text is
        // "invalid args `ms` for command `set_music_offset`: invalid type: floating point `12.5`,
        // expected i32".
        payload[std::string(arg.key)] = wrong.value;
        const int before = runs;
        const Answer answer = send(command.name, payload);
        EXPECT_FALSE(answer.resolved);
        EXPECT_EQ(answer.json,
                  json(format_text("invalid args `{}` for command `{}`: {}", arg.key, command.name, wrong.reason)).dump());
        EXPECT_EQ(runs, before);
      }
    }
  }
}

// Hostile sizes: a value nested past the limit never reaches a body, and no refusal carries
// a huge input back.
TEST_F(EveryCommand, refuses_deep_values_and_quotes_at_most_a_prefix_of_huge_ones) {
  json deep = json::array();
  // Each pass wraps the value in one more array, which makes 10001 levels with the innermost, far
  // past the limit of 512 named in the refusal. Moving the old value avoids a deep copy on each
  // pass.
  for (int i = 0; i < 10'000; ++i) deep = json::array({std::move(deep)});
  const std::string huge(10'000'000, 'x');
  for (const auto& command : command_table()) {
    for (const auto& arg : command.args) {
      SCOPED_TRACE(format_text("{} {}", command.name, arg.key));
      json payload = valid_payload(command);
      if (arg.kind == ArgKind::Json) {
        payload[std::string(arg.key)] = deep;
        const Answer answer = send(command.name, payload);
        EXPECT_FALSE(answer.resolved);
        EXPECT_EQ(answer.json, json(format_text("invalid args `{}` for command `{}`: nested deeper than 512 levels",
                                                arg.key, command.name))
                                   .dump());
      } else if (arg.kind == ArgKind::Bool || arg.kind == ArgKind::Channel) {
        // The refusal for a wrong boolean quotes the value it was given, so an answer under 600
        // bytes to ten million bytes of input shows that the quote was cut short. The channel's
        // refusal has to keep to the same limit.
        payload[std::string(arg.key)] = huge;
        const Answer answer = send(command.name, payload);
        EXPECT_FALSE(answer.resolved);
        EXPECT_LT(answer.json.size(), 600u);
      }
    }
  }
  // The text for an unknown command repeats the name, so this path needs a cut as well.
  const Answer unknown = send(huge, json::object());
  EXPECT_FALSE(unknown.resolved);
  EXPECT_LT(unknown.json.size(), 300u);
  EXPECT_EQ(runs, 0);
}

// Every text is measured before it is read: one byte past its row's bound is refused with
// the row's message or "too long", and the bound itself still runs the body.
TEST_F(EveryCommand, refuses_a_text_past_its_bound_before_the_body_runs) {
  int expected_runs = 0;
  for (const auto& command : command_table()) {
    for (const auto& arg : command.args) {
      // Only kinds that can arrive as a text are measured here.
      if (arg.kind != ArgKind::Text && arg.kind != ArgKind::OptionalText && arg.kind != ArgKind::Channel) continue;
      SCOPED_TRACE(format_text("{} {}", command.name, arg.key));
      json payload = valid_payload(command);
      // The letter takes one byte, so the length of this string is its size in bytes and passes
      // the bound by exactly one.
      payload[std::string(arg.key)] = std::string(arg.max_bytes + 1, 'x');
      const Answer refused = send(command.name, payload);
      EXPECT_FALSE(refused.resolved);
      const std::string message = arg.too_long.empty()
                                      ? format_text("invalid args `{}` for command `{}`: too long", arg.key, command.name)
                                      : std::string(arg.too_long);
      EXPECT_EQ(refused.json, json(message).dump());
      EXPECT_EQ(runs, expected_runs);
      // A run of x is not a channel reference at any length, so the accepting half of the test
      // cannot apply to a channel.
      if (arg.kind == ArgKind::Channel) continue;
      payload[std::string(arg.key)] = std::string(arg.max_bytes, 'x');
      EXPECT_TRUE(send(command.name, payload).resolved);
      // The expected count goes up only for a text of exactly the permitted size. The check after
      // the refusal compares with the unraised count, so a body that ran for the longer text would
      // show.
      EXPECT_EQ(runs, ++expected_runs);
    }
  }
  // The message speaks of characters while the bound counts bytes. A character takes at most four
  // bytes in UTF-8, so 5000 of them fit in 20000 bytes, and 20001 is past both measures.
  const Answer described = send("send_problem_report", json{{"description", std::string(20'001, 'x')}});
  EXPECT_EQ(described.json, R"("Describe the problem in up to 5000 characters.")");
}

TEST_F(EveryCommand, reports_the_first_failing_argument_in_table_order) {
  // Two things are wrong at once: `id` is missing and `deleteRecordings` is a text. The answer
  // names `id`, so the order of the table decides, not the order or content of the request.
  const Answer answer = send("delete_show", json{{"deleteRecordings", "no"}});
  EXPECT_EQ(answer.json, json("invalid args `id` for command `delete_show`: command delete_show missing required key id").dump());
  // Arguments that are not an object are treated as having no keys, so the first required one is
  // reported missing; there is no separate text for this case.
  const Answer not_object = send("switch_show", json::array({"a"}));
  EXPECT_EQ(not_object.json,
            json("invalid args `id` for command `switch_show`: command switch_show missing required key id").dump());
}

TEST(Dispatcher, answers_a_command_without_a_body_with_not_found) {
  FakeShell shell;
  ThreadTaskRunner tasks;
  Dispatcher dispatcher(nullptr, shell, tasks, CommandRegistry{});
  auto responder = std::make_shared<testing::RecordingResponder>();
  // The name is in the table but the registry is empty. The `id` has the wrong type as well, and
  // the answer is still "not found", so the search for a body comes before the arguments are
  // decoded.
  EXPECT_FALSE(dispatcher.dispatch(CommandRequest{"main", "load_show", json{{"id", 7}}, responder}));
  EXPECT_EQ(responder->wait().json, json("Command load_show not found").dump());
}

TEST(Dispatcher, spot_checks_of_the_exact_texts) {
  struct Case {
    std::string command;
    json args;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"load_show", json::object(),
       "invalid args `id` for command `load_show`: command load_show missing required key id"},
      {"load_show", json{{"id", 7}}, "invalid args `id` for command `load_show`: invalid type: integer `7`, expected a string"},
      {"set_music_offset", json{{"ms", 12.5}},
       "invalid args `ms` for command `set_music_offset`: invalid type: floating point `12.5`, expected i32"},
      {"soundswitch_undo_send", json{{"path", "/p"}, {"atMs", -1}, {"force", false}},
       "invalid args `atMs` for command `soundswitch_undo_send`: invalid value: integer `-1`, expected u64"},
      {"playback", json{{"action", "play"}, {"value", "x"}},
       "invalid args `value` for command `playback`: invalid type: string \"x\", expected f64"},
      {"report_usage", json{{"usage", nullptr}},
       "invalid args `usage` for command `report_usage`: invalid type: null, expected struct Usage"},
      {"soundswitch_send_autoloops",
       json{{"path", "/p"}, {"autoloops", json::array({json{{"venue", "xyz"}, {"slot", 1}}})}},
       "invalid args `autoloops` for command `soundswitch_send_autoloops`: not a GUID: xyz"},
  };
  FakeShell shell;
  ThreadTaskRunner tasks;
  CommandRegistry registry;
  register_send_request_readers(registry);
  int runs = 0;
  for (const auto& c : cases) {
    // Some commands occur in more than one case, load_show for example, so a body is added only
    // when the registry has none under that name yet.
    if (!registry.find(c.command)) registry.add(c.command, [&runs](CommandCall& call) { ++runs; call.reply.resolve_null(); });
  }
  Dispatcher dispatcher(nullptr, shell, tasks, std::move(registry));
  for (const auto& c : cases) {
    const Answer answer = testing::call(dispatcher, c.command, c.args);
    EXPECT_FALSE(answer.resolved);
    EXPECT_EQ(answer.json, json(c.text).dump());
  }
  // The bodies would have resolved null, so a count of zero shows that all the refusals came from
  // decoding.
  EXPECT_EQ(runs, 0);
}

TEST(Dispatcher, runs_task_commands_off_the_request_thread_and_sync_ones_on_it) {
  FakeShell shell;
  ThreadTaskRunner tasks;
  CommandRegistry registry;
  std::thread::id sync_thread, task_thread;
  // The id is stored before the reply is given, so it is in place once the call below has its
  // answer.
  registry.add("get_status", [&](CommandCall& call) { sync_thread = std::this_thread::get_id(); call.reply.resolve_null(); });
  registry.add("open_settings", [&](CommandCall& call) { task_thread = std::this_thread::get_id(); call.reply.resolve_null(); });
  Dispatcher dispatcher(nullptr, shell, tasks, std::move(registry));
  testing::call(dispatcher, "get_status", json::object());
  testing::call(dispatcher, "open_settings", json::object());
  // A "sync" command runs inside the call, on the thread that made the request. One that runs as a
  // task must leave that thread free, so its id has to differ.
  EXPECT_TRUE(sync_thread == std::this_thread::get_id());
  EXPECT_TRUE(task_thread != std::this_thread::get_id());
}

TEST(Dispatcher, answers_once_even_when_a_body_forgets_or_answers_twice) {
  FakeShell shell;
  ThreadTaskRunner tasks;
  CommandRegistry registry;
  // This body returns without a reply. The dispatcher then answers for it with a text that names
  // the command, so the caller is not left waiting.
  registry.add("get_status", [](CommandCall&) {});
  // The first answer stands and the later rejection is dropped: the responder counts one answer,
  // and it is the resolved one.
  registry.add("test_panic", [](CommandCall& call) { call.reply.resolve_null(); call.reply.reject_text("late"); });
  Dispatcher dispatcher(nullptr, shell, tasks, std::move(registry));
  auto forgotten = std::make_shared<testing::RecordingResponder>();
  dispatcher.dispatch(CommandRequest{"main", "get_status", json::object(), forgotten});
  EXPECT_EQ(forgotten->wait().json, json("command get_status gave no reply").dump());
  auto twice = std::make_shared<testing::RecordingResponder>();
  dispatcher.dispatch(CommandRequest{"main", "test_panic", json::object(), twice});
  EXPECT_EQ(twice->count(), 1u);
  EXPECT_TRUE(twice->wait().resolved);
}

TEST(ArgDecoder, takes_a_byte_channel_of_the_calling_window_by_its_reference_text_only) {
  FakeShell shell;
  const auto channel = shell.open_channel("mini", 3);
  const CommandSpec* subscribe = find_command("subscribe_dmx");
  const auto args = decode_args(*subscribe, json{{"onFrames", "__CHANNEL__:3"}}, ArgSource{&shell, "mini"});
  // Stops the test on a refusal, since the next check reads the decoded arguments, which exist
  // only on success.
  ASSERT_TRUE(args) << args.error().message;
  EXPECT_EQ(args->channel("onFrames"), channel);
  // The same text from another window is refused: id 3 was opened for "mini", and a channel can be
  // used only by the window it belongs to.
  EXPECT_FALSE(decode_args(*subscribe, json{{"onFrames", "__CHANNEL__:3"}}, ArgSource{&shell, "main"}));
  // Here the window is the right one and the id is open, so the object form itself is what gets
  // refused.
  EXPECT_FALSE(decode_args(*subscribe, json{{"onFrames", json{{"__lumvikChannel", 3}}}}, ArgSource{&shell, "mini"}));
}

}  // namespace
}  // namespace lumvik
