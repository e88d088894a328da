/*
 * Turns the page's JSON request for a synthetic drag phase into a WindowEvent, checking each
 * field's type; the first mismatch ends reading with a failed Result.
 */
#include "lib/app/drag_phase_request.h"

#include <string>

namespace corvanta {
namespace {

using Json = nlohmann::json;

Result<double> coordinate(const Json& args, const char* key) {
  const auto it = args.find(key);
  // A missing coordinate reads as 0, so a request with no x and y lands at position (0, 0).
  if (it == args.end()) return 0.0;
  if (!it->is_number()) return fail(std::string("invalid drag phase: ") + key + " must be a number");
  return it->get<double>();
}

}  // namespace

Result<WindowEvent> read_drag_phase_request(const Json& args) {
  if (!args.is_object()) return fail("invalid drag phase: expected an object of arguments");
  WindowEvent event;
  const auto phase = args.find("phase");
  if (phase == args.end() || !phase->is_string()) return fail("invalid drag phase: phase must be a text");
  const std::string& name = phase->get_ref<const std::string&>();
  if (name == "enter") event.kind = WindowEvent::Kind::DragEnter;
  else if (name == "over") event.kind = WindowEvent::Kind::DragOver;
  else if (name == "drop") event.kind = WindowEvent::Kind::DragDrop;
  else if (name == "leave") event.kind = WindowEvent::Kind::DragLeave;
  else return fail("unknown drag phase");
  // A missing paths field leaves the list empty; one non-text element rejects the whole request
  // rather than being skipped.
  if (const auto paths = args.find("paths"); paths != args.end()) {
    if (!paths->is_array()) return fail("invalid drag phase: paths must be a list of texts");
    for (const Json& path : *paths) {
      if (!path.is_string()) return fail("invalid drag phase: paths must be a list of texts");
      event.paths.push_back(path.get<std::string>());
    }
  }
  Result<double> x = coordinate(args, "x");
  if (!x) return std::move(x).take_error();
  Result<double> y = coordinate(args, "y");
  if (!y) return std::move(y).take_error();
  event.position = {*x, *y};
  return event;
}

}  // namespace corvanta
