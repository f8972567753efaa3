#include "app/NowOption.h"

#include "platform/core/Engine.h"

namespace mamori {

namespace option {
OptionDef Now(std::optional<DateTime>& target) {
  return Checked("--now", "TIME", "a time of the form YYYY-MM-DDTHH:MM:SSZ",
                 [&target](const std::string& value) { return (target = DateTime::ParseIso(value)).has_value(); });
}
}  // namespace option

void StartClockAt(Engine& engine, DateTime now, double step) {
  engine.clock().Set(now);
  // From the frame count, not step by step: 1/60 s is no whole number of
  // ticks, and adding it up would lose a tick every few frames.
  engine.AddPhaseHook(Phase::Render, [&engine, now, step, frames = int64_t{0}]() mutable {
    engine.clock().Set(now.AddSeconds(static_cast<double>(++frames) * step));
  });
}

}  // namespace mamori
