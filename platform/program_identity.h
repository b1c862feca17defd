#pragma once
// What ties the program's windows to its desktop entry (packaging/app.lumvik.desktop):
// the window class that entry's StartupWMClass names, and the icon of every window and of
// the menu-bar item, drawn from the one drawing the install renders into the icon theme.

#include <string>

namespace lumvik {

// WM_CLASS of every window, both its name and its class; the desktop entry's StartupWMClass.
inline constexpr const char* kWindowClass = "lumvik";

// Before GTK starts: the program's name and window class.
void set_program_identity();

// After GTK starts: the icon of every window made from now on. Without an SVG loader in
// GdkPixbuf the windows keep the desktop's default icon.
void set_default_window_icon();

// Writes the icon drawing as `<folder>/<name>.svg` for the menu-bar item, which takes an
// icon by name from a folder. False when it cannot be written.
bool write_program_icon(const std::string& folder, const std::string& name);

}  // namespace lumvik
