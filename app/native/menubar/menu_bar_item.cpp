/*
 * Turns tray menu choices, icon clicks and the mini window's focus loss into showing, hiding or
 * focusing windows. Two timestamps in the shared state tie clicks and focus loss together: an
 * accepted click holds off hiding for 500 ms, and a hide on focus loss holds off reopening for 300
 * ms. The icon rectangle kept from earlier events decides where an unpinned mini window goes when
 * it is shown.
 */
#include "app/native/menubar/menu_bar_item.h"

#include "app/native/windows/window_rules.h"

namespace lumvik {
namespace {

constexpr std::string_view kMain = "main";
constexpr std::string_view kMini = "mini";

bool visible(WindowHost& windows, std::string_view label) {
  return windows.exists(label) && windows.is_visible(label).value_or(false);
}

void place_mini(MenuBarContext& context) {
  auto size = context.windows.outer_rect(kMini);
  if (!size) return;
  auto icon = *context.state.icon.lock();
  auto position = tray_centre_position(icon, context.windows.work_area(), size->width, size->height);
  if (position) context.windows.move(kMini, position->first, position->second);
}

}  // namespace

std::optional<std::pair<int, int>> tray_centre_position(const std::optional<ScreenRect>& icon,
                                                        const std::optional<ScreenRect>& work_area, int width,
                                                        int height) {
  ScreenRect anchor;
  if (icon) {
    anchor = *icon;
  } else if (work_area) {
    // An icon as wide as the window in the top-right corner: the window lands there.
    anchor = {work_area->x + work_area->width - width, work_area->y, width, 0};
  } else {
    return std::nullopt;
  }
  // Icon x 1500, width 24 and a 480 wide window give 1500 + 12 - 240 = 1272; x is not clamped and
  // can be negative.
  int x = anchor.x + anchor.width / 2 - width / 2;
  int y = anchor.y - height;
  if (y < 0) y = anchor.y;
  return std::pair{x, y};
}

void handle_tray_menu_event(MenuBarContext& context, std::string_view id) {
  if (id == "open") {
    show_main_window(context.windows);
  } else if (id == "mini") {
    // A default event is a released left click without an icon, so the rectangle kept earlier
    // stays in use.
    handle_tray_event(context, TrayEvent{});
  } else if (id == "quit") {
    context.quit();
  }
}

void handle_tray_event(MenuBarContext& context, const TrayEvent& event) {
  if (event.kind == TrayEvent::Kind::double_click) return;
  // Stored before the filter below, so hover events and other buttons refresh the position too.
  if (event.icon) *context.state.icon.lock() = event.icon;
  if (event.kind != TrayEvent::Kind::click || event.button != TrayEvent::Button::left || !event.released) return;

  const auto now = context.now();
  bool accepted = false;
  {
    auto clicked = context.state.clicked_at.lock();
    // Exactly 500 ms is enough. A refused click leaves the stamp alone: of clicks at 0, 300 and
    // 600 ms, the third is accepted.
    if (!*clicked || (now >= **clicked && now - **clicked >= kClickSpacing)) {
      accepted = true;
      *clicked = now;
    }
  }
  if (!accepted) {
    if (visible(context.windows, kMini)) context.windows.focus(kMini);
    return;
  }
  if (stage_visible(context.windows, kMain)) {
    show_main_window(context.windows);
    return;
  }
  if (visible(context.windows, kMini)) {
    emit_stage_visible(context.windows, kMini, false);
    context.windows.hide(kMini);
    return;
  }
  {
    auto hidden = context.state.hidden_at.lock();
    // Pressing the icon can take the focus and hide the window first; without this check the same
    // click would open it again.
    if (*hidden && (now < **hidden || now - **hidden < kClickAfterHide)) return;
  }
  if (!context.windows.exists(kMini) && !context.create_mini()) return;
  if (!context.mini_pinned.load()) place_mini(context);
  context.windows.show(kMini);
  emit_stage_visible(context.windows, kMini, true);
  context.windows.focus(kMini);
}

void hide_mini_on_blur(MenuBarContext& context) {
  const auto now = context.now();
  std::optional<std::chrono::milliseconds> wait;
  {
    auto clicked = context.state.clicked_at.lock();
    if (context.mini_pinned.load() || !visible(context.windows, kMini)) return;
    if (context.windows.has_focus(kMini).value_or(false)) return;
    if (*clicked && now < **clicked) {
      wait = kClickSpacing;
    } else if (*clicked && now - **clicked < kClickSpacing) {
      // Rounded up, so the retry does not come before the 500 ms are over.
      wait = std::chrono::ceil<std::chrono::milliseconds>(kClickSpacing - (now - **clicked));
    }
  }
  if (wait) {
    // Decided afresh on the main loop once the wait is over.
    context.after(*wait, [&context] { hide_mini_on_blur(context); });
    return;
  }
  *context.state.hidden_at.lock() = now;
  emit_stage_visible(context.windows, kMini, false);
  context.windows.hide(kMini);
}

}  // namespace lumvik
