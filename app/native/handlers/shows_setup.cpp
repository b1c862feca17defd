/*
 * Loads the shows store into a local first, so a failed load returns before either store in the
 * state is changed.
 */
#include "app/native/handlers/shows_setup.h"

#include "app/native/state/app_state.h"

namespace lumvik {

Result<void> open_app_stores(AppState& state) {
  LUMVIK_TRY(store, load_shows_store(state.paths.shows_dir, state.paths.recordings_root));
  *state.shows_store.lock() = std::move(store);
  state.user_fixtures.lock()->folder = state.paths.fixtures_dir;
  return {};
}

}  // namespace lumvik
