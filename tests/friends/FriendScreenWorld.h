#pragma once
// A battle on the small test field with the game's own battle screen, played
// through the pointer as a person would: taps on points of the field and on
// the screen's buttons by name. Shared by the friend placement and
// enhancement tests.
#include <gtest/gtest.h>

#include <string>

#include "friends/mbFriendCounter.h"
#include "friends/mbFriendEnhance.h"
#include "friends/mbFriendSelector.h"
#include "platform/render/Camera.h"
#include "tests/friends/FriendWorld.h"

namespace mamori::test {

class FriendScreenWorld : public FriendWorld {
 protected:
  // The battle with its screen's components past their first frame.
  void StartScreen(StageData s) {
    s.waves.m_waves = {MakeWave(1000, EntryPoint::Zero, {"Test/Still"})};
    ASSERT_NO_FATAL_FAILURE(Play(s));
    Frames(3);
    ASSERT_NE(selector(), nullptr);
  }
  void StartScreen() { ASSERT_NO_FATAL_FAILURE(StartScreen(SmallStage("Stage_Friends"))); }

  mbFriendSelector* selector() {
    return screen() ? dynamic_cast<mbFriendSelector*>(screen()->m_friendSelector.Get()) : nullptr;
  }
  mbFriendCounter* counter() { return selector()->m_friendCounter.Get(); }
  mbFriendEnhance* enhance() { return selector()->m_frinedEnhanceUI->GetComponent<mbFriendEnhance>(); }
  eTouchStatus state() { return selector()->m_friendUiStatus; }
  static bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

  glm::vec2 ScreenOf(glm::vec3 world) {
    const glm::vec3 p = Camera::main(engine)->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  void TapGround(glm::vec2 xz) { TapAt(ScreenOf({xz.x, 0, xz.y})); }
  // A button of the screen, found by its name; panels settle first so the finger does not miss.
  void TapButton(const std::string& name) {
    Seconds(0.6);
    GameObject* go = engine.world().Find(name);
    ASSERT_NE(go, nullptr) << name << " is not shown";
    ASSERT_NO_FATAL_FAILURE(Tap(go));
  }
  // Field tap, friend button, OK: one friend of the kind placed at (x, z).
  void PlaceThroughScreen(eFriendID id, glm::vec2 xz) {
    TapGround(xz);
    ASSERT_EQ(state(), eTouchStatus::FriendSelectUI_Avaiable);
    ASSERT_NO_FATAL_FAILURE(TapButton("FriendButton_" + std::string(FriendIDName(id))));
    ASSERT_EQ(state(), eTouchStatus::FriendOKUI_Avaiable);
    ASSERT_NO_FATAL_FAILURE(TapButton("OKButton"));
  }
  bool Logged(const std::string& text) { return engine.log().Contains(LogLevel::Info, text); }
  int LogCount(const std::string& text) {
    int n = 0;
    for (const LogEntry& e : engine.log().Entries()) n += e.text == text;
    return n;
  }
  static bool IsGrey(const Color& c) { return c == Color{0.5f, 0.5f, 0.5f, 1}; }
  static bool IsWhite(const Color& c) { return c == Color{1, 1, 1, 1}; }
  Color ButtonTint(eFriendID id) {
    GameObject* go = selector()->gameObject().FindChild("FriendButton_" + std::string(FriendIDName(id)));
    return go ? go->GetComponent<Image>()->color : Color{};
  }
  void SetCost(int cost) { manager()->DecrementCost(manager()->Cost() - cost); }
};

}  // namespace mamori::test
