/*
 * Keeps the enabled mask in its RectTransform's single mask_ slot.
 */
#include "platform/ui/Mask.h"

#include "platform/ui/RectTransform.h"

namespace mamori {

void Mask::OnEnable() {
  if (auto* rt = dynamic_cast<RectTransform*>(&transform())) rt->mask_ = this;
}

void Mask::OnDisable() {
  // A mask enabled later on the same object keeps the slot.
  if (auto* rt = dynamic_cast<RectTransform*>(&transform()); rt && rt->mask_ == this) rt->mask_ = nullptr;
}

}  // namespace mamori
