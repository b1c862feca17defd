// The first start opens the get-started guide; later starts leave it as saved.
#include "app/native/startup/first_start.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/native/state/app_state.h"
#include "support/state_folder.h"

namespace lumvik {
namespace {

TEST(FirstStart, opens_and_saves_the_guide_only_when_the_default_show_was_just_made) {
  for (bool first : {true, false}) {
    // Both passes share this folder, so it is emptied first: a preferences file saved by the true
    // pass would spoil the false one.
    const auto root = std::filesystem::temp_directory_path() / ("lumvik-first-start-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    AppState state(testing::paths_below(root));
    state.shows_store.lock()->first_show = first;
    open_guide_on_first_start(state);
    // Copied out, so the lock is released before the checks.
    auto guide = state.preferences.lock()->guide;
    EXPECT_EQ(guide.has_value(), first);
    EXPECT_EQ(std::filesystem::exists(state.paths.preferences), first);
    // EXPECT_EQ does not stop the test, so an empty guide must not be dereferenced.
    if (guide) {
      EXPECT_FALSE(guide->dismissed);
    }
    std::filesystem::remove_all(root);
  }
}

}  // namespace
}  // namespace lumvik
