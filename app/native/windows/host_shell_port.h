#pragma once
// The ShellPort the commands and worker threads use, on top of the platform shell: events
// and channels go straight through; window questions are answered on the main loop.

#include "app/native/shell/shell_host.h"
#include "app/native/shell/shell_port.h"

namespace lumvik {

class HostShellPort final : public ShellPort {
 public:
  explicit HostShellPort(ShellHost& host) : host_(host) {}

  void emit_all(std::string_view event, std::string payload_json) override;
  void emit_to(std::string_view window, std::string_view event, std::string payload_json) override;
  std::shared_ptr<ByteChannel> channel(std::string_view window, std::uint64_t channel_id) override;
  bool stage_visible(std::string_view window) override;
  void show_main_window() override;
  std::string appearance_json() override;
  void quit(int status) override;
  Result<void> open_or_raise(const WindowSpec& spec) override;

 private:
  ShellHost& host_;
};

}  // namespace lumvik
