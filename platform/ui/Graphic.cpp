/*
 * Lists an enabled graphic on its object's RectTransform, in the order of enabling, and takes it
 * off when disabled; without a RectTransform it does nothing.
 */
#include "platform/ui/Graphic.h"

#include <vector>

#include "platform/ui/RectTransform.h"

namespace mamori {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

void Graphic::OnEnable() {
  if (RectTransform* rt = rectTransform()) rt->graphics_.push_back(this);
}

void Graphic::OnDisable() {
  if (RectTransform* rt = rectTransform()) std::erase(rt->graphics_, this);
}

}  // namespace mamori
