#pragma once
// How WebKit hands a page's frames to the window: on an X11 display with no GPU device its
// DMA-BUF renderer is turned off, whose fallback there (the whole page composited by the
// software GL and read back into shared memory) held every page to about 20 frames a second.
// WebKit then paints each changed part of the page with the CPU into shared memory (its
// hardware acceleration policy "never"); a WebGL canvas is read back and painted there each
// frame, at a cost that grows with the canvas's area on screen.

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

// True when WebKit's DMA-BUF renderer is to be turned off: GTK will open an X11 display, the
// machine draws in software, and nobody chose otherwise.
bool wants_dmabuf_renderer_off(const DisplayFacts& facts);

// Reads the facts and sets WEBKIT_DISABLE_DMABUF_RENDERER=1 when wanted. Runs first in main,
// before any thread starts or WebKit reads its environment.
void choose_web_compositing();

}  // namespace lumvik
