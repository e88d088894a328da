// The program's entry: everything happens in the start-up sequence.

#include "lib/app/app_startup.h"
#include "shell/gtk_runtime.h"

int main(int argc, char** argv) {
  corvanta::shell::GtkRuntime runtime(corvanta::shell::parse_launch_options(argc, argv));
  corvanta::run(runtime, corvanta::shell::embedded_assets());
}
