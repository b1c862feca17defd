#include "app/native/windows/settings_window.h"

namespace lumvik {

WindowSpec settings_window_spec() {
  WindowSpec settings;
  settings.label = "settings";
  settings.page = "/settings.html";
  settings.title = "Settings";  // the page puts the translated title in
  settings.width = 460;
  settings.height = 320;
  settings.background_rgba = 0x0D0E12FF;
  settings.resizable = false;
  settings.decorated = true;
  settings.visible = false;  // the page shows it once it has its size
  settings.dark = true;
  settings.centred = true;
  return settings;
}

}  // namespace lumvik
