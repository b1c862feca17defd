#include "app/native/startup/big_blocks.h"
#include "app/native/startup/run_app.h"
#include "platform/shell_app.h"
#include "platform/web_compositing.h"

int main() {
  // Before any thread starts: WebKit reads it from the environment.
  lumvik::choose_web_compositing();
  lumvik::return_big_blocks_when_freed();
  return lumvik::run_app(lumvik::run_shell_app);
}
