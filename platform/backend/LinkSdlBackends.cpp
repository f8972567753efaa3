// Linked into programs that carry the SDL code themselves (tests, benchmarks):
// their backends come from here and no module is opened.
#include "platform/backend/SdlBackendTable.h"

namespace {

const bool g_linked = [] {
  mamori::UseLinkedSdlBackends(mamori::SdlBackendTableLinked());
  return true;
}();

}  // namespace
