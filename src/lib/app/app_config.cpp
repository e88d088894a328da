/*
 * Turns the shipped configuration records into start-up values: the main window's capability with
 * a scope chosen for each operation, the application icon rasterised to RGBA, and the parsed
 * product version. build_app_context gathers them into one AppContext, which keeps the assets only
 * as a span, so the table it views must outlive the context.
 */
#include "lib/app/app_config.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace corvanta {
namespace {

bool covers(const ScopeRule& rule, std::string_view plugin, std::string_view operation) {
  if (rule.plugin != plugin) return false;
  return rule.operations.empty() ||
         std::find(rule.operations.begin(), rule.operations.end(), operation) != rule.operations.end();
}

// Rounded linear interpolation: from 40 to 200 at t 0.25 gives 40 + 160 x 0.25 = 80.
uint8_t blend(double from, double to, double t) { return static_cast<uint8_t>(std::lround(from + (to - from) * t)); }

// The point is clamped into the rectangle shrunk by the radius and must lie within the radius of
// that clamped point: for 10 x 10 at 0,0 with radius 2, (0.5, 0.5) clamps to (2, 2), distance
// squared 4.5 > 4, so it falls in the cut-away corner.
bool inside(double x, double y, const IconRect& rect) {
  const double left = rect.left, top = rect.top, w = rect.width, h = rect.height, r = rect.radius;
  if (x < left || y < top || x > left + w || y > top + h) return false;
  const double cx = std::clamp(x, left + r, left + w - r);
  const double cy = std::clamp(y, top + r, top + h - r);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

}  // namespace

Capability main_window_capability() {
  const CapabilityConfig config = main_window_capability_config();
  Capability capability;
  capability.window_label = config.window_label;
  for (const OperationGroup& group : config.operations) {
    for (const std::string& name : group.operations) {
      AllowedOperation op{group.plugin, name, ScopeKind::None, {}};
      // For each operation the rules are scanned in config order, stopping at the first that
      // covers it; an uncovered operation keeps ScopeKind::None with an empty own_allow.
      for (const ScopeRule& rule : config.scopes) {
        if (!covers(rule, group.plugin, name)) continue;
        op.scope = rule.scope;
        op.own_allow = rule.own_allow;
        break;
      }
      capability.operations.push_back(std::move(op));
    }
  }
  capability.general = config.general;
  return capability;
}

std::vector<uint8_t> app_icon_rgba(int side) {
  const IconDrawing drawing = app_icon_drawing();
  const int n = std::max(side, 1);
  const double s = n / drawing.grid;
  std::vector<uint8_t> pixels(static_cast<size_t>(n) * n * 4, 0);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Each pixel samples the grid at its centre: with grid 16 and side 32, s is 2, so pixel (3,
      // 5) samples (1.75, 2.75); pixels outside the background stay transparent zeros.
      const double px = (x + 0.5) / s, py = (y + 0.5) / s;
      uint8_t* p = &pixels[(static_cast<size_t>(y) * n + x) * 4];
      if (!inside(px, py, drawing.background)) continue;
      const double t = (px + py) / (2 * drawing.grid);
      p[0] = blend(drawing.background_from.r, drawing.background_to.r, t);
      p[1] = blend(drawing.background_from.g, drawing.background_to.g, t);
      p[2] = blend(drawing.background_from.b, drawing.background_to.b, t);
      p[3] = 0xFF;
      for (const IconCard& card : drawing.cards) {
        if (!inside(px, py, card.rect)) continue;
        p[0] = card.colour.r, p[1] = card.colour.g, p[2] = card.colour.b;
        break;
      }
    }
  }
  return pixels;
}

std::vector<uint8_t> default_window_icon() { return app_icon_rgba(kDefaultIconSide); }

// Accepts exactly three dot-separated non-negative decimal integers: "1.2.3" and "0.10.0" pass;
// "1.2", "1.02.3", "1.2.3-beta", "-1.0.0" and a part too big for int all fail.
Result<SemVer> parse_semver(std::string_view text) {
  SemVer version;
  int* parts[] = {&version.major, &version.minor, &version.patch};
  const char* cursor = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (cursor == end || *cursor != '.') return fail("invalid version \"" + std::string(text) + "\"");
      ++cursor;
    }
    const auto [next, ec] = std::from_chars(cursor, end, *parts[i]);
    if (ec != std::errc() || next == cursor || *parts[i] < 0) {
      return fail("invalid version \"" + std::string(text) + "\"");
    }
    // Leading zeros are not allowed in a semantic version ("01").
    if (*cursor == '0' && next - cursor > 1) return fail("invalid version \"" + std::string(text) + "\"");
    cursor = next;
  }
  if (cursor != end) return fail("invalid version \"" + std::string(text) + "\"");
  return version;
}

Result<AppContext> build_app_context(std::span<const EmbeddedAsset> assets) {
  AppContext context;
  context.product = product_info();
  context.window = main_window_config();
  const PageSource page = page_source();
  context.frontend_dist = page.frontend_dist;
  context.dev_url = page.dev_url;
  context.icons = bundle_icons();
  context.updater = updater_config();
  Result<SemVer> version = parse_semver(context.product.version);
  // The version is checked before the window label, so when both are bad only the version error is
  // reported.
  if (!version) return std::move(version).take_error();
  context.version = *version;
  if (context.window.label.empty()) return fail("invalid window label");
  context.assets = assets;
  context.default_icon_rgba = default_window_icon();
  context.capabilities = CapabilityAuthority(main_window_capability());
  return context;
}

}  // namespace corvanta
