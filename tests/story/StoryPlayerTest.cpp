// The story player: turning pages, hiding the window, the ending canvas and
// leaving; what each page shows (speaker, message, background, music, sound,
// characters with their skins and animations); the fades.
#include <cmath>

#include "platform/tween/Ease.h"
#include "tests/story/StoryWorld.h"

namespace mamori::test {
namespace {

using UI = mb2dDemoManager::eUI_State;

// Tests fill the sheet with Pages, adjust its sections and then call Start, which shows page 0 at
// once; changes to that page must therefore come before Start. IncrementSheet stands for a tap and
// shows the next page within the call, while fades, reveals and sounds need frames to move on.
struct StoryPlayerTest : StoryWorld {};

TEST_F(StoryPlayerTest, TheFirstPageShowsAtOnceAndTapsAreTakenDuringTheOpeningFade) {
  Pages(3);
  sheet.m_sections[0].m_talkChara = TalkChara::異星人ミナミ;
  Start();
  EXPECT_EQ(manager->m_nowSection, 0);
  EXPECT_EQ(manager->m_touchState, eTouchStatus::Free);
  EXPECT_EQ(manager->m_talkChara->text, "異星人ミナミ");
  EXPECT_EQ(manager->m_message->text, "page 0");
  // The page is already set up behind a cover that is still fully opaque.
  EXPECT_FLOAT_EQ(cover->color.a, 1.0f);
  Frame();
  EXPECT_FALSE(pageSource->isPlaying()) << "no page-turn sound for the first page";
  manager->IncrementSheet();
  EXPECT_EQ(manager->m_nowSection, 1) << "the opening fade does not hold taps back";
}

TEST_F(StoryPlayerTest, TheOpeningFadeClearsTheCoverInOneSecondEasedOut) {
  Pages(1);
  Start();
  // Thirty frames are half of the second. Eased out, the fade is then about 97% done, so the
  // cover's alpha is near 0.03 where a linear fade would have 0.5.
  Frames(30);
  const float expected = 1 - tween::Evaluate(tween::EaseType::OutExpo, 0.5f);
  EXPECT_NEAR(cover->color.a, expected, 0.02f);
  EXPECT_EQ(cover->color.r, 0);
  // Frame 61 lies just past the end, where the alpha must be exactly 0 and not merely close to it.
  Frames(31);
  EXPECT_EQ(cover->color.a, 0);
}

// Every page after the first sounds the page turn once, in the frame of its tap.
TEST_F(StoryPlayerTest, EachLaterPageTurnsWithItsSound) {
  Pages(4);
  Start();
  for (int page = 1; page < 4; ++page) {
    // Two frames are enough for the previous page's sound to end, so a source playing after the
    // tap was started by that tap.
    Frames(2);
    ASSERT_FALSE(pageSource->isPlaying()) << "page " << page;
    manager->IncrementSheet();
    EXPECT_EQ(manager->m_nowSection, page);
    EXPECT_EQ(manager->m_message->text, "page " + std::to_string(page));
    EXPECT_TRUE(pageSource->isPlaying()) << "page " << page;
  }
}

TEST_F(StoryPlayerTest, AnEmptyPageSourceFallsBackToThePlayersOwn) {
  Pages(2);
  Start();
  // Start leaves the field empty; the fallback is looked up when a page first turns.
  ASSERT_FALSE(manager->m_pageSE);
  manager->IncrementSheet();
  EXPECT_EQ(manager->m_pageSE.Get(), pageSource.Get());
}

TEST_F(StoryPlayerTest, ATapWhileRevealingTurnsAtOnceAndTheMarkerWaitsForTheWholeText) {
  Pages(2);
  sheet.m_sections[0].m_message = "ながいながいおはなし";  // ten characters, ten frames
  Start();
  EXPECT_FALSE(marker->gameObject().activeSelf());
  Frames(5);
  EXPECT_FALSE(reveal->isComplete());
  EXPECT_FALSE(marker->gameObject().activeSelf());
  // Twelve frames in all, past the ten the text needs. The marker appears through the reveal's
  // completion event, not through a tap.
  Frames(7);
  EXPECT_TRUE(reveal->isComplete());
  EXPECT_TRUE(marker->gameObject().activeSelf());

  manager->IncrementSheet();
  EXPECT_FALSE(marker->gameObject().activeSelf()) << "each page hides the marker again";
  // Each page hooks the marker up again, so the old listener has to be dropped first; otherwise
  // they would pile up with each turn.
  EXPECT_EQ(reveal->onComplete.listenerCount(), 1u) << "the marker is the only listener";
  EXPECT_EQ(reveal->visibleCharacters(), 0) << "the reveal starts over";
  // "page 1" has six characters, so eight frames see it through.
  Frames(8);
  EXPECT_TRUE(marker->gameObject().activeSelf());
}

TEST_F(StoryPlayerTest, TheHiddenWindowComesBackOnATapWithoutTurningThePage) {
  Pages(2);
  Start();
  // The second tap of the first round turns to page 1, which is why page matches m_nowSection
  // again in the second round.
  for (int page : {0, 1}) {  // the last page too
    SCOPED_TRACE(page);
    manager->HideMsgWindow();
    EXPECT_EQ(manager->m_UI_state, UI::HideWindow);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_FALSE(skipObject->activeSelf());
    manager->HideMsgWindow();  // nothing more in this state
    EXPECT_EQ(manager->m_UI_state, UI::HideWindow);

    // This tap is used up by bringing the window back, so the section number stays as it was.
    manager->IncrementSheet();
    EXPECT_EQ(manager->m_nowSection, page);
    EXPECT_EQ(manager->m_UI_state, UI::All_UI);
    EXPECT_TRUE(window->activeSelf());
    EXPECT_TRUE(skipObject->activeSelf());
    manager->IncrementSheet();  // now it turns (or, on the last page, leaves)
  }
  EXPECT_TRUE(manager->isLeaving());
}

TEST_F(StoryPlayerTest, TheLastTapShowsTheEndingCanvasAndNothingAfterIt) {
  withEnding = true;
  Pages(2);
  Start();
  manager->IncrementSheet();
  EXPECT_FALSE(ending->activeSelf());
  manager->IncrementSheet();
  EXPECT_TRUE(ending->activeSelf());
  // Nothing fades here. The state is set because it makes the player ignore further taps and
  // requests to hide the window.
  EXPECT_EQ(manager->m_touchState, eTouchStatus::NowFadeIn);
  EXPECT_FALSE(manager->isLeaving()) << "no fade and no load";
  manager->IncrementSheet();
  manager->HideMsgWindow();
  manager->IncrementSheet();
  // The number stops at the page count, one past the last index, however many taps follow.
  EXPECT_EQ(manager->m_nowSection, 2);
  // Longer than a leaving fade and the wait before its load together, so a load begun by mistake
  // would show up.
  Seconds(3);
  EXPECT_EQ(nextLoads, 0);
  EXPECT_EQ(cover->color.a, 0);
}

TEST_F(StoryPlayerTest, TheLastTapWithoutAnEndingFadesToBlackThenLoadsTheNextScene) {
  Pages(1);
  Start();
  // With the opening fade finished the cover starts from clear, so the alpha half a second into
  // the leaving fade is the eased value itself, about 0.97.
  Seconds(1.5f);  // the opening fade is over
  manager->IncrementSheet();
  EXPECT_EQ(manager->m_touchState, eTouchStatus::NowFadeIn);
  Frames(30);
  EXPECT_NEAR(cover->color.a, tween::Evaluate(tween::EaseType::OutExpo, 0.5f), 0.02f);
  manager->IncrementSheet();  // taps after leaving has begun do nothing
  EXPECT_EQ(manager->m_nowSection, 1);
  // 55 frames after the tap, still short of the one second that has to pass before loading.
  Frames(25);
  EXPECT_EQ(Overlays(), 0) << "the load waits a second";
  EXPECT_EQ(RunUntilLoaded(), 1);
  EXPECT_EQ(nextLoads, 1);
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "Next");
}

// Skip leaves from any page, never through the ending canvas, and only once
// however often it is pressed or whatever else began leaving.
TEST_F(StoryPlayerTest, SkipLeavesFromAnyPageOnce) {
  struct Case {
    int page;
    bool ending;
    bool lastTapFirst;  // the last page's tap began leaving before the skip
  };
  // Pages 0 and 1 leave in the middle of the story. The third case skips on the last page while
  // its ending canvas is still hidden and must stay so. In the fourth the tap has already begun
  // leaving, and the skips must add nothing.
  const Case cases[] = {{0, false, false}, {1, false, false}, {2, true, false}, {2, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page) + (c.ending ? ", ending" : "") + (c.lastTapFirst ? ", tap" : ""));
    withEnding = c.ending;
    // The cases share one world, so the count of loads would otherwise carry over from the case
    // before.
    nextLoads = 0;
    Pages(3);
    Start();
    for (int i = 0; i < c.page; ++i) manager->IncrementSheet();
    if (c.lastTapFirst) manager->IncrementSheet();
    manager->Skip();
    manager->Skip();
    EXPECT_TRUE(manager->isLeaving());
    EXPECT_EQ(manager->m_touchState, eTouchStatus::NowFadeIn);
    if (c.ending) {
      EXPECT_FALSE(ending->activeSelf());
    }
    Frames(30);
    // A further skip halfway through the fade must neither start the fade again nor queue a second
    // load.
    manager->Skip();
    EXPECT_EQ(RunUntilLoaded(), 1) << "one load";
    EXPECT_EQ(nextLoads, 1);
    // A few more frames give a second load the chance to show itself.
    Frames(5);
    EXPECT_EQ(nextLoads, 1);
  }
}

