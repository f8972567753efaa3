#pragma once
// What the build knows of itself: whether it is a debug build (assertions
// on, no optimiser's NDEBUG). Read by whatever must behave apart in one.
namespace mamori {

constexpr bool IsDebugBuild() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

}  // namespace mamori
