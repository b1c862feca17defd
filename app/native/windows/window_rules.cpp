/*
 * Decides what a window event leads to and carries it out through the host's window operations.
 * The handler sends close requests to the close rules and most other kinds to a visibility update,
 * which tells the page whether its stage can be seen and keeps the mini from staying up beside a
 * visible main window. Window state isn't stored here: it is asked from the host when needed.
 * Hiding goes through one helper that tells the page before the window disappears.
 */
#include "app/native/windows/window_rules.h"

namespace lumvik {
namespace {

constexpr std::string_view kMain = "main";
constexpr std::string_view kMini = "mini";
constexpr std::string_view kSettings = "settings";

// Tells the page first, so its notice is sent while the window is still shown.
void hide_with_notice(WindowHost& host, std::string_view label) {
  emit_stage_visible(host, label, false);
  host.hide(label);
}

CloseDecision close_rules(WindowHost& host, const WindowRules& rules, std::string_view label) {
  if (label == kSettings) return CloseDecision::allow;
  // An unset callback counts as keep. The menu-bar check below treats an unset callback as no
  // item, so with both unset closing main quits.
  bool keep = rules.keep_in_menu_bar ? rules.keep_in_menu_bar() : true;
  if (label == kMini) {
    hide_with_notice(host, label);
    return CloseDecision::prevent;
  }
  bool reachable = rules.menu_bar_item_present && rules.menu_bar_item_present();
  if (keep && reachable) {
    hide_with_notice(host, label);
    if (label == kMain) {
      // Settings would otherwise stay open with main hidden. The switch away from regular comes
      // after the windows are dealt with; show_main_window switches back.
      if (host.exists(kSettings)) host.close(kSettings);
      host.set_activation_regular(false);
    }
    return CloseDecision::prevent;
  }
  // Reached when keeping is off or no menu-bar item is present. The close itself is still
  // prevented, as the quit takes over from it.
  host.quit(0);
  return CloseDecision::prevent;
}

}  // namespace

void emit_stage_visible(WindowHost& host, std::string_view label, bool visible) {
  host.send(label, kStageVisibleEvent, visible ? "true" : "false");
}

bool stage_visible(WindowHost& host, std::string_view label) {
  auto visible = host.is_visible(label);
  if (!visible || !*visible) return false;
  return !host.is_minimised(label).value_or(false);
}

void hide_mini_when_main_shown(WindowHost& host, std::string_view label) {
  // Read once, before the mini is hidden, and the same value is used for the decision and the
  // notice.
  bool visible = stage_visible(host, label);
  if (label == kMain && visible && host.exists(kMini)) hide_with_notice(host, kMini);
  emit_stage_visible(host, label, visible);
}

void show_main_window(WindowHost& host) {
  if (host.exists(kMini)) hide_with_notice(host, kMini);
  // Done even when no main window exists; the steps after the next check need one.
  host.set_activation_regular(true);
  if (!host.exists(kMain)) return;
  host.unminimise(kMain);
  host.show(kMain);
  emit_stage_visible(host, kMain, true);
  host.focus(kMain);
}

CloseDecision handle_window_event(WindowHost& host, const WindowRules& rules, const WindowEvent& event) {
  switch (event.kind) {
    case WindowEventKind::close_requested:
      return close_rules(host, rules, event.label);
    case WindowEventKind::resized:
    case WindowEventKind::minimised_changed:
      hide_mini_when_main_shown(host, event.label);
      break;
    case WindowEventKind::focus_lost:
      if (event.label == kMini) {
        if (rules.hide_mini_on_blur) rules.hide_mini_on_blur();
      } else {
        hide_mini_when_main_shown(host, event.label);
      }
      break;
    case WindowEventKind::focus_gained:
      // Sent on each gain of focus, so the page gets the appearance as it is now, ahead of its
      // visibility.
      host.send(event.label, kAppearanceEvent, host.appearance_json());
      hide_mini_when_main_shown(host, event.label);
      break;
    case WindowEventKind::destroyed:
      break;
  }
  return CloseDecision::allow;
}

}  // namespace lumvik
