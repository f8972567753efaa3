#pragma once
// One stage button of the stage select: on its first frame it shows, from
// the save data, the title or question marks, the lock, the stage number, the
// best rank with the clear mark, or the new mark, and on a locked secret
// stage whose parent stage is cleared, the hint of its condition. On the
// button's own object, which is named after the stage's scene.
#include <array>
#include <string>

#include "game/mbCustomMB.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

namespace mamori {

class Image;
class Text;

class mbCheckStageClear : public mbCustomMB {
 public:
  // Shown instead of the title while the stage is locked.
  static constexpr const char* kLockedTitle = "？？？？？？？";
  static constexpr const char* kClearRankName = "ClearRank";

  bool m_isFirstScenario = false;
  std::string m_titleString;
  std::string m_stageNumStr;
  Ref<Image> m_lockImg;  // may be empty
  Ref<Image> m_rankBK;   // may be empty
  Ref<Text> m_titleText;
  std::array<Sprite, 5> m_rankSprite{};  // indexed by ClearRank
  std::string m_clearTextUI;             // template path
  std::string m_newTextUI;               // template path; may be empty
  Ref<Text> m_stageNumText;              // may be empty
  std::string m_sceneName;               // the object's name, taken on the first frame
  // A secret stage's hint, shown while it is locked once the stage whose
  // clear may unlock it has been cleared. All may be empty.
  Ref<Text> m_hintText;
  std::string m_hintString;
  std::string m_hintParentStage;

  void Start() override;

 private:
  void SetTitleAndStageIDText();
  void HideLockUI();
  void ShowClearRank();
  void ShowNewUI();
  void ShowHint();
  void StageNumSetAndShow(bool _isShow);
  // A template instance under the button, placed in the button's units.
  GameObject* PlaceMark(const std::string& path, glm::vec3 position, glm::vec2 size);
};

}  // namespace mamori
