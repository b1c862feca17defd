#include "platform/shell_app.h"

int main(int argc, char** argv) { return lumvik::run_shell_app(argc, argv); }
