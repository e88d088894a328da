/*
 * Tests how drag phases from the window become events for the page. page_event_for maps a
 * WindowEvent to an event name and a JSON payload text. handle_window_event emits that event
 * through an app handle, which here is a fake that records each emission in order. Enter and over
 * share the hover name and drop has its own. Leave sends an empty object, and a kind that is not a
 * drag phase sends nothing.
 */
#include "lib/app/window_events.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/fake_app_handle.h"

namespace corvanta {
namespace {

// Paths default to empty and the position to the origin, so leave and other phases need only their
// kind.
WindowEvent phase(WindowEvent::Kind kind, std::vector<std::string> paths = {}, double x = 0, double y = 0) {
  return WindowEvent{kind, std::move(paths), DropPosition{x, y}};
}

TEST(WindowEvents, TurnsDragPhasesIntoPageEvents) {
  const std::vector<std::string> three = {"/home/u/a.pdf", "/home/u/notes", "/home/u/.DS_Store"};
  struct Case {
    WindowEvent event;
    std::string name;
    std::string payload;
  };
  // Payload texts are compared whole, so key order and number form both matter: integral
  // coordinates are written with a trailing .0, and 100 becomes 100.0.
  const Case cases[] = {
      {phase(WindowEvent::Kind::DragEnter, three, 100, 42.5), "app://file-drop-hover",
       R"({"paths":["/home/u/a.pdf","/home/u/notes","/home/u/.DS_Store"],"position":{"x":100.0,"y":42.5}})"},
      // Over never lists paths, even when the platform hands some along.
      {phase(WindowEvent::Kind::DragOver, three, 101, 43), "app://file-drop-hover",
       R"({"paths":[],"position":{"x":101.0,"y":43.0}})"},
      {phase(WindowEvent::Kind::DragDrop, three, 300.25, 7), "app://file-drop",
       R"({"paths":["/home/u/a.pdf","/home/u/notes","/home/u/.DS_Store"],"position":{"x":300.25,"y":7.0}})"},
      {phase(WindowEvent::Kind::DragDrop, {}, 1, 2), "app://file-drop", R"({"paths":[],"position":{"x":1.0,"y":2.0}})"},
      {phase(WindowEvent::Kind::DragLeave, three, 5, 5), "app://file-drop-cancelled", "{}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The result is optional, and every drag phase in this table expects a value.
    const auto event = page_event_for(c.event);
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->name, c.name);
    EXPECT_EQ(event->payload_json, c.payload);
  }
}

TEST(WindowEvents, IgnoresEverythingButDragPhases) {
  testing::FakeAppHandle app;
  // Kind Other carries a path and a position, yet it must emit nothing at all.
  handle_window_event(app, phase(WindowEvent::Kind::Other, {"/x"}, 1, 1));
  EXPECT_TRUE(app.emitted.empty());
}

TEST(WindowEvents, DragInAndOutGivesHoversThenOneCancel) {
  testing::FakeAppHandle app;
  handle_window_event(app, phase(WindowEvent::Kind::DragEnter, {"/tmp/a"}, 10, 10));
  handle_window_event(app, phase(WindowEvent::Kind::DragOver, {}, 11, 10));
  handle_window_event(app, phase(WindowEvent::Kind::DragOver, {}, 12, 10));
  // Leave closes the sequence with exactly one cancelled event and no drop.
  handle_window_event(app, phase(WindowEvent::Kind::DragLeave));
  std::vector<std::string> names;
  for (const auto& e : app.emitted) names.push_back(e.event);
  EXPECT_EQ(names, (std::vector<std::string>{"app://file-drop-hover", "app://file-drop-hover", "app://file-drop-hover",
                                             "app://file-drop-cancelled"}));
  // Only the first hover, the one from enter, is checked for its path; the two over phases were
  // built without paths.
  EXPECT_EQ(nlohmann::json::parse(app.emitted[0].payload)["paths"], nlohmann::json::array({"/tmp/a"}));
}

TEST(WindowEvents, PathsThatAreNotUtf8StillGiveValidJson) {
  // The first path holds a lone byte that is not valid UTF-8, and the second holds double quotes.
  // The payload must deal with both and still parse as JSON.
  const auto event = page_event_for(phase(WindowEvent::Kind::DragDrop, {"/tmp/caf\xe9.txt", "/tmp/\"q\".txt"}, 0, 0));
  ASSERT_TRUE(event.has_value());
  const auto payload = nlohmann::json::parse(event->payload_json);
  ASSERT_EQ(payload["paths"].size(), 2u);
  EXPECT_EQ(payload["paths"][1], "/tmp/\"q\".txt");
  // Only the part before the bad byte is checked, so any way of writing that byte passes.
  EXPECT_EQ(payload["paths"][0].get<std::string>().rfind("/tmp/caf", 0), 0u);
}

}  // namespace
}  // namespace corvanta
