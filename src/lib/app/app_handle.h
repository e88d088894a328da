#pragma once
// What the application's own handlers may ask of the running desktop shell. The shell
// implements it; the handlers stay free of toolkit types and can be tested with a fake.

#include <string_view>

#include "db/result.h"

namespace corvanta {

struct MenuBar;

class AppHandle {
 public:
  virtual ~AppHandle() = default;
  // Sends an event with a JSON payload to every page listener of that name.
  virtual Status emit(std::string_view event, std::string_view payload_json) = 0;
  // Replaces the application's menu bar.
  virtual Status set_menu(const MenuBar& menu) = 0;
};

}  // namespace corvanta