TEST_F(StoryPlayerTest, SkipWhileTheEndingShowsStillLeaves) {
  withEnding = true;
  Pages(1);
  Start();
  manager->IncrementSheet();
  ASSERT_TRUE(ending->activeSelf());
  // The touch state is already NowFadeIn while the ending shows, so Skip cannot take that state as
  // a sign that leaving has begun; if it did, the player would be stuck on the ending canvas.
  manager->Skip();
  RunUntilLoaded();
  EXPECT_EQ(nextLoads, 1);
}

TEST_F(StoryPlayerTest, ALeavingFadeDuringTheOpeningOneGoesUpFromWhereTheCoverIs) {
  Pages(1);
  Start();
  // Two frames into the opening fade the cover's alpha is still about 0.79, well above the clear
  // cover a leaving fade usually starts from.
  Frames(2);
  const float now = cover->color.a;
  ASSERT_GT(now, 0.1f);
  manager->Skip();
  float last = now;
  for (int i = 0; i < 60; ++i) {
    Frame();
    // The alpha may never drop. It would if the leaving fade started from 0, or if the opening
    // fade kept running and pulled the cover down against it. The small allowance is for rounding.
    EXPECT_GE(cover->color.a, last - 1e-6f) << "frame " << i;
    last = cover->color.a;
  }
  EXPECT_FLOAT_EQ(cover->color.a, 1.0f);
}

