/*
 * Keeps the latest frame per port address: writes set a dirty flag, and the pump's take clears it
 * and copies the data out.
 */
#include "core/dmx/dmx_store.h"

#include <algorithm>

namespace lumvik {

void dmx_store_write(DmxStore& store, DmxStoreSource source, std::uint16_t port_address,
                     std::span<const std::uint8_t> bytes, DmxStore::Clock::time_point now) {
  // A frame from the other source changes nothing, not even the time of the last frame.
  if (source != store.source) return;
  store.last_frame = now;
  const std::size_t n = std::min(bytes.size(), kDmxChannels);
  // try_emplace value-initialises a new buffer: 512 zero bytes.
  UniverseBuf& universe = store.universes.try_emplace(port_address).first->second;
  // A shorter frame leaves older bytes behind it, but the length hides them: after 512 and then
  // 100 channels, 100 are taken.
  std::copy_n(bytes.begin(), n, universe.data.begin());
  universe.length = static_cast<std::uint16_t>(n);
  universe.dirty = true;
}

std::vector<DirtyUniverse> take_dirty_universes(DmxStore& store) {
  std::vector<DirtyUniverse> taken;
  for (auto& [port_address, universe] : store.universes) {
    if (!universe.dirty) continue;
    universe.dirty = false;
    taken.push_back({port_address, std::vector<std::uint8_t>(universe.data.begin(),
                                                             universe.data.begin() + universe.length)});
  }
  return taken;
}

void mark_all_dirty(DmxStore& store) {
  for (auto& entry : store.universes) entry.second.dirty = true;
}

void reset_dmx_store(DmxStore& store, DmxStoreSource source) {
  store.source = source;
  store.universes.clear();
  store.last_frame.reset();
}

// The source and the last frame's time stay, so has_live_dmx() keeps its answer, unlike after a
// reset.
void clear_universes(DmxStore& store) { store.universes.clear(); }

bool has_live_dmx(const DmxStore& store) {
  return store.source == DmxStoreSource::live && store.last_frame.has_value();
}

const char* source_name(DmxStoreSource source) {
  return source == DmxStoreSource::replay ? "replay" : "live";
}

}  // namespace lumvik
