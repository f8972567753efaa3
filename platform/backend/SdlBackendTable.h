#pragma once
// The SDL side's table of makers, for the module's entry and for programs
// that link the SDL code in.
#include "platform/backend/SdlBackends.h"

namespace mamori {

const SdlBackendTable& SdlBackendTableLinked();

}  // namespace mamori
