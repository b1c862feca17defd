#pragma once
// The latest DMX frame of every port address seen, fed by one source at a time
// (the Art-Net node live, or a replay), for the pump that streams it to the pages.
// Every function here expects the caller to hold the store's lock (LiveShared::dmx).

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace lumvik {

inline constexpr std::size_t kDmxChannels = 512;

enum class DmxStoreSource : std::uint8_t { live = 0, replay = 1 };

struct UniverseBuf {
  std::array<std::uint8_t, kDmxChannels> data{};  // channels 1..512 at 0..511
  std::uint16_t length = 0;  // channels the latest accepted frame carried
  bool dirty = false;        // written since the pump last took it
};

struct DmxStore {
  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> last_frame;
  std::map<std::uint16_t, UniverseBuf> universes;  // ascending port address
  DmxStoreSource source = DmxStoreSource::live;
};

// One universe as the pump takes it: its stored length and exactly that many bytes.
struct DirtyUniverse {
  std::uint16_t port_address = 0;
  std::vector<std::uint8_t> data;
};

// Writes one frame when `source` is the store's source; frames over 512 bytes are cut.
void dmx_store_write(DmxStore& store, DmxStoreSource source, std::uint16_t port_address,
                     std::span<const std::uint8_t> bytes, DmxStore::Clock::time_point now = DmxStore::Clock::now());

std::vector<DirtyUniverse> take_dirty_universes(DmxStore& store);
void mark_all_dirty(DmxStore& store);
// Sets the source, drops every universe and forgets the last frame (also for the same source).
void reset_dmx_store(DmxStore& store, DmxStoreSource source);
inline void set_dmx_source(DmxStore& store, DmxStoreSource source) { reset_dmx_store(store, source); }
void clear_universes(DmxStore& store);
bool has_live_dmx(const DmxStore& store);

const char* source_name(DmxStoreSource source);  // "live" or "replay"

}  // namespace lumvik