TEST_F(StoryPlayerTest, APageWithoutABackgroundKeepsTheOneShownAndANewOneReplacesIt) {
  Pages(4);
  sheet.m_sections[0].m_BG = "BG/A";
  sheet.m_sections[2].m_BG = "BG/B";
  sheet.m_sections[3].m_BG = "BG/B";
  Start();
  // Looks the children up afresh at each call, since page turns replace them.
  auto shown = [&] { return Children(bgRoot.Get()); };
  ASSERT_EQ(shown().size(), 1u);
  GameObject* a = shown()[0];
  EXPECT_EQ(a->name(), "BG/A(Clone)");
  auto* rt = dynamic_cast<RectTransform*>(&a->transform());
  ASSERT_NE(rt, nullptr);
  // The template's own size and position are overwritten on placing, so the copy fits the root
  // whatever size it was built with.
  EXPECT_EQ(rt->sizeDelta(), glm::vec2(0, 0)) << "fills its anchors";
  EXPECT_EQ(rt->anchoredPosition(), glm::vec2(0, 0));
  EXPECT_EQ(a->transform().localScale(), glm::vec3(1));

  manager->IncrementSheet();
  Frame();
  ASSERT_EQ(shown().size(), 1u);
  // The same object, not an equal copy: a page without a background leaves the root untouched.
  EXPECT_EQ(shown()[0], a);
  manager->IncrementSheet();
  Frame();
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0]->name(), "BG/B(Clone)");
  GameObject* b = shown()[0];
  manager->IncrementSheet();  // the same template again: a new copy
  Frame();
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NE(shown()[0], b);
}

