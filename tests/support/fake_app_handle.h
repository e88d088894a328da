/*
 * Stands in for AppHandle in tests. emit and set_menu record every call, refused ones included,
 * and then fail with a fixed message when the matching flag is set. This lets handlers be tested
 * against a shell that refuses them.
 */
#pragma once
// An AppHandle that records what the handlers ask of the shell.

#include <string>
#include <utility>
#include <vector>

#include "lib/app/app_handle.h"
#include "lib/app/app_menu.h"

namespace corvanta::testing {

class FakeAppHandle : public AppHandle {
 public:
  struct Emitted {
    std::string event;
    std::string payload;
  };

  Status emit(std::string_view event, std::string_view payload_json) override {
    emitted.push_back({std::string(event), std::string(payload_json)});
    if (fail_emits) return fail("no page");
    return {};
  }
  Status set_menu(const MenuBar& menu) override {
    ++menus_set;
    last_menu = menu;
    if (fail_set_menu) return fail("menu bar cannot be set");
    return {};
  }

  std::vector<Emitted> emitted;
  int menus_set = 0;
  MenuBar last_menu;
  bool fail_emits = false;
  bool fail_set_menu = false;
};

}  // namespace corvanta::testing
