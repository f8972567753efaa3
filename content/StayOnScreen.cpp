#include "content/StayOnScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

  Rect best = at({Within(d.point.x, inside.x, inside.xMax(), half.x), Within(d.point.y, inside.y, inside.yMax(), half.y)});
  float bestCover = std::numeric_limits<float>::infinity();
  // Each place as asked first; then each slid just past either side of what it would cover, nearest first.
  std::vector<float> xs;
  for (bool slide : {false, true})
    for (glm::vec2 offset : d.offsets) {
      const glm::vec2 want = d.point + offset;
      const float y = Within(want.y, inside.y, inside.yMax(), half.y);
      const float x = Within(want.x, inside.x, inside.xMax(), half.x);
      xs.clear();
      if (!slide) xs.push_back(x);
      for (const Rect& c : clear)
        if (slide && y - half.y < c.yMax() && y + half.y > c.y) {
          xs.push_back(Within(c.x - half.x, inside.x, inside.xMax(), half.x));
          xs.push_back(Within(c.xMax() + half.x, inside.x, inside.xMax(), half.x));
        }
      std::stable_sort(xs.begin(), xs.end(), [x](float a, float b) { return std::abs(a - x) < std::abs(b - x); });
      // Pushed up or down from where it was asked to be, it moves towards the point: that counts as cover.
      const float pushed = std::abs(y - want.y) * d.size.x;
      for (float cx : xs) {
        const Rect r = at({cx, y});
        const float c = cover(r) + pushed;
        if (c < kNoCover) return r;
        if (c < bestCover) best = r, bestCover = c;
      }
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
  const Rect placed = PlaceBeside({.point = {at.x, at.y},
                                   .size = rect->size() * k,
                                   .offsets = offsets,
                                   .screen = canvas->pixelRect(),
                                   .keepClear = clear,
                                   .margin = margin});
  const glm::vec2 centre{placed.x + placed.w / 2, placed.y + placed.h / 2};
  rect->SetAnchoredPosition({(centre.x - at.x) / k, -(centre.y - at.y) / k});
}

}  // namespace mamori