// A new background takes the place of the first shown child of the root only:
// a hidden one before it and whatever lies after it stay.
TEST_F(StoryPlayerTest, ANewBackgroundReplacesOnlyTheFirstShownChildOfItsRoot) {
  Pages(2);
  sheet.m_sections[0].m_BG = "BG/A";
  sheet.m_sections[1].m_BG = "BG/B";
  Start();
  GameObject* root = bgRoot.Get();
  ASSERT_EQ(Children(root).size(), 1u);
  GameObject* a = Children(root)[0];
  GameObject* hidden = engine.world().Create("Hidden", &root->transform());
  hidden->transform().SetAsFirstSibling();
  hidden->SetActive(false);
  GameObject* frame = engine.world().Create("Frame", &root->transform());
  // The order matters, as the player goes through the children from the front: it has to pass over
  // the hidden one, take a and stop before the frame.
  ASSERT_EQ(Children(root), (std::vector<GameObject*>{hidden, a, frame}));

  manager->IncrementSheet();
  Frame();
  const std::vector<GameObject*> after = Children(root);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0], hidden);
  EXPECT_EQ(after[1], frame);
  // The new copy is added at the end instead of taking over the place a had among its siblings.
  EXPECT_EQ(after[2]->name(), "BG/B(Clone)");
}

TEST_F(StoryPlayerTest, MusicGoesOnWithoutAClipAndRestartsWithOneEvenTheSame) {
  Pages(4);
  sheet.m_sections[0].m_sound.m_bgm = musicA;
  sheet.m_sections[0].m_sound.m_bgmVolume = 0.3f;
  sheet.m_sections[2].m_sound.m_bgm = musicA;
  sheet.m_sections[3].m_sound.m_bgm = musicB;
  Start();
  Frame();
  auto bgm = Named("BGM_Object");
  ASSERT_EQ(bgm.size(), 1u);
  auto* first = bgm[0]->GetComponent<AudioSource>();
  EXPECT_TRUE(first->loop);
  EXPECT_FLOAT_EQ(first->volume, 0.3f);
  // Copied as text because the source it comes from is destroyed two pages later, before the
  // comparison.
  const std::string firstClip = first->clip->path();

  manager->IncrementSheet();
  Frame();
  ASSERT_EQ(Named("BGM_Object").size(), 1u);
  EXPECT_EQ(Named("BGM_Object")[0], bgm[0]) << "no clip: the music goes on";

  manager->IncrementSheet();
  Frame();
  ASSERT_EQ(Named("BGM_Object").size(), 1u);
  EXPECT_NE(Named("BGM_Object")[0], bgm[0]) << "the same clip starts again";
  EXPECT_EQ(Named("BGM_Object")[0]->GetComponent<AudioSource>()->clip->path(), firstClip);
  // Page 2 sets no volume of its own, so 0.5 is the section's default; the 0.3 of page 0 must not
  // carry over.
  EXPECT_FLOAT_EQ(Named("BGM_Object")[0]->GetComponent<AudioSource>()->volume, 0.5f);

  manager->IncrementSheet();
  Frame();
  ASSERT_EQ(Named("BGM_Object").size(), 1u);
  EXPECT_EQ(Named("BGM_Object")[0]->GetComponent<AudioSource>()->clip->path(), musicB);
}

TEST_F(StoryPlayerTest, APageSoundPlaysOnceOnItsOwnObjectForItsLength) {
  Pages(2);
  sheet.m_sections[1].m_sound.m_se = se;
  sheet.m_sections[1].m_sound.m_seVolume = 0.7f;
  Start();
  EXPECT_TRUE(Named("SE_Object").empty());
  manager->IncrementSheet();
  auto objects = Named("SE_Object");
  ASSERT_EQ(objects.size(), 1u);
  auto* source = objects[0]->GetComponent<AudioSource>();
  EXPECT_FALSE(source->loop);
  EXPECT_FLOAT_EQ(source->volume, 0.7f);
  // The object must outlive 0.4 seconds and be gone by 0.6, so it lasts as long as the clip and
  // not until the next page.
  Seconds(0.4f);
  EXPECT_EQ(Named("SE_Object").size(), 1u);
  Seconds(0.2f);
  EXPECT_TRUE(Named("SE_Object").empty());
}

