#include "app/native/shell/page_channel.h"

#include <vector>

#include <gtest/gtest.h>

namespace lumvik {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The page side as a queue of messages that the test lets finish.
struct SlowPage {
  std::shared_ptr<PageState> page = std::make_shared<PageState>();
  std::vector<Bytes> messages;
  PageMessageSender sender() {
    return [this](std::span<const std::uint8_t> message, std::shared_ptr<PageState>) {
      messages.emplace_back(message.begin(), message.end());
    };
  }
  void finish_one() { page->in_flight.fetch_sub(1); }
};

TEST(PageChannel, a_page_that_falls_behind_loses_messages_not_memory) {
  SlowPage slow;
  PageChannel channel(slow.page, slow.sender());
  const std::uint8_t frame[] = {1, 2, 3};
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(channel.send(frame));
  EXPECT_EQ(slow.messages.size(), static_cast<std::size_t>(kMaxChannelMessagesInFlight));
  EXPECT_EQ(slow.messages.front(), (Bytes{1, 2, 3}));
  slow.finish_one();
  EXPECT_TRUE(channel.send(frame));
  EXPECT_EQ(slow.messages.size(), static_cast<std::size_t>(kMaxChannelMessagesInFlight) + 1);
}

TEST(PageChannel, fails_once_the_page_reloaded_or_its_window_is_gone) {
  const std::uint8_t frame[] = {0};
  SlowPage reloaded;
  PageChannel old_page(reloaded.page, reloaded.sender());
  reloaded.page->generation.fetch_add(1);
  EXPECT_FALSE(old_page.send(frame));
  PageChannel new_page(reloaded.page, reloaded.sender());
  EXPECT_TRUE(new_page.send(frame));

  SlowPage closed;
  PageChannel channel(closed.page, closed.sender());
  closed.page->gone.store(true);
  EXPECT_FALSE(channel.send(frame));
  EXPECT_TRUE(closed.messages.empty());
}

}  // namespace
}  // namespace lumvik
