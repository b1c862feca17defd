#pragma once
// What ties the program's windows to its desktop entry (packaging/app.lumvik.desktop):
// the window class that entry's StartupWMClass names, and the icon of every window and of
// the menu-bar item, drawn from the one drawing the install renders into the icon theme.

#include <string>

namespace lumvik {

// WM_CLASS of every window, both its name and its class; the desktop entry's StartupWMClass.
inline constexpr const char* kWindowClass = "lumvik";

// Before GTK starts: the program's name (WM_CLASS's first half).
void set_program_name();

// Once GTK has started, before any window: the window class (which GTK's start sets from the
// name, capitalised) and the icon of every window. Without an SVG loader in GdkPixbuf the
// windows keep the desktop's default icon.
void set_window_class_and_icon();

// Writes the icon drawing as `<folder>/<name>.svg` for the menu-bar item, which takes an
// icon by name from a folder. False when it cannot be written.
bool write_program_icon(const std::string& folder, const std::string& name);

}  // namespace lumvik
