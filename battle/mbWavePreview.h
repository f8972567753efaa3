#pragma once
// What the next wave brings, under the wave panel: each enemy kind's picture
// with how many of it come, and the button that calls the wave now for a
// bonus of cost. Hidden once no wave is left to send; the button also while
// the tutorial holds the first wave or shows a step. On the preview's panel.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "game/mbCustomMB.h"

namespace mamori {

class mbEnemyGenerator;
class mbInGameManager;
class mbTutorial;

// A wave's enemies as the preview lists them: each kind once, in order of first appearance.
struct WaveKindCount {
  std::string templatePath;
  int count = 0;
  bool operator==(const WaveKindCount&) const = default;
};
std::vector<WaveKindCount> CountWaveKinds(const std::vector<std::string>& enemies);

// The call button's label for a bonus: "はやく呼ぶ" over "+N人脈".
std::string CallEarlyLabel(int bonus);

class mbWavePreview : public mbCustomMB {
 public:
  struct Slot {
    Ref<GameObject> root;
    Ref<Image> icon;
    Ref<Text> count;
  };
  std::vector<Slot> m_slots;  // left to right; the last says "+N" when kinds are more than slots
  std::map<std::string, Sprite> m_pictures;  // enemy template path to its picture
  Ref<GameObject> m_content;  // the panel's contents, hidden when no wave is left
  Ref<Button> m_callButton;
  Ref<Text> m_callText;

  void Start() override;
  void Update() override;

  // The wave the panel shows, -1 for none.
  int shownWave() const { return m_shownWave; }

 private:
  void ShowWave(int wave);
  bool CallAllowed() const;
  void Call();

  Ref<mbEnemyGenerator> m_generator;
  Ref<mbInGameManager> m_manager;
  Ref<mbTutorial> m_tutorial;
  int m_shownWave = -2;
  int m_shownBonus = -1;
};

}  // namespace mamori
