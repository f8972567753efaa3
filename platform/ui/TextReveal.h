#pragma once
// Reveals the text of the label beside it code point by code point, at an
// authored speed in game time (a time scale of 0 holds it), and says once
// per play when the whole text shows. Play starts over; so does a new text.
// The label lays out the whole text, so the part shown never reflows.
// A component on a UI object with a Text.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIEvent.h"

namespace mamori {

class Text;

class TextReveal : public Component {
 public:
  // Code points shown per second of game time; 0 or less shows all at once.
  float charactersPerSecond = 30;
  // A press of the pointer anywhere shows the rest at once (not in the frame
  // the play began, so the tap that turned the page does not finish it).
  bool finishOnTap = false;

  // Once per play, when the whole text shows: in the frame update that finds
  // it so (an empty text completes in its first one), or in Finish. Listeners
  // set right after Play therefore hear it.
  UIEvent<> onComplete;

  // Starts the reveal of the label's text from its beginning.
  void Play();
  // Shows the whole text now and completes the play, if it was not complete.
  void Finish();

  bool isComplete() const { return completed_; }
  int visibleCharacters() const { return shown_; }
  int characterCount() const { return count_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  Text* Label();
  void Show();  // the count for the time gone, onto the label
  void Complete();

  Ref<Text> label_;
  std::string text_;  // the text this play reveals
  int count_ = 0;     // its code points
  int shown_ = 0;
  double elapsed_ = 0;  // game seconds since the play began
  int64_t playFrame_ = -1;
  bool finished_ = false;
  bool completed_ = false;
};

}  // namespace mamori
