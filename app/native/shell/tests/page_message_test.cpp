/*
 * Checks both ways of reading a page message against tables of texts and their expected refusals,
 * where an empty refusal means the text must be read. The pipe test adds a writer thread, so it
 * also checks that the reader stops the writer.
 */
#include "app/native/shell/page_message.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "app/native/shell/page_interface.h"

namespace lumvik {
namespace {

TEST(PageMessage, reads_the_command_and_its_arguments_or_says_why_not) {
  // A million and one empty objects make about 3 MB of text. This has to stay within
  // kMaxRequestBytes, since the length is checked first and would give another refusal.
  std::string tiny_values = R"({"cmd":"save_show","args":{"id":"a","show":[)";
  for (int i = 0; i < 1'000'000; ++i) tiny_values += "{},";
  tiny_values += "{}]}}";
  struct Case {
    const char* name;
    std::string text;
    const char* refusal;  // empty: read
  } cases[] = {
      {"a request", R"({"cmd":"load_show","args":{"id":"club"}})", ""},
      {"no arguments", R"({"cmd":"get_status"})", ""},
      {"no command", R"({"args":{}})", "malformed request"},
      {"a command that is no text", R"({"cmd":7})", "malformed request"},
      {"not an object", R"(["get_status"])", "malformed request"},
      {"not JSON", R"({"cmd":)", "malformed request"},
      {"a million empty objects", tiny_values, "malformed request: holds too many values"},
      {"nested too deep", R"({"cmd":"x","args":)" + std::string(600, '[') + std::string(600, ']') + "}",
       "malformed request: nested deeper than 512 levels"},
      {"longer than any request", std::string(kMaxRequestBytes + 1, ' '), "malformed request: too long"},
  };
  for (const Case& c : cases) {
    const auto read = read_page_message(c.text);
    // A message that was read compares as an empty string, so one check covers both outcomes.
    EXPECT_EQ(read ? std::string() : read.error(), c.refusal) << c.name;
  }
  const auto read = read_page_message(R"({"cmd":"load_show","args":{"id":"club"}})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->command, "load_show");
  EXPECT_EQ(read->args, (nlohmann::json{{"id", "club"}}));
  EXPECT_EQ(read_page_message(R"({"cmd":"get_status"})")->args, nlohmann::json::object());
}

// A long message comes in pieces from another thread: read as they come, or refused part
// way, which stops the writer; a writer past its bound makes it "too long".
TEST(PageMessage, reads_a_message_arriving_in_pieces_and_stops_its_writer_on_refusal) {
  // The array is never closed, so reading to the end would give the bare refusal; the expected
  // text shows that the count of values stopped it.
  std::string zeros = R"({"cmd":"save_show","args":[)";
  for (int i = 0; i < 3'000'000; ++i) zeros += "0,";  // no end: the reader stops before it
  struct Case {
    const char* name;
    std::string text;
    bool too_long;
    const char* refusal;
  } cases[] = {
      {"a request", R"({"cmd":"save_show","args":{"id":"a","show":{"name":"Club \u00e9"}}})", false, ""},
      {"millions of zeros", zeros, false, "malformed request: holds too many values"},
      {"past the writer's bound", R"({"cmd":"get_status"})", true, "malformed request: too long"},
  };
  for (const Case& c : cases) {
    TextPipe pipe;
    std::thread writer([&] {
      // A piece that is not taken is offered again, as the position moves only on success. Without
      // the look at stopped(), a refused text could keep this loop, and the join below, waiting.
      for (std::size_t at = 0; at < c.text.size() && !pipe.stopped();) {
        if (pipe.offer(c.text.substr(at, 1000))) {
          at += 1000;
        } else {
          std::this_thread::yield();
        }
      }
      pipe.finish(c.too_long);
    });
    const auto read = read_page_message(pipe);
    // The thread uses the pipe and the case by reference, so it must end before either goes out of
    // scope.
    writer.join();
    EXPECT_EQ(read ? std::string() : read.error(), c.refusal) << c.name;
    EXPECT_TRUE(pipe.stopped()) << c.name;
    if (read) {
      // The request holds a JSON escape and the expected text the character itself, so this checks
      // the decoding too.
      EXPECT_EQ(read->args["show"]["name"], "Club \u00e9");
    }
  }
}

}  // namespace
}  // namespace lumvik
