/*
 * Keeps a small in-memory model of windows, keyed by label, and writes a text line for the
 * operations that change or notify them. Queries read the model and leave no line, so a test can
 * compare the log with just the effects it expects. Show, hide, unminimise and focus share one
 * helper that logs first and then changes the window's state, which later queries see. Tests fill
 * the map directly before running the code under test.
 */
#pragma once
// A stand-in for the shell's windows: records every operation and event in order.

#include <map>
#include <string>
#include <vector>

#include "app/native/shell/shell_host.h"

namespace lumvik::testing {

class FakeWindowHost : public WindowHost {
 public:
  struct Window {
    bool visible = true;
    bool minimised = false;
  };
  // The transparent comparison lets find and contains take a string_view without building a string
  // for the lookup.
  std::map<std::string, Window, std::less<>> windows;
  std::vector<std::string> log;  // "hide mini", "send main lumvik://stage-visible true", ...
  // Stays -1 until quit is called, which tells "never quit" apart from a quit with status 0.
  int quit_status = -1;
  std::string appearance = R"({"reduceTransparency":false,"macos":null})";

  bool exists(std::string_view label) override { return windows.contains(label); }
  std::optional<bool> is_visible(std::string_view label) override {
    auto it = windows.find(label);
    if (it == windows.end()) return std::nullopt;
    return it->second.visible;
  }
  std::optional<bool> is_minimised(std::string_view label) override {
    auto it = windows.find(label);
    if (it == windows.end()) return std::nullopt;
    return it->second.minimised;
  }
  void show(std::string_view label) override { act("show", label, [](Window& w) { w.visible = true; }); }
  void hide(std::string_view label) override { act("hide", label, [](Window& w) { w.visible = false; }); }
  void unminimise(std::string_view label) override { act("unminimise", label, [](Window& w) { w.minimised = false; }); }
  void focus(std::string_view label) override { act("focus", label, [](Window&) {}); }
  void close(std::string_view label) override {
    log.push_back("close " + std::string(label));
    windows.erase(windows.find(label));
  }
  void send(std::string_view label, std::string_view event, const std::string& payload) override {
    log.push_back("send " + std::string(label) + " " + std::string(event) + " " + payload);
  }
  void quit(int status) override {
    log.push_back("quit " + std::to_string(status));
    quit_status = status;
  }
  // The line has no label, since the activation mode belongs to the whole program: true logs
  // "regular", false logs "accessory".
  void set_activation_regular(bool regular) override { log.push_back(regular ? "regular" : "accessory"); }
  std::string appearance_json() override { return appearance; }

 private:
  template <typename Fn>
  void act(const char* what, std::string_view label, Fn fn) {
    // Logged before the lookup, so an operation on a label that isn't in the map still shows up in
    // the log while changing no state.
    log.push_back(std::string(what) + " " + std::string(label));
    auto it = windows.find(label);
    if (it != windows.end()) fn(it->second);
  }
};

}  // namespace lumvik::testing
