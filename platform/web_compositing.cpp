/*
 * Decides whether WebKit's DMA-BUF renderer is turned off and records the answer in the process's
 * environment. Gathering the facts is kept apart from judging them, so the judgement can run on
 * made-up facts.
 */
#include "platform/web_compositing.h"

#include <cstdlib>

#include "platform/gl_probe.h"

namespace lumvik {
namespace {

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

bool given(const std::optional<std::string>& value) { return value.has_value() && !value->empty(); }

// GTK 3 opens Wayland before X11 when both are offered, unless GDK_BACKEND names one.
bool opens_x11(const DisplayFacts& facts) {
  // A prefix test also takes a list such as "x11,wayland", where x11 is tried first.
  if (given(facts.gdk_backend)) return facts.gdk_backend->starts_with("x11") && given(facts.display);
  return given(facts.display) && !given(facts.wayland_display);
}

}  // namespace

bool wants_dmabuf_renderer_off(const DisplayFacts& facts) {
  // Tests presence, not content: even "0" or an empty value counts as a choice.
  if (facts.dmabuf_choice.has_value()) return false;
  return !facts.gpu_device && opens_x11(facts);
}

void choose_web_compositing() {
  const DisplayFacts facts{
      .gpu_device = has_gpu_device(),
      .display = variable("DISPLAY"),
      .wayland_display = variable("WAYLAND_DISPLAY"),
      .gdk_backend = variable("GDK_BACKEND"),
      .dmabuf_choice = variable("WEBKIT_DISABLE_DMABUF_RENDERER"),
  };
  if (wants_dmabuf_renderer_off(facts)) ::setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
}

}  // namespace lumvik
