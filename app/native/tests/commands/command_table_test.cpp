// The C++ command table and tools/commands/commands.json (which the web bridge is tested
// against) name the same commands, arguments, kinds, size bounds and ways of running.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/native/commands/command_table.h"

namespace lumvik {
namespace {

nlohmann::json load_commands_json() {
  // The build names the file: a compiler cache may leave __FILE__ relative to the build folder.
  std::ifstream in(LUMVIK_COMMANDS_JSON);
  return nlohmann::json::parse(in);
}

TEST(CommandTable, agrees_with_commands_json_name_by_name_and_key_by_key) {
  const auto doc = load_commands_json();
  const auto& listed = doc.at("commands");
  const auto table = command_table();
  ASSERT_EQ(listed.size(), table.size());
  EXPECT_EQ(table.size(), 71u);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto& entry = listed[i];
    const auto& command = table[i];
    SCOPED_TRACE(command.name);
    EXPECT_EQ(entry.at("name").get<std::string>(), command.name);
    EXPECT_EQ(entry.at("runs").get<std::string>(), runs_name(command.runs));
    const auto& args = entry.at("args");
    ASSERT_EQ(args.size(), command.args.size());
    for (std::size_t k = 0; k < args.size(); ++k) {
      EXPECT_EQ(args[k].at("key").get<std::string>(), command.args[k].key);
      std::string kind = args[k].at("kind").get<std::string>();
      if (args[k].value("optional", false)) kind += "?";
      EXPECT_EQ(kind, arg_kind_name(command.args[k].kind));
      EXPECT_EQ(args[k].value("maxBytes", doc.at("textMaxBytes").get<std::size_t>()), command.args[k].max_bytes);
      EXPECT_EQ(args[k].value("tooLong", std::string()), command.args[k].too_long);
    }
  }
}

TEST(CommandTable, events_and_bridge_names_are_unique_and_well_formed) {
  const auto doc = load_commands_json();
  std::set<std::string> names;
  for (const auto& section : {"commands", "events"}) {
    for (const auto& entry : doc.at(section)) {
      EXPECT_TRUE(names.insert(entry.at("bridge").get<std::string>()).second) << entry.dump();
    }
  }
  EXPECT_EQ(names.size(), 80u);
  for (const auto& event : doc.at("events")) EXPECT_TRUE(event.at("name").get<std::string>().starts_with("lumvik://"));
}

}  // namespace
}  // namespace lumvik
