#pragma once
// The first start (the shows store had to make its default show) opens the get-started
// guide and saves that; a failure of either is ignored.

namespace lumvik {

struct AppState;

void open_guide_on_first_start(AppState& state);

}  // namespace lumvik
