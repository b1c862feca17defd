/*
 * Checks the store that holds the latest values of each universe, and the sinks and subscriptions
 * built on it. The store accepts frames from one source at a time, live or replay, and marks the
 * universes it writes as dirty. Taking the dirty universes hands out copies of their current
 * length and clears the marks, so a second take is empty until something is written or marked
 * again. Live frames also go to a recorder, whichever source the store accepts.
 */
#include <gtest/gtest.h>

#include <memory>

#include "artnet/artnet_test_support.h"
#include "core/dmx/dmx_sinks.h"
#include "core/dmx/dmx_store.h"

namespace lumvik {
namespace {

using test::Bytes;

Bytes filled(std::size_t n, std::uint8_t value) { return Bytes(n, value); }

TEST(DmxStore, IgnoresFramesOfTheOtherSourceWithoutTouchingLastFrame) {
  // Both directions are tried, since a check against only one fixed source would pass half of
  // this.
  for (const auto source : {DmxStoreSource::live, DmxStoreSource::replay}) {
    DmxStore store;
    reset_dmx_store(store, source);
    const auto other = source == DmxStoreSource::live ? DmxStoreSource::replay : DmxStoreSource::live;
    dmx_store_write(store, other, 1, filled(10, 7));
    EXPECT_TRUE(store.universes.empty());
    EXPECT_FALSE(store.last_frame.has_value());
  }
}

TEST(DmxStore, KeepsLengthAndOlderBytesTheWayFramesShrinkAndGrow) {
  DmxStore store;
  dmx_store_write(store, DmxStoreSource::live, 5, filled(100, 9));
  // This refers to the entry inside the store, so the checks below see later writes without
  // another lookup.
  const UniverseBuf& u = store.universes.at(5);
  EXPECT_EQ(u.length, 100);
  // The buffer has 512 places whatever the frame length, and those past the first frame are still
  // zero.
  for (std::size_t i = 100; i < 512; ++i) ASSERT_EQ(u.data[i], 0) << i;

  // Clears the mark of the first frame, so the take further down shows only what the second write
  // marked.
  take_dirty_universes(store);
  dmx_store_write(store, DmxStoreSource::live, 5, filled(50, 1));
  EXPECT_EQ(u.length, 50);
  EXPECT_EQ(u.data[49], 1);
  EXPECT_EQ(u.data[50], 9);  // bytes 50..99 keep the earlier frame's values
  const auto taken = take_dirty_universes(store);
  ASSERT_EQ(taken.size(), 1u);
  // The leftover 9s stay in the buffer but are not handed out: the copy ends at the current length
  // of 50.
  EXPECT_EQ(taken[0].data, filled(50, 1));

  dmx_store_write(store, DmxStoreSource::live, 5, filled(600, 3));  // cut to 512
  EXPECT_EQ(u.length, 512);
  EXPECT_EQ(take_dirty_universes(store)[0].data.size(), 512u);
}

TEST(DmxStore, TakesDirtyUniversesOnceInPortAddressOrderAndAgainAfterMarkAllDirty) {
  DmxStore store;
  // Written as 3, 1, 2, so the sorted result cannot come from the order of writing.
  dmx_store_write(store, DmxStoreSource::live, 3, filled(4, 3));
  dmx_store_write(store, DmxStoreSource::live, 1, filled(2, 1));
  dmx_store_write(store, DmxStoreSource::live, 2, Bytes{});  // empty frame: dirty, length 0

  auto taken = take_dirty_universes(store);
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[0].port_address, 1);
  EXPECT_EQ(taken[1].port_address, 2);
  EXPECT_TRUE(taken[1].data.empty());
  EXPECT_EQ(taken[2].port_address, 3);
  EXPECT_TRUE(take_dirty_universes(store).empty());

  // Marks every stored universe without a new frame; the values handed out next are the stored
  // ones.
  mark_all_dirty(store);
  taken = take_dirty_universes(store);
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[2].data, filled(4, 3));
}

