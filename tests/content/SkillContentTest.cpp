/*
 * Checks the authored special-skill content in a headless engine: the skill records, the cut-in
 * and sound templates they name, and the preview scene as it is finally drawn. Each test gets a
 * fresh engine with the content registered by SetUp. Most then author the records onto a new
 * component, take a template path from the record of a friend kind and instantiate it. The preview
 * test goes round the records: it loads a scene, ticks it for nearly three seconds and reads
 * pixels back from the backend.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/FriendTemplates.h"
#include "content/SkillContent.h"
#include "content/devscenes/CutInPreviewScene.h"
#include "friends/ParamFriendTable.h"
#include "friends/mbFriendSpecialSkill.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace mamori {
namespace {

struct SkillContentTest : ::testing::Test {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};

  void SetUp() override {
    AudioSystem::UseDummyDriver();
    RegisterContent(engine);
  }
  // Destroys the objects while the engine and its services still stand; the engine member itself
  // goes only after TearDown has returned.
  void TearDown() override { engine.world().DestroyAll(); }

  // The result of Get is dereferenced unchecked, so the table must hold a record for the id that
  // is passed.
  const ParamFriend& Param(eFriendID id) { return *engine.Service<ParamFriendTable>().Get(id); }
  // Makes a new "Skills" object on every call. The world owns it, so the pointer is good until the
  // world's objects are destroyed.
  mbFriendSpecialSkill* AuthoredSkills() {
    auto* skills = engine.world().Create("Skills")->AddComponent<mbFriendSpecialSkill>();
    AuthorSpecialSkills(engine, *skills);
    return skills;
  }
  template <class T>
  static std::vector<T*> All(GameObject* root) {
    std::vector<T*> out;
    root->GetComponentsInChildren(out, true);
    return out;
  }
  // Gives null both when no child has the name and when the child lacks the component, so a failed
  // null check on the result does not tell which of the two it was.
  template <class T>
  static T* Named(GameObject* root, const std::string& name) {
    GameObject* go = root->FindChild(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
};

// Template paths are plain strings, so a misspelt one still compiles; looking each up in the
// resources is what catches it.
TEST_F(SkillContentTest, EveryRecordNamesTemplatesTheContentHasAndItsKindsOwnDescription) {
  mbFriendSpecialSkill* skills = AuthoredSkills();
  // The effect indices each skill reads.
  const size_t effects[kFriendKindCount] = {2, 1, 0, 0, 2, 0};
  for (eFriendID id : kAllFriendIDs) {
    SCOPED_TRACE(FriendIDName(id));
    const cSpecialSkillElement& element = skills->m_specialSkillElements[FriendIndex(id)];
    EXPECT_TRUE(engine.resources().Has(element.m_cutInPrefab)) << element.m_cutInPrefab;
    EXPECT_TRUE(engine.resources().Has(element.m_sound)) << element.m_sound;
    // The table goes by FriendIndex: the kinds at index 0 and 4 must list two paths, the one at
    // index 1 a single path, the others none. An extra path fails as well as a missing one.
    ASSERT_EQ(element.m_gameObjects.size(), effects[FriendIndex(id)]);
    for (const std::string& path : element.m_gameObjects) EXPECT_TRUE(engine.resources().Has(path)) << path;
    ASSERT_NE(element.m_ss_descriptionText, nullptr);
    EXPECT_EQ(element.m_ss_descriptionText->m_id, id);
    EXPECT_FALSE(element.m_ss_descriptionText->m_specialSkillDescription.empty());
    EXPECT_FALSE(element.m_execBtn.IsSet()) << "the button is the screen's own";
    EXPECT_FALSE(element.m_wasSpecialSkill);
  }
}

TEST_F(SkillContentTest, EachCutInShowsItsKindsArtAndSkillNameOverTheBattleScreenAndTakesNoTaps) {
  mbFriendSpecialSkill* skills = AuthoredSkills();
  for (eFriendID id : kAllFriendIDs) {
    SCOPED_TRACE(FriendIDName(id));
    GameObject* cutIn = engine.Instantiate(skills->m_specialSkillElements[FriendIndex(id)].m_cutInPrefab);
    ASSERT_NE(cutIn, nullptr);
    Canvas* canvas = cutIn->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    // The comparison is strict: a sorting order of 10 would already fail.
    EXPECT_GT(canvas->sortingOrder, 10) << "over the battle screen";
    Text* name = Named<Text>(cutIn, "Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, Param(id).m_specialSkillName);
    Text* caption = Named<Text>(cutIn, "Caption");
    ASSERT_NE(caption, nullptr);
    // rfind with position 0 can match at the start only, so 0 means that the caption begins with
    // the name. Whatever follows the name is left open.
    EXPECT_EQ(caption->text.rfind(Param(id).m_name, 0), 0u) << caption->text;
    Image* art = Named<Image>(cutIn, "Friend");
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->sprite.image, FriendLookOf(id).sprite);
    std::vector<Graphic*> graphics = All<Graphic>(cutIn);
    // A single graphic left as a raycast target could take a tap meant for the screen below, so
    // the whole tree is looked through.
    for (Graphic* g : graphics) EXPECT_FALSE(g->raycastTarget) << g->gameObject().name();
    engine.Destroy(cutIn);
  }
}

TEST_F(SkillContentTest, TheCutInComesInOnRealTimeWhileTheGameIsFrozen) {
  // Set before the cut-in is created, so its whole entrance runs frozen. Movement driven by scaled
  // time would stay at its start and fail the checks at the end.
  engine.time().SetTimeScale(0);
  GameObject* cutIn = engine.Instantiate(AuthoredSkills()->m_specialSkillElements[3].m_cutInPrefab);
  RectTransform* band = Named<Image>(cutIn, "Band")->rectTransform();
  RectTransform* art = Named<Image>(cutIn, "Friend")->rectTransform();
  Transform& title = cutIn->FindChild("Title")->transform();
  // Where the art comes to rest in the template. After the first frame it must still be right of
  // 760, and at the end within 0.001 of 560.
  const float artX = 560;
  engine.Tick(1.0 / 60);
  EXPECT_LT(band->anchoredPosition().x, -500) << "coming in from the left";
  EXPECT_GT(art->anchoredPosition().x, artX + 200) << "and from the right";
  // With the tick above this makes 41 frames, about 0.68 seconds, by which the entrance must be
  // over.
  for (int i = 0; i < 40; ++i) engine.Tick(1.0 / 60);
  EXPECT_NEAR(band->anchoredPosition().x, 0, 1e-3f);
  EXPECT_NEAR(art->anchoredPosition().x, artX, 1e-3f);
  EXPECT_NEAR(title.localScale().x, 1, 1e-4f);
  EXPECT_EQ(engine.time().time(), 0) << "no game time passed";
}

TEST_F(SkillContentTest, EachSoundTemplatePlaysItsOwnClipWhenCreated) {
  mbFriendSpecialSkill* skills = AuthoredSkills();
  for (eFriendID id : kAllFriendIDs) {
    SCOPED_TRACE(FriendIDName(id));
    GameObject* sound = engine.Instantiate(skills->m_specialSkillElements[FriendIndex(id)].m_sound);
    ASSERT_NE(sound, nullptr);
    AudioSource* source = sound->GetComponentInChildren<AudioSource>(true);
    ASSERT_TRUE(source && source->clip);
    std::string expected = "ss_" + std::string(FriendIDName(id));
    // The cast to unsigned char matters because tolower is undefined for negative values. A kind
    // named "Friend003" would need a clip named "ss_friend003".
    for (char& c : expected) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(source->clip->name(), expected);
    // No frame has been ticked since Instantiate, so the sound has to start during creation
    // itself.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(source->clip->length(), 0.5f);
    EXPECT_LT(source->clip->length(), 2.0f);
  }
}

// The preview drawn as the screenshot command draws it: the banner in the
// kind's colour across the screen, below the skill's name.
TEST_F(SkillContentTest, TheCutInPreviewDrawsTheBannerInTheKindsColour) {
  auto backend = std::make_unique<HeadlessBackend>(engine);
  ASSERT_TRUE(backend->error().empty()) << backend->error();
  backend->BeginFrame();
  ASSERT_TRUE(engine.scenes().LoadNow(CutInPreviewScene(eFriendID::Friend003)));
  // 175 frames are about 2.9 seconds of the preview, so the banner has to be on screen at that
  // moment.
  for (int i = 0; i < 175; ++i) {
    backend->BeginFrame();
    engine.Tick(1.0 / 60);
  }
  backend->Present(engine.Service<RenderSystem>().drawList());
  ASSERT_EQ(engine.world().AllObjects().empty(), false);
  // The frog's blue (0x3C9BE0) under the banner's white-to-grey shading.
  const float band[3] = {0x3C, 0x9B, 0xE0};
  // The grid has 10 rows of 100 points, 1000 samples in all, so more than 600 must match.
  int near = 0, total = 0;
  for (int y = 660; y < 700; y += 4)
    for (int x = 100; x < 1000; x += 9) {
      const HeadlessBackend::Rgba p = backend->Pixel(x, y);
      // The shade is measured from blue, the strongest channel, and red and green must then fit
      // it. At shade 0.8 the blue is about 179, so red should be near 48 and green near 124. A
      // pure white pixel gives 1.14 and is rejected.
      const float shade = static_cast<float>(p.b) / band[2];
      near += shade > 0.7f && shade < 1.05f && std::abs(p.r - shade * band[0]) < 30 && std::abs(p.g - shade * band[1]) < 30;
      ++total;
    }
  EXPECT_GT(near, total * 6 / 10) << near << " of " << total;
  engine.world().DestroyAll();
  backend.reset();
}

}  // namespace
}  // namespace mamori
