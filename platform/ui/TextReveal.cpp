#include "platform/ui/TextReveal.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/input/Pointer.h"
#include "platform/ui/Text.h"

namespace mamori {

Text* TextReveal::Label() {
  if (Text* t = label_.Get()) return t;
  label_ = gameObject().GetComponent<Text>();
  return label_.Get();
}

void TextReveal::Awake() {
  if (!Label())
    engine().log().Warning("TextReveal on \"" + gameObject().name() + "\" has no Text beside it; it reveals nothing");
  Play();
}

void TextReveal::OnEnable() { Show(); }

void TextReveal::OnDisable() {
  // Without the reveal the label is plain again.
  if (Text* t = label_.Get()) t->visibleCharacters = -1;
}

void TextReveal::Play() {
  Text* label = Label();
  text_ = label ? label->text : std::string();
  count_ = static_cast<int>(CountCodePoints(text_));
  elapsed_ = 0;
  playFrame_ = time().frameCount();
  finished_ = completed_ = false;
  Show();
}

void TextReveal::Finish() {
  if (completed_) return;
  finished_ = true;
  Show();
  Complete();
}

void TextReveal::Show() {
  if (finished_ || charactersPerSecond <= 0) {
    shown_ = count_;
  } else {
    // A hair over, so that a character due exactly now is not a frame late
    // from rounding in the sum of frame times.
    const double due = std::floor(elapsed_ * charactersPerSecond + 1e-4);
    shown_ = static_cast<int>(std::min<double>(count_, due));
  }
  if (isActiveAndEnabled())
    if (Text* t = label_.Get()) t->visibleCharacters = shown_;
}

void TextReveal::Complete() {
  if (completed_) return;
  completed_ = true;
  onComplete.Invoke();
}

void TextReveal::LateUpdate() {
  Text* label = Label();
  if (label && label->text != text_) Play();  // a new text starts over
  // The frame of Play counts as its start, whenever in the frame it came.
  if (playFrame_ != time().frameCount()) {
    if (finishOnTap && !completed_) {
      const Pointer* pointer = engine().FindService<Pointer>();
      if (pointer && pointer->down()) finished_ = true;
    }
    elapsed_ += time().deltaTime();
  }
  Show();
  if (shown_ >= count_) Complete();
}

}  // namespace mamori
