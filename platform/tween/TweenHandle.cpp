/*
 * Every call looks its tween up in the TweenSystem again, so a default-made handle or one whose
 * tween has ended simply does nothing. Setters write straight into the stored TweenDef, which the
 * next step reads.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/tween/TweenSystem.h"

namespace mamori {

TweenHandle TweenHandle::Ease(tween::EaseType type) const {
  if (TweenDef* d = system_ ? system_->Find(id_) : nullptr) d->ease = type;
  return *this;
}

// Zero, negative and NaN delays all become 0, as in TweenSystem::Start.
TweenHandle TweenHandle::Delay(float seconds) const {
  if (TweenDef* d = system_ ? system_->Find(id_) : nullptr) d->delay = seconds > 0 ? seconds : 0;
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
  if (TweenDef* d = system_ ? system_->Find(id_) : nullptr) d->onComplete = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::RealTime(bool realTime) const {
  if (TweenDef* d = system_ ? system_->Find(id_) : nullptr) d->realTime = realTime;
  return *this;
}

void TweenHandle::Kill(bool complete) const {
  if (system_) system_->Kill(id_, complete);
}

bool TweenHandle::IsActive() const { return system_ && system_->IsActive(id_); }

}  // namespace mamori
