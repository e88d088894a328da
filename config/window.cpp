// The record of the main window the program opens. Plain values only.

#include "lib/app/app_config.h"

namespace corvanta {

WindowConfig main_window_config() {
  return WindowConfig{
      .label = "main",
      .start_page = "index.html",
      .title = "Corvanta",
      .width = 1280,
      .height = 800,
      .min_width = 1100,
      .min_height = 680,
      .maximized = true,
      .resizable = true,
      .decorations = true,
      .file_drop = true,
  };
}

}  // namespace corvanta
