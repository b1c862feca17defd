#include "app/native/startup/run_app.h"
#include "platform/shell_app.h"

int main() { return lumvik::run_app(lumvik::run_shell_app); }
