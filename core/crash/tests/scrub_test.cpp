/*
 * Fixes the exact results of scrubbing a piece of text and a whole report event. The text rules
 * are a table of inputs and outputs, including near misses that must stay as they are; the event
 * test then shows which members those rules are applied to.
 */
#include "core/crash/scrub.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace lumvik {
namespace {

// A home folder is a users or home component in any letter case plus the name after it, or root
// alone. At the start or after a space the leading separator goes too: "/Users/name/app.js"
// becomes "~/app.js". After other text it stays: "lib/home/name" becomes "lib/~". An address needs
// four numbers up to 255 and no adjoining letter, digit, underscore or fifth number, so
// "1.2.3.4.x" changes and "1.2.3.4.5" does not.
TEST(ScrubReportText, replaces_home_folders_and_ipv4_addresses) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      // home folders
      {"/Users/name/app.js", "~/app.js"},
      {"C:\\Users\\name\\app.js", "C:\\~\\app.js"},
      {"file:///home/name/x", "file:///~/x"},
      {"/root/x", "~/x"},
      {"/root", "~"},
      {"at /Users/name", "at ~"},
      {"open /Users/name/x", "open ~/x"},
      {"C:/Users/name/x", "C:/~/x"},
      {"/USERS/name/x", "~/x"},
      {"/HoMe//name//x", "~//x"},
      {"lib/home/name", "lib/~"},
      {"\xC3\xA9/home/name/x", "\xC3\xA9/~/x"},  // after a letter of another script the separator stays
      {"/usersfoo/x", "/usersfoo/x"},
      {"/rooted/x", "/rooted/x"},
      {"/Users/", "/Users/"},
      {"/Users//", "/Users//"},
      {"/home", "/home"},
      {"users/name", "users/name"},  // no separator before the component
      // addresses
      {"connect 192.168.1.20:6454", "connect <ip>:6454"},
      {"255.255.255.255", "<ip>"},
      {"1.2.3.4.", "<ip>."},
      {"1.2.3.4.x", "<ip>.x"},
      {"(10.0.0.1)", "(<ip>)"},
      {"256.1.1.1", "256.1.1.1"},
      {"x1.2.3.4", "x1.2.3.4"},
      {"1.2.3.4.5", "1.2.3.4.5"},
      {"300.1.1.1", "300.1.1.1"},
      {"10.0.0", "10.0.0"},
      {"_1.2.3.4", "_1.2.3.4"},
      {"1.2.3.4a", "1.2.3.4a"},
      {"1.2.3.4_", "1.2.3.4_"},
      {"1..2.3.4", "1..2.3.4"},
      // both passes
      {"/home/bob/10.1.1.1.log", "~/<ip>.log"},
  };
  for (const auto& c : cases) EXPECT_EQ(scrub_report_text(c.in), c.out) << c.in;
}

// The server name is removed, while the other listed members keep their place and have only their
// text rewritten. In "extra" just the direct strings change: the nested path and the number stay.
TEST(ScrubReportEvent, scrubs_the_listed_members_and_no_others) {
  const auto event = nlohmann::json::parse(R"({
    "server_name": "my-laptop",
    "message": "at /home/bob/x",
    "exception": {"values": [{"type": "/home/bob", "value": "open /home/bob/f",
      "stacktrace": {"frames": [{"filename": "/home/bob/a.js", "abs_path": "/Users/bob/a.js", "function": "/home/bob"}]}}]},
    "threads": {"values": [{"stacktrace": {"frames": [{"abs_path": "/root/t"}]}}]},
    "logentry": {"message": "ip 1.2.3.4", "params": ["/home/bob"]},
    "transaction": "/home/bob/t",
    "breadcrumbs": {"values": [{"message": "to 1.2.3.4", "category": "/home/bob"}]},
    "extra": {"stack": "/home/bob/s", "nested": {"path": "/home/bob"}, "n": 1},
    "tags": {"kind": "/home/bob"},
    "user": {"email": "bob@10.0.0.1"}
  })");
  const auto scrubbed = scrub_report_event(event);
  const auto expected = nlohmann::json::parse(R"({
    "message": "at ~/x",
    "exception": {"values": [{"type": "/home/bob", "value": "open ~/f",
      "stacktrace": {"frames": [{"filename": "~/a.js", "abs_path": "~/a.js", "function": "/home/bob"}]}}]},
    "threads": {"values": [{"stacktrace": {"frames": [{"abs_path": "~/t"}]}}]},
    "logentry": {"message": "ip <ip>", "params": ["/home/bob"]},
    "transaction": "~/t",
    "breadcrumbs": {"values": [{"message": "to <ip>", "category": "/home/bob"}]},
    "extra": {"stack": "~/s", "nested": {"path": "/home/bob"}, "n": 1},
    "tags": {"kind": "/home/bob"},
    "user": {"email": "bob@10.0.0.1"}
  })");
  // Comparing whole documents also catches a member that was changed, added or lost by mistake.
  EXPECT_EQ(scrubbed, expected);
  // An event without any of the listed members must not gain empty ones.
  EXPECT_EQ(scrub_report_event(nlohmann::json::object()), nlohmann::json::object());
}

}  // namespace
}  // namespace lumvik
