/*
 * Runs a table of operation names past refuse_shell_operation for four window labels and compares
 * each answer with the expected grant. A falsy result means the operation is allowed; otherwise
 * the result holds the refusal text, so the loop negates it to get a plain yes or no.
 */
#include "app/native/config/permissions.h"

#include <gtest/gtest.h>

namespace lumvik {
namespace {

TEST(PermissionTable, grants_each_window_exactly_its_operations) {
  struct Case {
    const char* operation;
    bool main, mini, settings;
  };
  // Rows with three false values pin refusals as firmly as the others pin grants: a plugin name
  // without an operation, such as plugin:dialog, must be refused although plugin:dialog|open is
  // granted.
  const Case cases[] = {
      {"plugin:dialog|open", true, true, true},
      {"plugin:dialog|save", true, true, true},
      {"plugin:event|listen", true, true, true},
      {"plugin:window|is_fullscreen", true, true, true},
      {"plugin:window|set_fullscreen", true, false, false},
      {"plugin:window|set_size", false, false, true},
      {"plugin:window|set_position", false, false, true},
      {"plugin:window|show", false, false, true},
      {"plugin:window|start_dragging", true, true, false},
      {"plugin:window|close", false, false, false},
      {"plugin:window|hide", false, false, false},
      {"plugin:window|minimize", false, false, false},
      {"plugin:application|exit", false, false, false},
      {"plugin:updater|check", false, false, false},
      {"plugin:dialog", false, false, false},
      {"get_status", false, false, false},  // program commands never go through the table
  };
  // The label "other" has no column and must be refused even for operations that the three named
  // windows may all run.
  for (const auto& c : cases) {
    EXPECT_EQ(!refuse_shell_operation(c.operation, "main"), c.main) << c.operation;
    EXPECT_EQ(!refuse_shell_operation(c.operation, "mini"), c.mini) << c.operation;
    EXPECT_EQ(!refuse_shell_operation(c.operation, "settings"), c.settings) << c.operation;
    EXPECT_TRUE(refuse_shell_operation(c.operation, "other")) << c.operation;
  }
  EXPECT_EQ(refuse_shell_operation("plugin:window|set_size", "main"),
            "Command plugin:window|set_size not allowed by ACL");
}

}  // namespace
}  // namespace lumvik
