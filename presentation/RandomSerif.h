#pragma once
// What the screens that show a random character line share: on the first
// frame one entry of the list is drawn with the engine's random source and
// its icon and line are shown together. An empty list shows no line: icon
// and line are hidden. Base of the battle-start and game-over components.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "presentation/RandomTextArray.h"

namespace mamori {

class Image;
class Text;

class RandomSerif : public Component {
 public:
  RandomTextArray m_charaSerifs;
  Ref<Image> m_img_CharaIcon;
  Ref<Text> m_text_serif;

  void Start() override;
};

}  // namespace mamori