// Each stage place: its root, its offset; a flipped character mirrored.
TEST_F(StoryPlayerTest, CharactersStandUnderTheirPlacesRootAtItsOffset) {
  // root is the index into roots, and x is the local offset under that root.
  const struct {
    CharaPos pos;
    int root;
    float x;
  } places[] = {{CharaPos::Center, 0, 0},
                {CharaPos::Left, 1, -400},
                {CharaPos::LeftInside, 2, -150},
                {CharaPos::Right, 3, 400},
                {CharaPos::RightInside, 4, 150}};
  Pages(1);
  for (const auto& p : places) {
    ShowChara c = Chara(p.pos);
    // Odd roots are flipped, so Left and Right are mirrored and the other three are not. Mirroring
    // negates the x scale but leaves the offset alone: Left stays at -400.
    c.m_isFlip = p.root % 2 == 1;
    sheet.m_sections[0].m_showChara.push_back(c);
  }
  Start();
  for (const auto& p : places) {
    SCOPED_TRACE(std::string(CharaPosName(p.pos)));
    auto under = Children(roots[static_cast<size_t>(p.root)].Get());
    ASSERT_EQ(under.size(), 1u);
    EXPECT_EQ(under[0]->transform().localPosition(), glm::vec3(p.x, 0, 0));
    EXPECT_EQ(under[0]->transform().localScale(), glm::vec3(p.root % 2 == 1 ? -1 : 1, 1, 1));
  }
}

TEST_F(StoryPlayerTest, APlaceOutsideTheTableCreatesTheCharacterWhereItIs) {
  Pages(1);
  // The table has five places, 0 to 4, so 7 has neither a root nor an offset. The character is
  // still made, without a parent.
  sheet.m_sections[0].m_showChara.push_back(Chara(static_cast<CharaPos>(7)));
  Start();
  auto made = Named("Plain(Clone)");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->transform().parent(), nullptr);
  for (const auto& root : roots) EXPECT_TRUE(Children(root.Get()).empty());
}

// A punch swings the scale about its start, the flipped one about (-1, 1, 1),
// and settles back on it after a second.
TEST_F(StoryPlayerTest, AnAppearingCharacterIsPunchedAroundItsScale) {
  Pages(1);
  for (bool flip : {false, true}) {
    ShowChara c = Chara(flip ? CharaPos::Left : CharaPos::Right);
    c.m_isFlip = flip;
    c.m_isAnim = true;
    sheet.m_sections[0].m_showChara.push_back(c);
  }
  Start();
  // The unflipped character was put at Right, root 3, and the flipped one at Left, root 1.
  GameObject* plain = Children(roots[3].Get())[0];
  GameObject* flipped = Children(roots[1].Get())[0];
  float swingX = 0, swingY = 0, flippedSwing = 0;
  // 59 frames stay inside the punch's one second, so each sample is taken while it still swings.
  for (int i = 0; i < 59; ++i) {
    Frame();
    const glm::vec3 s = plain->transform().localScale();
    swingX = std::max(swingX, std::abs(s.x - 1));
    swingY = std::max(swingY, std::abs(s.y - 1));
    EXPECT_EQ(s.z, 1) << "no punch in depth";
    // The flipped character rests at -1, so adding 1 gives its distance from rest. A punch around
    // +1 would show here as a swing of about 2 and break the final check too.
    flippedSwing = std::max(flippedSwing, std::abs(flipped->transform().localScale().x + 1));
  }
  EXPECT_GT(swingX, 0.05f);
  EXPECT_LE(swingX, 0.4f + 1e-4f) << "a is drawn from 0.2 to 0.4";
  EXPECT_GT(swingY, 0.05f);
  EXPECT_LE(swingY, 0.8f + 1e-4f);
  EXPECT_GT(flippedSwing, 0.05f);
  // Passes the end of the second. The scale must then be exactly the starting one, or each punch
  // would leave a character slightly deformed.
  Frames(2);
  EXPECT_EQ(plain->transform().localScale(), glm::vec3(1, 1, 1));
  EXPECT_EQ(flipped->transform().localScale(), glm::vec3(-1, 1, 1));
}

