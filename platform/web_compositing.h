#pragma once
// How WebKit hands a page's frames to the window: on an X11 display with no GPU device the
// older path (the page composited into an X pixmap) is asked for instead of DMA-BUF buffers,
// whose fallback there held every page to about 20 frames a second.

#include <optional>
#include <string>

namespace lumvik {

// What the choice is made from: the machine's GPU device and the process's environment.
struct DisplayFacts {
  bool gpu_device = false;
  std::optional<std::string> display;          // DISPLAY
  std::optional<std::string> wayland_display;  // WAYLAND_DISPLAY
  std::optional<std::string> gdk_backend;      // GDK_BACKEND
  std::optional<std::string> dmabuf_choice;    // WEBKIT_DISABLE_DMABUF_RENDERER, set by the user
};

// True when WebKit is to be asked for the pixmap path: GTK will open an X11 display, the
// machine draws in software, and nobody chose otherwise.
bool wants_pixmap_compositing(const DisplayFacts& facts);

// Reads the facts and sets WEBKIT_DISABLE_DMABUF_RENDERER=1 when wanted. Runs first in main,
// before any thread starts or WebKit reads its environment.
void choose_web_compositing();

}  // namespace lumvik
