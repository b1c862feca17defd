// The send log's text, read and written.
#include <gtest/gtest.h>

#include "project_fixture.h"
#include "soundswitch-send/log/send_log.h"

namespace lumvik {
namespace {

// Has the length of a SHA-256 in hex. One value can fill all the hash fields because these tests
// never compare it with a file's contents.
const std::string kHash(64, 'a');

// An empty list stays on the line of its key, so the whole log takes three lines with no newline
// at the end.
TEST(SendLog, writes_an_empty_log_over_three_lines) {
  EXPECT_EQ(send_log_text({}), "{\n  \"sends\": []\n}");
}

TEST(SendLog, writes_look_entries_in_their_key_order) {
  // The two looks cover both sides of each optional field. An absent position is written as null,
  // but an absent fingerprint has no key at all; undoneAtMs is also written as null, while the two
  // empty lists at the end leave no trace in the text.
  StoredEntry entry{17, {}, "before-17.bin", kHash, kHash, std::nullopt, {}, {}};
  entry.looks.push_back({"c0ffee00-1234-4abc-9def-0123456789ab", 5, "Red", kHash, std::nullopt, "ab12"});
  entry.looks.push_back({"c0ffee00-1234-4abc-9def-0123456789ab", 6, "Aim", kHash,
                         SentPosition{"a0a0a0a0-a0a0-a0a0-a0a0-a0a0a0a0a001", "Front", kHash}, std::nullopt});
  const std::string h = "\"" + kHash + "\"";
  // Compares the whole text, so a change in key order, indentation or the handling of absent
  // values fails here.
  EXPECT_EQ(send_log_text({entry}),
            "{\n  \"sends\": [\n    {\n      \"atMs\": 17,\n      \"looks\": [\n        {\n"
            "          \"venue\": \"c0ffee00-1234-4abc-9def-0123456789ab\",\n          \"slot\": 5,\n"
            "          \"name\": \"Red\",\n          \"slotSha256\": " + h + ",\n          \"position\": null,\n"
            "          \"fingerprint\": \"ab12\"\n        },\n        {\n"
            "          \"venue\": \"c0ffee00-1234-4abc-9def-0123456789ab\",\n          \"slot\": 6,\n"
            "          \"name\": \"Aim\",\n          \"slotSha256\": " + h + ",\n          \"position\": {\n"
            "            \"id\": \"a0a0a0a0-a0a0-a0a0-a0a0-a0a0a0a0a001\",\n            \"name\": \"Front\",\n"
            "            \"sha256\": " + h + "\n          }\n        }\n      ],\n"
            "      \"backup\": \"before-17.bin\",\n      \"beforeSha256\": " + h + ",\n      \"afterSha256\": " + h + ",\n"
            "      \"undoneAtMs\": null\n    }\n  ]\n}");
  // Reading back must turn both the null position and the absent fingerprint into empty optionals,
  // or the entries would differ.
  const auto back = parse_send_log(send_log_text({entry}), "log.json");
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, SendLog{entry});
}

TEST(SendLog, reads_older_entries_and_refuses_damaged_ones) {
  // Older entries hold one look's fields directly, without a "looks" list. The first becomes a
  // single look, its venue changed from upper case in braces to plain lower case. The second has
  // no slot, so it yields no look, yet the entry itself and its undo time are kept.
  const std::string legacy = R"({"sends": [{"atMs": 3, "backup": "before-3.bin", "beforeSha256": "x", "afterSha256": "y",
      "venue": "{C0FFEE00-1234-4ABC-9DEF-0123456789AB}", "slot": 9, "name": "Old", "slotSha256": "z"},
    {"atMs": 4, "backup": "", "beforeSha256": "x", "afterSha256": "y", "venue": "c0ffee00-1234-4abc-9def-0123456789ab",
      "name": "No slot", "slotSha256": "z", "undoneAtMs": 9}]})";
  const auto log = parse_send_log(legacy, "log.json");
  ASSERT_TRUE(log) << log.error().message();
  ASSERT_EQ(log->size(), 2u);
  ASSERT_EQ((*log)[0].looks.size(), 1u);
  EXPECT_EQ((*log)[0].looks[0].venue, "c0ffee00-1234-4abc-9def-0123456789ab");
  EXPECT_EQ((*log)[0].looks[0].slot, 9u);
  EXPECT_FALSE((*log)[0].undone_at_ms);
  EXPECT_TRUE((*log)[1].looks.empty());
  EXPECT_EQ((*log)[1].undone_at_ms, 9u);

  // KIND marks the place that with_kind fills, so the accepted and the refused text differ in that
  // one word.
  const std::string autoloop_entry = R"({"sends": [{"atMs": 5, "looks": [], "backup": "", "beforeSha256": "x",
      "afterSha256": "x", "undoneAtMs": null, "autoloops": [{"venue": "c0ffee00-1234-4abc-9def-0123456789ab",
      "slot": 40, "name": "L", "bars": 8, "fileSha256": "f", "content": "c", "replaced": {"kind": "KIND", "shipped": 40}}]}]})";
  const auto with_kind = [&](const std::string& kind) {
    std::string text = autoloop_entry;
    // The search is case-sensitive, so it finds the capital KIND and leaves the "kind" key alone.
    text.replace(text.find("KIND"), 4, kind);
    return parse_send_log(text, "/b/log.json");
  };
  EXPECT_TRUE(with_kind("factory"));
  const auto shipped = with_kind("shipped");
  ASSERT_FALSE(shipped);
  EXPECT_EQ(shipped.error().code(), "io");
  // The name given to the parser leads the message, so the user can see which log was refused.
  EXPECT_TRUE(shipped.error().message().starts_with("/b/log.json: ")) << shipped.error().message();
  // In turn: a repeated key, no "sends" at all, an entry with a negative time, text that isn't
  // JSON, and lists nested 600 deep. Each must come back as an error value.
  for (const std::string& bad : {std::string("{\"sends\": [], \"sends\": []}"), std::string("{}"),
                                std::string("{\"sends\": [{\"atMs\": -1}]}"), std::string("not json"),
                                "{\"sends\": " + std::string(600, '[') + std::string(600, ']') + "}"}) {
    EXPECT_FALSE(parse_send_log(bad, "log.json")) << bad;
  }
}

TEST(SendLog, reads_a_missing_log_as_empty_and_writes_it_back) {
  testing::ProjectFixture fixture;
  const auto empty = read_send_log(fixture.root());
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  // Fills what the look entry above left empty: an undo time, and a file entry whose own optionals
  // are empty.
  const StoredEntry entry{1, {}, "before-1.bin", kHash, kHash, 5, {}, {FileEntry{"SSAutoLoop7.ssfile", std::nullopt, std::nullopt, ""}}};
  ASSERT_TRUE(write_send_log(fixture.root(), {entry}));
  const auto back = read_send_log(fixture.root());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, SendLog{entry});
}

}  // namespace
}  // namespace lumvik
