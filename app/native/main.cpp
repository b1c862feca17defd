#include "app/native/startup/big_blocks.h"
#include "app/native/startup/run_app.h"
#include "platform/shell_app.h"

int main() {
  lumvik::return_big_blocks_when_freed();
  return lumvik::run_app(lumvik::run_shell_app);
}
