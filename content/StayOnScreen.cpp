#include "content/StayOnScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace mamori {
namespace {

// Less than a pixel's worth: rounding where two edges meet, not a cover.
constexpr float kNoCover = 1;

Rect Grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// A centre on the span [lo, hi] (as far in as `half` asks); the middle when it cannot fit.
float Within(float c, float lo, float hi, float half) {
  if (hi - lo < 2 * half) return (lo + hi) * 0.5f;
  return std::clamp(c, lo + half, hi - half);
}

}  // namespace

Rect PlaceBeside(const PlaceBesideDef& d) {
  const glm::vec2 half = d.size * 0.5f;
  const Rect inside = Grown(d.screen, -d.margin);
  auto onScreen = [&](glm::vec2 c) {
    return glm::vec2(Within(c.x, inside.x, inside.xMax(), half.x), Within(c.y, inside.y, inside.yMax(), half.y));
  };
  auto at = [&](glm::vec2 c) { return Rect{c.x - half.x, c.y - half.y, d.size.x, d.size.y}; };
  std::vector<Rect> clear;
  for (const Rect& r : d.keepClear) clear.push_back(Grown(r, d.margin));
  auto cover = [&](const Rect& r) {
    float area = 0;
    for (const Rect& c : clear) {
      const Rect i = r.Intersect(c);
      area += i.w * i.h;
    }
    return area;
  };

  Rect best = at(onScreen(d.point));
  float bestCover = std::numeric_limits<float>::infinity();
  auto consider = [&](glm::vec2 c) {
    const Rect r = at(c);
    const float area = cover(r);
    if (area < bestCover) best = r, bestCover = area;
    return area < kNoCover;
  };
  // Each place as asked (kept on screen) first.
  for (glm::vec2 offset : d.offsets)
    if (consider(onScreen(d.point + offset))) return best;
  // Then each slid just past the sides of what it would cover, nearest first.
  std::vector<float> xs, ys;
  std::vector<glm::vec2> tries;
  for (glm::vec2 offset : d.offsets) {
    const glm::vec2 want = onScreen(d.point + offset);
    xs.assign(1, want.x);
    ys.assign(1, want.y);
    for (const Rect& c : clear) {
      xs.push_back(c.x - half.x), xs.push_back(c.xMax() + half.x);
      ys.push_back(c.y - half.y), ys.push_back(c.yMax() + half.y);
    }
    tries.clear();
    for (float x : xs)
      for (float y : ys) tries.push_back(onScreen({x, y}));
    std::stable_sort(tries.begin(), tries.end(), [want](glm::vec2 a, glm::vec2 b) {
      return glm::dot(a - want, a - want) < glm::dot(b - want, b - want);
    });
    for (glm::vec2 c : tries)
      if (consider(c)) return best;
  }
  return best;
}

void StayOnScreen::Start() {
  if (started_) return;
  if (auto* rect = dynamic_cast<RectTransform*>(&transform())) authored_ = rect->anchoredPosition();
  started_ = true;
}

void StayOnScreen::LateUpdate() { Settle(); }

void StayOnScreen::Settle() {
  auto* rect = dynamic_cast<RectTransform*>(&transform());
  Transform* anchor = rect ? rect->parent() : nullptr;
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  // Two panels that keep clear of each other: the one asked first decides.
  if (!anchor || !canvas || canvas->scaleFactor() <= 0 || settling_) return;
  Start();
  settling_ = true;
  std::vector<Rect> clear;
  for (const Ref<RectTransform>& ref : keepClearOf) {
    RectTransform* other = ref.Get();
    if (!other || other == rect || !other->gameObject().activeInHierarchy()) continue;
    if (auto* panel = other->GetComponent<StayOnScreen>()) panel->Settle();
    clear.push_back(other->screenBounds());
  }
  settling_ = false;

  // Worked out at scale 1, so that a punch on the parent wobbles around a steady place.
  const float k = canvas->scaleFactor();
  auto onScreen = [k](glm::vec2 anchored) { return glm::vec2(anchored.x * k, -anchored.y * k); };
  std::vector<glm::vec2> offsets{onScreen(authored_)};
  if (alternatives.empty()) offsets.push_back(onScreen({authored_.x, -authored_.y}));
  for (glm::vec2 a : alternatives) offsets.push_back(onScreen(a));
  const glm::vec3 at = anchor->position();
  const PlaceBesideDef def{.point = {at.x, at.y},
                           .size = rect->size() * k,
                           .offsets = offsets,
                           .screen = canvas->pixelRect(),
                           .keepClear = clear,
                           .margin = margin};
  // Nothing moved since the last frame: the same place, without the search.
  if (def.point != lastPoint_ || def.size != lastSize_ || !(def.screen == lastScreen_) || clear != lastClear_ ||
      offsets != lastOffsets_) {
    lastPlaced_ = PlaceBeside(def);
    lastPoint_ = def.point, lastSize_ = def.size, lastScreen_ = def.screen;
    lastClear_ = std::move(clear);
    lastOffsets_ = std::move(offsets);
  }
  const Rect placed = lastPlaced_;
  const glm::vec2 centre{placed.x + placed.w / 2, placed.y + placed.h / 2};
  rect->SetAnchoredPosition({(centre.x - at.x) / k, -(centre.y - at.y) / k});
}

}  // namespace mamori
