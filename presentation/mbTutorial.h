#pragma once
// The tutorial overlay: shows one authored step at a time over the screen,
// a cover with a hole over the control the step explains, a message window
// and maybe a picture, with game time held at 0 until it is hidden. A plain
// component on the overlay's canvas; the scene's content decides which step
// shows when, and binds a control of the overlay to HideTutorial.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "presentation/Tutorial.h"

namespace mamori {

class Button;
class CutoutRaycastFilter;
class GameObject;
class RectTransform;
class Text;

class mbTutorial : public Component {
 public:
  Ref<GameObject> m_tutorialRoot;
  Ref<RectTransform> m_unmask;
  Ref<CutoutRaycastFilter> m_unmaskRaycastFilter;
  Ref<Text> m_text_msg;
  Ref<Button> m_btn_msgBG;
  std::vector<Tutorial> m_tutorials;
  Ref<GameObject> m_temp_geneImg;
  float m_beforeTimeScale = 1;  // the scale in force when the first step showed

  void Start() override;

  void OnDestroy() override;

  // Shows entry `_tutorialIdx` of m_tutorials, holding game time still. Over
  // a step already shown it replaces that step (its picture goes) under the
  // same hold. An index out of range is logged and shows nothing.
  void ShowTutorial(int _tutorialIdx);
  // Releases game time and hides the overlay; with no step shown it does nothing.
  void HideTutorial();

  bool isShown() const { return m_isShown; }
  // The step shown, or -1.
  int shownIndex() const { return m_isShown ? m_shownIndex : -1; }

 private:
  bool m_isShown = false;
  int m_shownIndex = -1;
};

}  // namespace mamori
