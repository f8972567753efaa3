#pragma once
// "--now YYYY-MM-DDTHH:MM:SSZ" of the `mamori` subcommands: where the UTC
// clock starts, so that a person or a test can move the farm's time.
#include <optional>

#include "app/Options.h"
#include "platform/core/DateTime.h"

namespace mamori {

class Engine;

namespace option {
// Keeps the parsed time in `target`.
OptionDef Now(std::optional<DateTime>& target);
}  // namespace option

// Fixes the engine's clock at `now`; each frame then moves it on by `step`
// at the frame's end, so the first frame reads `now` itself.
void StartClockAt(Engine& engine, DateTime now, double step);

}  // namespace mamori
