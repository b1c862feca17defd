// The reply forms: success values as compact JSON, the four error forms in key order, and
// a writer failure turned into a text rejection.
#include <gtest/gtest.h>

#include "app/native/commands/reply.h"
#include "support/fake_shell.h"

namespace lumvik {
namespace {

testing::Answer answer_of(auto&& answer) {
  auto responder = std::make_shared<testing::RecordingResponder>();
  {
    Reply reply(responder, "test");
    answer(reply);
  }
  return responder->wait();
}

TEST(Reply, writes_each_form_of_value_and_error) {
  struct Case {
    std::function<void(Reply&)> answer;
    bool resolved;
    std::string json;
  };
  const std::vector<Case> cases = {
      {[](Reply& r) { r.resolve_null(); }, true, "null"},
      {[](Reply& r) { r.resolve(nlohmann::json(3)); }, true, "3"},
      {[](Reply& r) { r.resolve(nlohmann::json("yes")); }, true, R"("yes")"},
      {[](Reply& r) { r.reject_text("Nothing is playing."); }, false, R"("Nothing is playing.")"},
      {[](Reply& r) { r.reject(CommandError{"not-a-project", "x isn't"}); }, false,
       R"({"kind":"not-a-project","message":"x isn't"})"},
      {[](Reply& r) { r.reject(serialize_share_error({"offline", "No connection."})); }, false,
       R"({"code":"offline","message":"No connection."})"},
      {[](Reply& r) { r.reject(serialize_relay_error({"quota", "Used up.", "2026-01-05"})); }, false,
       R"({"code":"quota","message":"Used up.","resets":"2026-01-05"})"},
      {[](Reply& r) { r.reject(serialize_relay_error({"busy", "Try later.", std::nullopt})); }, false,
       R"({"code":"busy","message":"Try later."})"},
  };
  for (const auto& c : cases) {
    const auto answer = answer_of(c.answer);
    EXPECT_EQ(answer.resolved, c.resolved) << c.json;
    EXPECT_EQ(answer.json, c.json);
  }
}

// Once an error text passed the bound its cut form (with the ellipsis) did too, and the
// reply cut it again without end: memory climbed until the stack ran out.
TEST(Reply, cuts_a_long_error_text_once) {
  for (const std::size_t size : {kMaxErrorTextBytes - 1, kMaxErrorTextBytes, kMaxErrorTextBytes + 1, std::size_t{10'000'000}}) {
    SCOPED_TRACE(size);
    const auto answer = answer_of([&](Reply& r) { r.reject_text("not an editor command: " + std::string(size, 'A')); });
    EXPECT_FALSE(answer.resolved);
    EXPECT_LE(answer.json.size(), kMaxErrorTextBytes + 5);  // the quotes and the ellipsis
    EXPECT_TRUE(answer.json.starts_with("\"not an editor command: AAA"));
  }
}

TEST(Reply, rejects_with_the_writers_text_when_a_value_cannot_be_written) {
  const auto answer = answer_of([](Reply& r) { r.resolve(nlohmann::json(std::string("bad \xff byte"))); });
  EXPECT_FALSE(answer.resolved);
  EXPECT_NE(answer.json.find("invalid UTF-8"), std::string::npos) << answer.json;
}

}  // namespace
}  // namespace lumvik
