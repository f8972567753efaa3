#pragma once
// A battle on the small test field with a skill screen of the test's own: the
// per-kind counter, the skill controller with the game's six records, one
// skill button per kind (each carrying its kind's mbFriendInfo) and the
// description panel. Shared by the special-skill tests.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "content/SkillContent.h"
#include "friends/ParamFriendTable.h"
#include "friends/mbFriendCounter.h"
#include "friends/mbFriendSpecialSkill.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIFactory.h"
#include "tests/friends/FriendWorld.h"

namespace mamori::test {

class SkillWorld : public FriendWorld {
 protected:
  mbFriendCounter* counter = nullptr;
  mbFriendSpecialSkill* skills = nullptr;
  std::array<Ref<Button>, kFriendKindCount> buttons;
  Ref<GameObject> description;
  Ref<Text> descriptionText;

  void SetUp() override {
    FriendWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartBattle());
    BuildSkillScreen();
    Frame();  // the screen's first frame
  }

  void BuildSkillScreen() {
    World& world = engine.world();
    Canvas* canvas = ui::CreateCanvas(world, "Canvas_SkillTest", 11);
    Transform* root = &canvas->transform();
    counter = canvas->gameObject().AddComponent<mbFriendCounter>();
    skills = canvas->gameObject().AddComponent<mbFriendSpecialSkill>();
    skills->m_friendCounter = counter;
    AuthorSpecialSkills(engine, *skills);
    const ParamFriendTable& table = engine.Service<ParamFriendTable>();
    for (eFriendID id : kAllFriendIDs) {
      const size_t i = FriendIndex(id);
      Button* button = ui::CreateButton(world, "SkillBtn_" + std::string(FriendIDName(id)), root,
                                        RectDef::At({0, 0}, {100 + 130 * static_cast<float>(i), 300}, {120, 120}));
      auto* info = button->gameObject().AddComponent<mbFriendInfo>();
      info->m_paramFriend = table.Get(id);
      button->onClick.AddListener([s = Ref<mbFriendSpecialSkill>(skills), info = Ref<mbFriendInfo>(info)] {
        if (s) s->ShowSpecialSkillCutInUI(info.Get());
      });
      buttons[i] = button;
      skills->m_specialSkillElements[i].m_execBtn = button;
    }
    Image* panel = ui::CreateImage(world, "SS_Description", root, RectDef::At({0.5f, 0}, {0, 200}, {900, 120}));
    descriptionText = ui::CreateText(world, "Text", &panel->transform(), RectDef::Stretch(), "");
    description = &panel->gameObject();
    panel->gameObject().SetActive(false);
    skills->m_SS_descriptionRoot = description;
    skills->m_text_SS_discription = descriptionText;
  }

  Button* SkillButton(eFriendID id) { return buttons[FriendIndex(id)].Get(); }
  bool ButtonShown(eFriendID id) {
    Button* button = SkillButton(id);
    return button && button->gameObject().activeSelf() && !button->gameObject().destroyPending();
  }
  // Places the kind up to its limit, as placement counts it, then asks for the button.
  void FillKind(eFriendID id) {
    while (counter->CanGeneChara(id)) counter->IncrementCharaCount(id);
    skills->ShowSpecialSkillBtn(id);
  }
  // Fills the kind and taps its button.
  void Fire(eFriendID id) {
    FillKind(id);
    ASSERT_TRUE(ButtonShown(id)) << FriendIDName(id);
    ASSERT_NO_FATAL_FAILURE(Click(SkillButton(id)));
  }
  // Frames until the cut-in ends (it waits in real time); how many it took.
  int EndCutIn(int limit = 1000) {
    int frames = 0;
    while (skills->m_play_specialSkill && frames < limit) {
      Frame();
      ++frames;
    }
    return frames;
  }
  void FireAndEnd(eFriendID id) {
    ASSERT_NO_FATAL_FAILURE(Fire(id));
    ASSERT_LT(EndCutIn(), 1000);
  }

  float TimeScale() const { return engine.time().timeScale(); }
  // A still enemy of the game's kind "Test/Still" that would walk at `speed`.
  mbEnemyBehaviour* Walker(glm::vec2 at, float speed, float hp = 100) {
    mbEnemyBehaviour* enemy = PlaceEnemy("Test/Still", at);
    if (enemy) {
      enemy->m_speed = speed;
      enemy->m_hp = hp;
    }
    return enemy;
  }
  static float AgentSpeed(mbEnemyBehaviour* enemy) {
    NavMeshAgent* agent = enemy ? enemy->GetComponent<NavMeshAgent>() : nullptr;
    return agent ? agent->speed : -1.0f;
  }
  // A placed friend of the game's own kind, after its first frame.
  GameObject* Friend(eFriendID id, glm::vec2 at) {
    GameObject* go = PlaceFriend(engine.Service<ParamFriendTable>().Get(id), at);
    Frame();
    return go;
  }
};

}  // namespace mamori::test
