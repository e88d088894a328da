// The product record the program ships with: its name, version and identity, the icons
// its packages carry, and where the page is built to and served from while developing.
// Plain values only; app_config.cpp builds the start-up context from them.

#include "lib/app/app_config.h"

namespace corvanta {

ProductInfo product_info() {
  return ProductInfo{
      .name = "Corvanta",
      .version = "0.1.0",
      .identifier = "com.corvanta.app",
      .package_name = "corvanta",
      .authors = "Corvanta",
      .description = "Corvanta desktop app",
  };
}

std::vector<std::string> bundle_icons() {
  return {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"};
}

PageSource page_source() {
  return PageSource{
      .frontend_dist = "../web/dist",
      .dev_url = "http://localhost:5173",
  };
}

}  // namespace corvanta