TEST(DmxStore, ResetEmptiesTheStoreAndLiveDmxWaitsForTheNextLiveFrame) {
  DmxStore store;
  dmx_store_write(store, DmxStoreSource::live, 0, filled(3, 1));
  EXPECT_TRUE(has_live_dmx(store));

  reset_dmx_store(store, DmxStoreSource::replay);
  dmx_store_write(store, DmxStoreSource::replay, 0, filled(3, 1));
  EXPECT_FALSE(has_live_dmx(store));  // replay frames never count as live
  EXPECT_STREQ(source_name(store.source), "replay");

  // Going back to live also empties the store, so the replay frame of universe 0 can neither be
  // sent nor pass for live DMX.
  reset_dmx_store(store, DmxStoreSource::live);
  EXPECT_TRUE(store.universes.empty());
  EXPECT_FALSE(has_live_dmx(store));
  EXPECT_TRUE(take_dirty_universes(store).empty());
  EXPECT_STREQ(source_name(store.source), "live");
}

// Keeps what the live sink hands over in a vector owned by the test, so the frames can be read
// after the spy has moved into the shared state. The vector has to exist for as long as frames
// arrive.
class RecordingSpy final : public LiveRecorder {
 public:
  explicit RecordingSpy(std::vector<std::pair<std::uint16_t, Bytes>>& frames) : frames_(frames) {}
  void append_live_frame(std::uint16_t pa, std::span<const std::uint8_t> bytes) override {
    // The span only views the caller's bytes, so they are copied to outlast the call.
    frames_.emplace_back(pa, Bytes(bytes.begin(), bytes.end()));
  }

 private:
  std::vector<std::pair<std::uint16_t, Bytes>>& frames_;
};

TEST(DmxSinks, LiveSinkHandsFramesToTheRecordingAndTheStoreWhileReplaySinkOnlyWrites) {
  auto live = std::make_shared<LiveShared>();
  std::vector<std::pair<std::uint16_t, Bytes>> recorded;
  live->recording = std::make_unique<RecordingSpy>(recorded);

  const DmxSink live_sink = make_live_dmx_sink(live);
  const DmxSink replay_sink = make_replay_dmx_sink(live);
  live_sink(7, filled(4, 2));
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].first, 7);
  EXPECT_EQ(live->dmx.universes.at(7).length, 4);

  replay_sink(8, filled(4, 2));  // the store is live: ignored, and never recorded
  EXPECT_EQ(recorded.size(), 1u);
  EXPECT_EQ(live->dmx.universes.count(8), 0u);

  reset_dmx_store(live->dmx, DmxStoreSource::replay);
  live_sink(7, filled(4, 5));  // still recorded while the store refuses live frames
  replay_sink(8, filled(4, 2));
  EXPECT_EQ(recorded.size(), 2u);
  // The reset removed universe 7, and the live frame after it was recorded but not stored.
  EXPECT_EQ(live->dmx.universes.count(7), 0u);
  EXPECT_EQ(live->dmx.universes.at(8).length, 4);
}

TEST(DmxSinks, SubscribeReplacesTheWindowsChannelAndMarksEverythingForResend) {
  LiveShared live;
  dmx_store_write(live.dmx, DmxStoreSource::live, 0, filled(2, 1));
  dmx_store_write(live.dmx, DmxStoreSource::live, 1, filled(2, 1));
  // Clears the marks first, so the two universes found at the end can only come from subscribing.
  take_dirty_universes(live.dmx);

  auto first = std::make_shared<test::FakeChannel>();
  auto second = std::make_shared<test::FakeChannel>();
  subscribe_dmx(live, "main", first);
  subscribe_dmx(live, "main", second);
  // The same label holds one channel: the second replaces the first instead of joining it.
  ASSERT_EQ(live.subscribers.size(), 1u);
  EXPECT_EQ(live.subscribers.at("main"), second);
  EXPECT_EQ(take_dirty_universes(live.dmx).size(), 2u);
}

}  // namespace
}  // namespace lumvik