// Over many appearances the widest swing of each axis covers its whole range
// and no more: a is drawn from 0.2 to 0.4 and b from 0.2 to 0.8, and a second's
// punch peaks in its first tenth at 0.95 of its size.
TEST_F(StoryPlayerTest, PunchesSwingWithinTheirRangeAndReachBothEnds) {
  // Sixty pages of five characters give 300 draws for each axis. If the draws are even, the chance
  // that none falls in the lowest or highest twentieth of the range is about two in ten million
  // for each end.
  constexpr int kPages = 60;
  Pages(kPages);
  const CharaPos places[] = {CharaPos::Center, CharaPos::Left, CharaPos::LeftInside, CharaPos::Right,
                             CharaPos::RightInside};
  for (Section& page : sheet.m_sections)
    for (CharaPos pos : places) {
      ShowChara c = Chara(pos);
      c.m_isAnim = true;
      page.m_showChara.push_back(c);
    }
  Start();
  std::vector<glm::vec2> peaks;  // per character, the widest |scale - 1| on x and y
  for (int page = 0; page < kPages; ++page) {
    std::vector<GameObject*> shown;
    for (const auto& root : roots)
      for (GameObject* go : Children(root.Get())) shown.push_back(go);
    // No frame has passed since the page turned, so the previous page's characters must already be
    // left out of the count.
    ASSERT_EQ(shown.size(), std::size(places));
    std::vector<glm::vec2> widest(shown.size(), glm::vec2(0));
    // The peak comes within the first six frames, a tenth of the second, so twelve are enough and
    // the rest of the swing can be skipped.
    for (int f = 0; f < 12; ++f) {
      Frame();
      for (size_t i = 0; i < shown.size(); ++i) {
        const glm::vec3 s = shown[i]->transform().localScale();
        widest[i] = glm::max(widest[i], glm::abs(glm::vec2(s) - glm::vec2(1)));
      }
    }
    peaks.insert(peaks.end(), widest.begin(), widest.end());
    // Turning the page brings five new characters with new draws. After the last page it begins
    // leaving, which does no harm as the peaks are already collected.
    manager->IncrementSheet();
  }
  constexpr float kPeak = 0.95f;
  const struct {
    const char* axis;
    int index;
    float lo, hi;
  } axes[] = {{"x", 0, 0.2f, 0.4f}, {"y", 1, 0.2f, 0.8f}};
  for (const auto& a : axes) {
    SCOPED_TRACE(a.axis);
    float least = 10, most = 0;
    for (const glm::vec2& p : peaks) {
      least = std::min(least, p[a.index]);
      most = std::max(most, p[a.index]);
    }
    // For x the peaks may lie from 0.19 to 0.38; the smallest must be at most 0.1995 and the
    // largest at least 0.3705. For y the range is 0.19 to 0.76, with 0.2185 and 0.7315 as the
    // marks to reach.
    const float span = (a.hi - a.lo) * kPeak;
    EXPECT_GE(least, a.lo * kPeak - 1e-3f);
    EXPECT_LE(least, a.lo * kPeak + span * 0.05f) << "the low end is reached";
    EXPECT_LE(most, a.hi * kPeak + 1e-3f);
    EXPECT_GE(most, a.hi * kPeak - span * 0.05f) << "the high end is reached";
  }
}

TEST_F(StoryPlayerTest, APageWithoutCharactersEmptiesTheStage) {
  Pages(2);
  sheet.m_sections[0].m_showChara = {Chara(CharaPos::Center), Chara(CharaPos::Left), Chara(CharaPos::Right)};
  Start();
  manager->IncrementSheet();
  Frame();
  for (const auto& root : roots) EXPECT_TRUE(Children(root.Get()).empty());
  // Clearing destroys what stands under the roots. The roots themselves are used again by the next
  // page.
  for (const auto& root : roots) EXPECT_FALSE(root->destroyPending()) << "the roots stay";
}

// An inactive root must not end the clearing: characters under the roots
// after it go too, and so do the ones under it.
TEST_F(StoryPlayerTest, ClearingTheStageGoesOnPastAnInactiveRoot) {
  Pages(2);
  sheet.m_sections[0].m_showChara = {Chara(CharaPos::Left), Chara(CharaPos::LeftInside), Chara(CharaPos::Right),
                                     Chara(CharaPos::RightInside)};
  Start();
  // Switched off after Start, so its character is already in place. It is the first root with
  // anything under it, and stopping there would leave the other three characters standing.
  roots[1]->SetActive(false);
  manager->IncrementSheet();
  Frame();
  for (int i = 0; i < kCharaPosCount; ++i) EXPECT_TRUE(Children(roots[static_cast<size_t>(i)].Get()).empty()) << i;
}

