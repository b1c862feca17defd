/*
 * Checks the pump that moves dirty universes from the store to the subscribed channels and
 * publishes status at intervals. Frames enter through the sinks, pump_send_dirty packs the changed
 * universes into one message for each subscriber, and pump_status_tick decides by the time it is
 * given whether the hooks run. Most tests call these steps directly, with made-up times; the last
 * one runs the real loop on a thread.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "artnet/artnet_test_support.h"
#include "core/dmx/dmx_sinks.h"
#include "core/dmx/pump.h"

namespace lumvik {
namespace {

using test::Bytes;
using test::FakeChannel;

TEST(Pump, SendsChangedUniversesInOneMessageInPortAddressOrder) {
  LiveShared live;
  auto page = std::make_shared<FakeChannel>();
  subscribe_dmx(live, "main", page);

  EXPECT_EQ(pump_send_dirty(live), 0u);  // nothing changed: nothing sent
  EXPECT_TRUE(page->messages.empty());

  live_dmx_sink(live, 3, Bytes(24, 3));
  live_dmx_sink(live, 1, Bytes(2, 1));
  // The second frame for universe 1 replaces the first before anything is sent, so the message
  // holds two records, not three.
  live_dmx_sink(live, 1, Bytes(3, 1));  // once per message, latest values
  pump_send_dirty(live);
  ASSERT_EQ(page->messages.size(), 1u);
  const auto records = page->records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].port_address, 1);
  EXPECT_EQ(records[0].data, Bytes(3, 1));
  EXPECT_EQ(records[1].port_address, 3);
  EXPECT_EQ(records[1].data.size(), 24u);

  live_dmx_sink(live, 3, Bytes(512, 4));
  pump_send_dirty(live);
  EXPECT_EQ(page->records().back().data.size(), 512u);
}

TEST(Pump, DropsASubscriberWhoseSendFailsAndKeepsServingTheOthers) {
  LiveShared live;
  auto gone = std::make_shared<FakeChannel>();
  auto alive = std::make_shared<FakeChannel>();
  // Makes this channel's send fail.
  gone->gone = true;
  subscribe_dmx(live, "main", gone);
  subscribe_dmx(live, "mini", alive);

  live_dmx_sink(live, 0, Bytes{1});
  pump_send_dirty(live);
  EXPECT_EQ(live.subscribers.count("main"), 0u);
  EXPECT_EQ(alive->messages.size(), 1u);

  // A second pass shows that dropping one subscriber during sending leaves the other one
  // subscribed.
  live_dmx_sink(live, 0, Bytes{2});
  pump_send_dirty(live);
  EXPECT_EQ(alive->messages.size(), 2u);
}

TEST(Pump, StatusTicksAtMostEvery500msAndMarksSeenLiveOnlyForLiveDmx) {
  LiveShared live;
  int ticks = 0;
  int seen = 0;
  // The first hook reports that live DMX was seen, the second publishes status.
  const PumpHooks hooks{[&] { ++seen; }, [&] { ++ticks; }};
  const auto start = std::chrono::steady_clock::now();
  auto last_tick = start - std::chrono::seconds(1);  // as the pump starts

  pump_status_tick(live, hooks, start, last_tick);
  EXPECT_EQ(ticks, 1);  // the first pass publishes at once
  EXPECT_EQ(seen, 0);

  live_dmx_sink(live, 0, Bytes{1});
  // The first call moved last_tick to start, so 499 ms is too early and 500 ms is just enough. The
  // early call must not move last_tick, or the next one would see a gap of 1 ms.
  pump_status_tick(live, hooks, start + std::chrono::milliseconds(499), last_tick);
  EXPECT_EQ(ticks, 1);
  pump_status_tick(live, hooks, start + std::chrono::milliseconds(500), last_tick);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(seen, 1);
  // last_tick is now start plus 500 ms, so the difference is minus 501 ms and must be compared as
  // a signed value.
  pump_status_tick(live, hooks, start - std::chrono::milliseconds(1), last_tick);  // clock behind: not yet
  EXPECT_EQ(ticks, 2);

  reset_dmx_store(live.dmx, DmxStoreSource::replay);
  replay_dmx_sink(live, 0, Bytes{1});
  pump_status_tick(live, hooks, start + std::chrono::seconds(2), last_tick);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(seen, 1);  // replay never marks seenLive
}

TEST(Pump, LoopPublishesStatusSoonAfterStartAndStreamsFrames) {
  auto live = std::make_shared<LiveShared>();
  auto page = std::make_shared<FakeChannel>();
  subscribe_dmx(*live, "main", page);
  std::atomic<int> ticks{0};
  live_dmx_sink(*live, 9, Bytes{1, 2, 3});
  {
    // Leaving the inner block asks the thread to stop and joins it, so the checks after it run
    // once the loop has ended.
    std::jthread pump([&](std::stop_token stop) {
      pump_loop(live, PumpHooks{{}, [&] { ++ticks; }}, stop);
    });
    // Waits for both results but gives up after five seconds, so a stuck loop fails the checks
    // instead of waiting here forever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((ticks == 0 || page->records().empty()) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  EXPECT_GE(ticks.load(), 1);
  ASSERT_FALSE(page->records().empty());
  EXPECT_EQ(page->records()[0].port_address, 9);
}

}  // namespace
}  // namespace lumvik
