#pragma once
// Whether this run offers the debug tools (the "Debug" scene, its entry on
// the title and the force-clear button): on in debug builds, or when the
// command line asks for it. An engine service, set before content registers.
#include "platform/core/Engine.h"

namespace mamori {

class DebugSwitch : public EngineService {
 public:
  explicit DebugSwitch(Engine&) : enabled(IsDebugBuild()) {}

  static constexpr bool IsDebugBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
  }

  bool enabled;
};

inline bool DebugToolsOn(Engine& engine) { return engine.Service<DebugSwitch>().enabled; }

}  // namespace mamori
