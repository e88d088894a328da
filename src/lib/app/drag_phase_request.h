#pragma once
// Reads the end-to-end driver's request for a synthetic drag phase. The request comes from
// the page, so every argument's type is checked; a bad one is an error, never an abort.

#include <nlohmann/json.hpp>

#include "db/result.h"
#include "lib/app/window_events.h"

namespace corvanta {

// {"phase": "enter"|"over"|"drop"|"leave", "paths": [text...], "x": number, "y": number};
// only "phase" is required.
Result<WindowEvent> read_drag_phase_request(const nlohmann::json& args);

}  // namespace corvanta
