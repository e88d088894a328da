// The application's icon as a drawing: the logo's dark rounded square with its three
// cards, on a 32-unit grid. Plain values only; app_config.cpp draws it at any size.

#include "lib/app/app_config.h"

namespace corvanta {

IconDrawing app_icon_drawing() {
  return IconDrawing{
      .grid = 32,
      .background = {.left = 0, .top = 0, .width = 32, .height = 32, .radius = 7},
      .background_from = {0x02, 0x06, 0x17},
      .background_to = {0x0B, 0x11, 0x20},
      // Cards at the logo's places, scaled from 1024 to 32.
      .cards =
          {
              {{.left = 6.6, .top = 9.9, .width = 7.5, .height = 4, .radius = 0.9}, {0xE2, 0xE8, 0xF0}},
              {{.left = 17.9, .top = 18.1, .width = 7.5, .height = 4, .radius = 0.9}, {0xE2, 0xE8, 0xF0}},
              {{.left = 17.9, .top = 9.9, .width = 7.5, .height = 4, .radius = 0.9}, {0x38, 0xBD, 0xF8}},
          },
  };
}

}  // namespace corvanta
