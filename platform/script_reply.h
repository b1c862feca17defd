#pragma once
// The answer to one page request that came as a script message: returned to the page on
// the main loop, exactly once, as {"ok": value} or {"err": error}. A request dropped
// without an answer still gets one, so no page promise hangs.

#include <webkit2/webkit2.h>

#include <atomic>
#include <string>

#include "app/native/shell/shell_port.h"

namespace lumvik {

class ScriptReply final : public Responder {
 public:
  ScriptReply(std::string command, WebKitScriptMessageReply* reply, JSCContext* jsc);
  ~ScriptReply() override;
  ScriptReply(const ScriptReply&) = delete;
  ScriptReply& operator=(const ScriptReply&) = delete;

  // Names the command in the answers' texts; called once, before the reply is handed on.
  void name_command(const std::string& command);

  // Any thread.
  void resolve(std::string json_value) override { finish("ok", std::move(json_value)); }
  void reject(std::string json_error) override { finish("err", std::move(json_error)); }

 private:
  void finish(const char* key, std::string json);

  std::string command_;
  WebKitScriptMessageReply* reply_;
  JSCContext* jsc_;
  std::atomic<bool> answered_{false};
};

}  // namespace lumvik
