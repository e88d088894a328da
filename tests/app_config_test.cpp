/*
 * Checks the app configuration. Semantic version parsing accepts exactly three dot-separated
 * numbers and refuses empty, short, trailing-dot, non-numeric, leading-zero, empty-part, negative
 * and suffixed forms. The default app context must carry the expected product names, window
 * geometry and flags, icon pixels, one update endpoint and the capability to listen for events on
 * the main window.
 */
#include "lib/app_config.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

TEST(AppConfig, ParsesSemanticVersions) {
  const auto ok = parse_semver("0.1.0");
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok->major, 0);
  EXPECT_EQ(ok->minor, 1);
  EXPECT_EQ(ok->patch, 0);
  EXPECT_EQ(parse_semver("12.30.4")->minor, 30);
  for (const char* bad : {"", "0.1", "0.1.0.", "a.b.c", "01.1.0", "1..0", "1.0.-1", "1.0.0x"}) {
    EXPECT_FALSE(parse_semver(bad).ok()) << bad;
  }
}

TEST(AppConfig, ContextCarriesTheWindowIconUpdaterAndCapabilities) {
  const auto context = build_app_context({});
  ASSERT_TRUE(context.ok()) << context.error();
  EXPECT_EQ(context->product.name, "Corvanta");
  EXPECT_EQ(context->product.identifier, "com.corvanta.app");
  EXPECT_EQ(context->window.label, "main");
  EXPECT_EQ(context->window.width, 1280);
  EXPECT_EQ(context->window.height, 800);
  EXPECT_EQ(context->window.min_width, 1100);
  EXPECT_EQ(context->window.min_height, 680);
  EXPECT_TRUE(context->window.maximized);
  EXPECT_TRUE(context->window.title_hidden);
  // The icon is 32 by 32 RGBA, which is 32*32*4 = 4096 bytes.
  EXPECT_EQ(context->default_icon_rgba.size(), 4096u);
  // The corners of the rounded icon are transparent, its middle opaque.
  EXPECT_EQ(context->default_icon_rgba[3], 0);
  // Byte 3 is the alpha of the top-left pixel. (16*32+16)*4+3 = 2115 is the alpha of the pixel at
  // row 16, column 16, the centre.
  EXPECT_EQ(context->default_icon_rgba[(16 * 32 + 16) * 4 + 3], 255);
  ASSERT_EQ(context->updater.endpoints.size(), 1u);
  const std::string& endpoint = context->updater.endpoints[0];
  EXPECT_EQ(endpoint.rfind("https://", 0), 0u);
  EXPECT_NE(endpoint.find("/storage/v1/object/public/corvanta_release/latest.json"), std::string::npos);
  // No '{' may remain in the endpoint, so it holds no unexpanded placeholder.
  EXPECT_EQ(endpoint.find('{'), std::string::npos);
  EXPECT_TRUE(context->capabilities.check_operation("main", "event", "listen").ok());
}

}  // namespace
}  // namespace corvanta
