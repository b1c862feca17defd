#pragma once
// Opening the stores when AppState is built: the shows store (read or rebuilt index, the
// default show on a first start) and the user fixture folder (made on the first save).

#include "core/base/error.h"

namespace lumvik {

struct AppState;

// Fails with the store's text (a file-system failure), which stops the start-up.
Result<void> open_app_stores(AppState& state);

}  // namespace lumvik
