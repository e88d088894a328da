#include "lib/app/app_menu.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "support/fake_app_handle.h"

namespace corvanta {
namespace {

// Walks depth-first in menu order, keeping Custom entries and descending into Submenu entries, so
// kinds such as Standard are skipped.
void collect_custom(const std::vector<MenuEntry>& entries, std::vector<CustomItem>& out) {
  for (const MenuEntry& entry : entries) {
    if (entry.kind == MenuEntry::Kind::Custom) out.push_back(entry.custom);
    if (entry.kind == MenuEntry::Kind::Submenu) collect_custom(entry.submenu.entries, out);
  }
}

std::vector<CustomItem> custom_items() {
  std::vector<CustomItem> items;
  for (const Submenu& menu : app_menu_bar().menus) collect_custom(menu.entries, items);
  return items;
}

TEST(AppMenu, HasSixMenusWithTheirEntryCounts) {
  const MenuBar bar = app_menu_bar();
  std::vector<std::pair<std::string, size_t>> shape;
  for (const Submenu& menu : bar.menus) shape.emplace_back(menu.title, menu.entries.size());
  // The counts are top-level entries of each menu, so File's Export submenu counts as one entry
  // even though it holds seven.
  const std::vector<std::pair<std::string, size_t>> expected = {
      {"Corvanta", 9}, {"File", 5}, {"Edit", 7}, {"View", 15}, {"Window", 4}, {"Help", 2}};
  EXPECT_EQ(shape, expected);

  const MenuEntry& about = bar.menus[0].entries[0];
  EXPECT_EQ(about.kind, MenuEntry::Kind::Standard);
  EXPECT_EQ(about.standard, StandardItem::About);
  EXPECT_EQ(about.standard_label, "Corvanta");

  const MenuEntry& exports = bar.menus[1].entries[2];
  ASSERT_EQ(exports.kind, MenuEntry::Kind::Submenu);
  EXPECT_EQ(exports.submenu.title, "Export");
  EXPECT_EQ(exports.submenu.entries.size(), 7u);
}

TEST(AppMenu, EveryCustomItemHasItsEventAndAParsableAccelerator) {
  // Ids whose events do not follow the underscore-to-hyphen rule.
  const std::map<std::string, std::string> renamed = {
      {"snap_to_grid", "menu://toggle-snap"},
      {"shortcuts", "menu://show-shortcuts"},
      {"search_help", "menu://show-search-help"},
  };
  const std::vector<CustomItem> items = custom_items();
  ASSERT_EQ(items.size(), 23u);
  std::set<std::string> ids;
  for (const CustomItem& item : items) {
    SCOPED_TRACE(item.id);
    EXPECT_TRUE(ids.insert(item.id).second) << "duplicate id";
    std::string expected = "menu://" + item.id;
    for (char& c : expected) c = c == '_' ? '-' : c;
    if (renamed.count(item.id)) expected = renamed.at(item.id);
    const auto event = menu_event_for_id(item.id);
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(*event, expected);
    EXPECT_TRUE(parse_accelerator(item.accelerator).has_value()) << item.accelerator;
  }
}

TEST(AppMenu, NoTwoBoundItemsShareAnAccelerator) {
  std::map<std::string, std::string> owner;
  for (const CustomItem& item : custom_items()) {
    // Items that do not bind a key may repeat another item's accelerator, so only bound items must
    // be unique.
    if (!item.binds_key) continue;
    EXPECT_TRUE(owner.emplace(item.accelerator, item.id).second)
        << item.id << " and " << owner[item.accelerator] << " both bind " << item.accelerator;
  }
  // The shared keys go to the privilege toggle, as in the page.
  EXPECT_EQ(owner.at("CmdOrCtrl+Alt+P"), "toggle_privilege");
}

TEST(AppMenu, ParsesAcceleratorTexts) {
  struct Case {
    std::string text;
    bool ok;
    bool primary, shift, alt;
    std::string key;
  };
  // Only "CmdOrCtrl" is accepted as the primary modifier, so "Ctrl+X" fails. A key must be
  // present, which rejects a trailing "+". A lowercase letter key is rejected. Named keys such as
  // "Plus" and "Escape" are kept as written.
  const Case cases[] = {
      {"CmdOrCtrl+Shift+/", true, true, true, false, "/"},
      {"CmdOrCtrl+Alt+P", true, true, false, true, "P"},
      {"CmdOrCtrl+Plus", true, true, false, false, "Plus"},
      {"?", true, false, false, false, "?"},
      {"Escape", true, false, false, false, "Escape"},
      {"Ctrl+X", false, false, false, false, ""},
      {"CmdOrCtrl+", false, false, false, false, ""},
      {"CmdOrCtrl+a", false, false, false, false, ""},
      {"", false, false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = parse_accelerator(c.text);
    ASSERT_EQ(parsed.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(parsed->primary, c.primary);
    EXPECT_EQ(parsed->shift, c.shift);
    EXPECT_EQ(parsed->alt, c.alt);
    EXPECT_EQ(parsed->key, c.key);
  }
}

// Ids must match exactly: case changes, a trailing space, the hyphen form, an empty id, and the
// standard items "about" and "quit" all send nothing. Each event that is sent carries the text
// "null" as its payload.
TEST(AppMenu, MenuEventsCarryNullAndOnlyKnownIdsSendAnything) {
  testing::FakeAppHandle app;
  handle_menu_event(app, "snap_to_grid");
  handle_menu_event(app, "export_pdf_report");
  handle_menu_event(app, "select_all");
  for (const char* ignored : {"Undo", "undo ", "select-all", "", "about", "quit"}) handle_menu_event(app, ignored);
  ASSERT_EQ(app.emitted.size(), 3u);
  EXPECT_EQ(app.emitted[0].event, "menu://toggle-snap");
  EXPECT_EQ(app.emitted[1].event, "menu://export-pdf-report");
  EXPECT_EQ(app.emitted[2].event, "menu://select-all");
  for (const auto& e : app.emitted) EXPECT_EQ(e.payload, "null");
}

TEST(AppMenu, SetupHookSetsTheMenuOnceAndHandsBackItsFailure) {
  testing::FakeAppHandle app;
  // The fake counts set-menu calls, so this shows the setup hook sets the six-menu bar exactly
  // once.
  EXPECT_TRUE(build_app_menu(app).ok());
  EXPECT_EQ(app.menus_set, 1);
  EXPECT_EQ(app.last_menu.menus.size(), 6u);

  testing::FakeAppHandle failing;
  failing.fail_set_menu = true;
  // When setting the menu fails, the failure comes back as a Status with this fixed message.
  const Status status = build_app_menu(failing);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "menu bar cannot be set");
}

TEST(AppMenu, FailedEmitIsDropped) {
  testing::FakeAppHandle app;
  app.fail_emits = true;
  // The fake still records the attempted emit, and the test only requires that the failure ends
  // there, with nothing else emitted.
  handle_menu_event(app, "undo");
  EXPECT_EQ(app.emitted.size(), 1u);
}

}  // namespace
}  // namespace corvanta
