#pragma once
// The story's hide-window button as a player reads it: its label says what a
// press does ("hide" while the window shows, "show" while it is hidden), and
// a press while hidden brings the window back. On the button's object.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mamori {

class Text;
class mb2dDemoManager;

class MsgWindowToggle : public Component {
 public:
  Ref<mb2dDemoManager> m_player;
  Ref<Text> m_label;
  std::string m_hideText;
  std::string m_showText;

  // The button's click.
  void Press();

  // The window also comes back with a tap on the page, so the label follows
  // the player's state rather than the presses.
  void LateUpdate() override;
};

}  // namespace mamori
