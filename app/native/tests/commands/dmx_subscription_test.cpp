// subscribe_dmx: one channel per window, and the whole current state on the next pass.
#include <gtest/gtest.h>

#include "core/dmx/dmx_sinks.h"
#include "core/dmx/pump.h"
#include "support/fake_shell.h"

namespace lumvik {
namespace {

TEST(DmxSubscription, replaces_a_windows_channel_and_resends_every_known_universe) {
  LiveShared live;
  const std::uint8_t frame[] = {1, 2, 3};
  dmx_store_write(live.dmx, DmxStoreSource::live, 0, frame);
  dmx_store_write(live.dmx, DmxStoreSource::live, 1, frame);
  pump_send_dirty(live);  // nobody listens yet: the dirty flags are spent

  auto first = std::make_shared<testing::RecordingChannel>();
  auto second = std::make_shared<testing::RecordingChannel>();
  subscribe_dmx(live, "main", first);
  subscribe_dmx(live, "main", second);
  EXPECT_EQ(live.subscribers.size(), 1u);

  EXPECT_GT(pump_send_dirty(live), 0u);
  EXPECT_TRUE(first->messages.empty());
  ASSERT_EQ(second->messages.size(), 1u);
  const std::vector<std::uint8_t> both = {0, 0, 3, 0, 1, 2, 3, 1, 0, 3, 0, 1, 2, 3};
  EXPECT_EQ(second->messages[0], both);
}

}  // namespace
}  // namespace lumvik
