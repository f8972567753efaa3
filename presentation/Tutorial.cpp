/*
 * Reads one tutorial step field by field. Each vector passes the struct's own default as its
 * fallback, so the defaults are kept in one place.
 */
#include "presentation/Tutorial.h"

#include "platform/core/DataReader.h"

namespace mamori {
namespace {

// The overlay is laid out in a 1920x1080 frame; anything far beyond it is a typo.
constexpr double kMaxOffset = 10000;
constexpr double kMaxScale = 100;

template <glm::length_t N>
glm::vec<N, float> Vector(const DataReader& r, const char* key, glm::vec<N, float> fallback, double lo, double hi) {
  // A null value counts as absent. Has must come first, since indexing a const nlohmann json by an
  // absent key is undefined.
  if (!r.Has(key) || r.node()[std::string(key)].is_null()) return fallback;
  const DataReader v = r.Child(key);
  // The length must match exactly: two numbers for m_unmaskScale are an error, not a partial
  // override.
  if (v.ArraySize() != N) r.Fail("expected " + std::to_string(N) + " numbers", key);
  glm::vec<N, float> out;
  for (glm::length_t i = 0; i < N; ++i) out[i] = v.Element(static_cast<size_t>(i)).AsFloat(lo, hi);
  return out;
}

}  // namespace

Tutorial ReadTutorial(const DataReader& r) {
  Tutorial t;
  t.m_msg = r.String("m_msg");
  if (t.m_msg.empty()) r.Fail("must not be empty", "m_msg");
  t.m_msgWindowPos = Vector<2>(r, "m_msgWindowPos", t.m_msgWindowPos, -kMaxOffset, kMaxOffset);
  t.m_unmaskPos = Vector<2>(r, "m_unmaskPos", t.m_unmaskPos, -kMaxOffset, kMaxOffset);
  // The lower bound of 0 rules out a mirrored hole.
  t.m_unmaskScale = Vector<3>(r, "m_unmaskScale", t.m_unmaskScale, 0, kMaxScale);
  t.m_isRaycast = r.Bool("m_isRaycast", false);
  t.m_showImage = r.String("m_showImage", "");
  t.m_imagePos = Vector<2>(r, "m_imagePos", t.m_imagePos, -kMaxOffset, kMaxOffset);
  return t;
}

}  // namespace mamori
