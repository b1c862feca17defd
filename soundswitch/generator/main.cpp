// soundswitch_project_gen: writes a synthetic SoundSwitch project folder from a JSON
// description (see project_folder.h), for the web and end-to-end tests.
//
//   soundswitch_project_gen DESCRIPTION.json PROJECT_FOLDER
//   soundswitch_project_gen --preferences DESCRIPTION.json HOME_FOLDER
#include <fstream>
#include <iostream>
#include <string_view>
#include <nlohmann/json.hpp>

#include "soundswitch/generator/project_folder.h"

int main(int argc, char** argv) {
  const bool preferences = argc == 4 && std::string_view(argv[1]) == "--preferences";
  if (argc != 3 && !preferences) {
    std::cerr << "usage: soundswitch_project_gen [--preferences] DESCRIPTION.json FOLDER\n";
    return 2;
  }
  std::ifstream in(argv[argc - 2]);
  const auto description = nlohmann::json::parse(in, nullptr, false);
  if (description.is_discarded()) {
    std::cerr << argv[argc - 2] << ": not JSON\n";
    return 1;
  }
  const auto written = preferences ? lumvik::generator::write_preferences(description, argv[argc - 1])
                                   : lumvik::generator::write_project_folder(description, argv[argc - 1]);
  if (!written) {
    std::cerr << written.error().message << "\n";
    return 1;
  }
  return 0;
}
