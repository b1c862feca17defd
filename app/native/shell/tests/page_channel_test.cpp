#include "app/native/shell/page_channel.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/dmx/dmx_message.h"

namespace lumvik {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The page side as a list of sent messages whose delivery the test lets finish, oldest first.
struct SlowPage {
  std::shared_ptr<PageState> page = std::make_shared<PageState>();
  std::vector<Bytes> messages;
  std::vector<std::function<void()>> unfinished;
  PageChannel channel(std::size_t most_on_their_way = 1) {
    return PageChannel(
        page, merge_dmx_messages,
        [this](std::span<const std::uint8_t> message, std::function<void()> delivered) {
          messages.emplace_back(message.begin(), message.end());
          unfinished.push_back(std::move(delivered));
        },
        most_on_their_way);
  }
  void finish_one() {
    auto delivered = std::move(unfinished.front());
    unfinished.erase(unfinished.begin());
    delivered();
  }
};

Bytes dmx(std::vector<DirtyUniverse> universes) { return encode_dmx_message(universes); }

TEST(PageChannel, a_page_that_falls_behind_gets_one_message_with_the_newest_values_after_a_burst) {
  for (const std::size_t most : {std::size_t{1}, std::size_t{3}, PageChannel::kMostOnTheirWay}) {
    SCOPED_TRACE(most);
    SlowPage slow;
    PageChannel channel = slow.channel(most);
    // Up to `most` go at once, without waiting for the page.
    for (std::uint8_t value = 1; value <= most; ++value) EXPECT_TRUE(channel.send(dmx({{1, {value}}})));
    ASSERT_EQ(slow.messages.size(), most);
    // While those are on their way, a burst: universe 1 changes many times, universe 2 once.
    EXPECT_TRUE(channel.send(dmx({{2, {5}}})));
    for (std::uint8_t value = 100; value <= 250; ++value) EXPECT_TRUE(channel.send(dmx({{1, {value, value}}})));
    ASSERT_EQ(slow.messages.size(), most);

    slow.finish_one();
    ASSERT_EQ(slow.messages.size(), most + 1);
    EXPECT_EQ(slow.messages.back(), dmx({{2, {5}}, {1, {250, 250}}}));  // one record per universe, whatever the burst

    // Nothing waits now: once one is delivered, the next message goes at once.
    slow.finish_one();
    EXPECT_EQ(slow.messages.size(), most + 1);
    EXPECT_TRUE(channel.send(dmx({{1, {7}}})));
    EXPECT_EQ(slow.messages.size(), most + 2);
  }
}

TEST(PageChannel, fails_once_the_page_reloaded_or_its_window_is_gone) {
  const Bytes frame = dmx({{1, {0}}});
  SlowPage reloaded;
  PageChannel old_page = reloaded.channel();
  EXPECT_TRUE(old_page.send(frame));
  EXPECT_TRUE(old_page.send(frame));  // waits
  reloaded.page->generation.fetch_add(1);
  EXPECT_FALSE(old_page.send(frame));
  reloaded.finish_one();  // what waited is not for the new page
  EXPECT_EQ(reloaded.messages.size(), 1u);
  PageChannel new_page = reloaded.channel();
  EXPECT_TRUE(new_page.send(frame));
  EXPECT_EQ(reloaded.messages.size(), 2u);

  SlowPage closed;
  PageChannel channel = closed.channel();
  closed.page->gone.store(true);
  EXPECT_FALSE(channel.send(frame));
  EXPECT_TRUE(closed.messages.empty());
}

TEST(PageChannel, a_delivery_may_finish_after_the_channel_was_dropped) {
  SlowPage slow;
  {
    PageChannel channel = slow.channel();
    EXPECT_TRUE(channel.send(dmx({{1, {1}}})));
    EXPECT_TRUE(channel.send(dmx({{1, {2}}})));
  }
  slow.finish_one();
  ASSERT_EQ(slow.messages.size(), 2u);
  EXPECT_EQ(slow.messages[1], dmx({{1, {2}}}));
  slow.finish_one();
}

}  // namespace
}  // namespace lumvik