// Finds the skeleton of the first child that is not about to be destroyed. Right after a page turn
// the old character can still be among the children, and taking it would check the wrong skeleton.
// Gives null when no live child is left.
SkeletonGraphic* SkeletonUnder(GameObject* root) {
  for (Transform* c : root->transform().children())
    if (!c->gameObject().destroyPending()) return c->gameObject().GetComponentInChildren<SkeletonGraphic>();
  return nullptr;
}

TEST_F(StoryPlayerTest, SkinAndAnimationAreSetAndTheSkeletonStartsOver) {
  struct Case {
    const char* skin;
    const char* animation;
    const char* shownSkin;
    const char* shownAnimation;
  };
  // An empty name leaves the template's own choice, happy and idle. The two names work
  // independently, so each of the four combinations is tried.
  const Case cases[] = {{"", "", "happy", "idle"},  // the template's own
                        {"default", "", "default", "idle"},
                        {"", "talk", "happy", "talk"},
                        {"default", "talk", "default", "talk"}};
  // Page 0 stays without a character and the cases become pages 1 to 4, so each one is reached by
  // a tap.
  Pages(1);
  for (const Case& c : cases) {
    ShowChara show = Chara(CharaPos::Center, "Chara/Skinned");
    show.m_spineSkin = c.skin;
    show.m_spineAnim = c.animation;
    sheet.m_sections.push_back(Page("x", {show}));
  }
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.skin) + "/" + c.animation);
    // Lets the previous page's skeleton run on, so that a time of 0 after the tap belongs to a
    // newly started one. The checks follow the tap without a frame between, as a frame would
    // advance the time.
    Frames(20);
    manager->IncrementSheet();
    SkeletonGraphic* g = SkeletonUnder(roots[0].Get());
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->state(), nullptr);
    EXPECT_EQ(g->state()->skinName(), c.shownSkin);
    EXPECT_EQ(g->state()->animationName(), c.shownAnimation);
    EXPECT_EQ(g->state()->time(), 0) << "initialised again, from the start";
  }
  // All the names used exist in the skeleton, so setting them must not log a warning.
  EXPECT_EQ(engine.log().Count(LogLevel::Warning), 0);
}

// Re-initialising overwrites what the skeleton played before, even with both
// names empty: a template whose skeleton was already advanced starts at 0.
TEST_F(StoryPlayerTest, BothNamesEmptyStillInitialisesTheSkeletonAgain) {
  engine.resources().Register("Chara/Advanced", [this](Engine& e, Transform* parent) {
    RectTransform* rt = ui::CreateRect(e.world(), "Advanced", parent, RectDef::At({0.5f, 0.5f}, {0, 0}, {200, 300}));
    auto* g = rt->gameObject().AddComponent<SkeletonGraphic>();
    g->startingAnimation = "talk";
    g->SetData(skeleton);
    // The state exists once the data is set. Moving it to 0.3 makes a skipped initialisation
    // visible, since the copy would then not start at 0.
    g->state()->Advance(0.3f);
    (void)g->state()->SetSkin("happy");  // not the template's own: Initialize puts the default back
    return &rt->gameObject();
  });
  Pages(1);
  sheet.m_sections[0].m_showChara = {Chara(CharaPos::Center, "Chara/Advanced")};
  Start();
  SkeletonGraphic* g = SkeletonUnder(roots[0].Get());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->state()->time(), 0);
  // The skin was changed on the running state and not in the template's starting values, so
  // initialising falls back to default. The animation was given as startingAnimation and therefore
  // survives.
  EXPECT_EQ(g->state()->skinName(), "default");
  EXPECT_EQ(g->state()->animationName(), "talk");
}

TEST_F(StoryPlayerTest, ACharacterWithoutASkeletonIsShownUnchanged) {
  Pages(1);
  ShowChara c = Chara(CharaPos::Center);
  c.m_spineSkin = "happy";  // nothing to set it on
  sheet.m_sections[0].m_showChara = {c};
  Start();
  ASSERT_EQ(Children(roots[0].Get()).size(), 1u);
  // A character without a skeleton is a normal case: the skin name is passed over and no error is
  // logged.
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace mamori::test
