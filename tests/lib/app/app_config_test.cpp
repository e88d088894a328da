#include "lib/app/app_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
  EXPECT_EQ(context->window.title, "Corvanta");
  EXPECT_EQ(context->default_icon_rgba.size(), 4096u);
  // The corners of the rounded icon are transparent, its middle opaque.
  EXPECT_EQ(context->default_icon_rgba[3], 0);
  EXPECT_EQ(context->default_icon_rgba[(16 * 32 + 16) * 4 + 3], 255);
  ASSERT_EQ(context->updater.endpoints.size(), 1u);
  const std::string& endpoint = context->updater.endpoints[0];
  EXPECT_EQ(endpoint.rfind("https://", 0), 0u);
  EXPECT_NE(endpoint.find("/storage/v1/object/public/corvanta_release/latest.json"), std::string::npos);
  EXPECT_EQ(endpoint.find('{'), std::string::npos);
  EXPECT_TRUE(context->capabilities.check_operation("main", "event", "listen").ok());
}

// A rule that names an operation the list does not allow, or a plugin with none, scopes
// nothing: a misspelt name would leave the operation it meant open to every path.
TEST(AppConfig, EveryScopeRuleCoversAnAllowedOperation) {
  const CapabilityConfig config = main_window_capability_config();
  for (const ScopeRule& rule : config.scopes) {
    const auto group = std::find_if(config.operations.begin(), config.operations.end(),
                                    [&](const OperationGroup& g) { return g.plugin == rule.plugin; });
    ASSERT_NE(group, config.operations.end()) << rule.plugin;
    for (const std::string& operation : rule.operations) {
      EXPECT_NE(std::find(group->operations.begin(), group->operations.end(), operation), group->operations.end())
          << rule.plugin << "." << operation;
    }
  }
  // Every path-taking operation of the main window is scoped.
  for (const AllowedOperation& op : main_window_capability().operations) {
    if (op.plugin == "fs" || op.operation == "open_path") {
      EXPECT_EQ(op.scope, ScopeKind::Path) << op.plugin << "." << op.operation;
    }
  }
}

TEST(AppConfig, DrawsTheSameIconAtEverySize) {
  struct Pixel {
    double x, y;  // on the 32-pixel grid
    uint8_t r, g, b, a;
  };
  const Pixel expected[] = {
      {0.5, 0.5, 0, 0, 0, 0},                // rounded-off corner
      {21.6, 11.9, 0x38, 0xBD, 0xF8, 0xFF},  // the accent card
      {10.3, 11.9, 0xE2, 0xE8, 0xF0, 0xFF},  // a light card
      {21.6, 20.1, 0xE2, 0xE8, 0xF0, 0xFF},  // the other light card
  };
  for (int side : {kDefaultIconSide, kLargeIconSide}) {
    const std::vector<uint8_t> icon = app_icon_rgba(side);
    ASSERT_EQ(icon.size(), static_cast<size_t>(side) * side * 4) << side;
    for (const Pixel& want : expected) {
      const int x = static_cast<int>(want.x * side / 32), y = static_cast<int>(want.y * side / 32);
      const uint8_t* p = &icon[(static_cast<size_t>(y) * side + x) * 4];
      EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{want.r, want.g, want.b, want.a}))
          << side << " at " << want.x << "," << want.y;
    }
    // Between the cards the logo's dark background shows, opaque.
    const uint8_t* gap = &icon[(static_cast<size_t>(16 * side / 32) * side + 16 * side / 32) * 4];
    EXPECT_LT(gap[0], 0x20);
    EXPECT_EQ(gap[3], 0xFF);
  }
  EXPECT_EQ(default_window_icon(), app_icon_rgba(kDefaultIconSide));
}

}  // namespace
}  // namespace corvanta
