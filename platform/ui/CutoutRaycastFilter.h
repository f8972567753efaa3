#pragma once
// While enabled, touches inside the hole of the CutoutMask on its object go
// through to what lies beneath; touches elsewhere stay on the cover either
// way. A component beside a CutoutMask; enabling it is all there is to it.
#include "platform/core/Component.h"

namespace mamori {

class CutoutRaycastFilter : public Component {};

}  // namespace mamori
