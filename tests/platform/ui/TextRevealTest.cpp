#include <string>
#include <vector>

#include "platform/ui/Text.h"
#include "platform/ui/TextReveal.h"
#include "tests/platform/ui/UiTestKit.h"

namespace mamori {
namespace {

using testing::UiFixture;

// Turns the page on a press, as a story's tap area does: a new text and a
// new play in the same frame as the press.
class PageTurner : public Component {
 public:
  Ref<TextReveal> reveal;
  std::string next;
  void Update() override {
    if (!engine().Service<Pointer>().down()) return;
    reveal->GetComponent<Text>()->text = next;
    reveal->Play();
  }
};

struct TextRevealTest : UiFixture {
  Text* label = ui::CreateText(world, "Message", root(), RectDef::At({0.5f, 0.5f}, {0, 0}, {800, 200}),
                               "あいうえおかきくけこ");
  TextReveal* reveal = label->gameObject().AddComponent<TextReveal>();
  int completions = 0;

  TextRevealTest() {
    reveal->charactersPerSecond = 20;  // one every 0.05 s
    reveal->onComplete.AddListener([this] { ++completions; });
  }
  void Frames(int n, float timeScale = 1) {
    engine.time().SetTimeScale(timeScale);
    for (int i = 0; i < n; ++i) Frame();
  }
  int Drawn() {
    DrawList list;
    canvas->Draw(list);
    if (list.size() == 0) return 0;
    EXPECT_EQ(list.commands()[0].text, label->text);  // the whole text, always
    return list.commands()[0].visibleCharacters;
  }
};

TEST_F(TextRevealTest, RevealsAtItsSpeedInGameTime) {
  struct Step {
    int frames;  // of 1/60 s
    float timeScale;
    int shown;  // after them
  };
  const Step steps[] = {
      {0, 1, 0},   // nothing before time passes
      {2, 1, 0},   // 0.033 s
      {1, 1, 1},   // 0.05 s: the first is due exactly now
      {2, 1, 1},   // 0.083 s
      {1, 1, 2},   // 0.1 s
      {120, 0, 2}, // a stopped clock holds it
      {3, 2, 4},   // double speed: 0.2 s
      {15, 1, 9},  // 0.45 s
      {2, 1, 9},   // 0.483 s
      {1, 1, 10},  // 0.5 s: all shown
      {60, 1, 10},
  };
  reveal->Play();
  for (const Step& s : steps) {
    Frames(s.frames, s.timeScale);
    SCOPED_TRACE(engine.time().time());
    EXPECT_EQ(reveal->visibleCharacters(), s.shown);
    EXPECT_EQ(label->visibleCharacters, s.shown);
    EXPECT_EQ(Drawn(), s.shown);
    EXPECT_EQ(reveal->isComplete(), s.shown == 10);
    EXPECT_EQ(completions, s.shown == 10 ? 1 : 0);
  }
}

TEST_F(TextRevealTest, CountsCodePointsNotBytes) {
  label->text = "守る!\nOK";  // 3-byte kanji and kana, ASCII, a line feed
  reveal->charactersPerSecond = 60;
  reveal->Play();
  EXPECT_EQ(reveal->characterCount(), 6);
  Frames(3);
  EXPECT_EQ(reveal->visibleCharacters(), 3);
}

TEST_F(TextRevealTest, CompletesOncePerPlayForTheListenersSetAfterPlay) {
  // What a story page does: play, then make its own listener the only one.
  int pages = 0;
  auto turnPage = [&] {
    reveal->Play();
    reveal->onComplete.RemoveAllListeners();
    reveal->onComplete.AddListener([&pages] { ++pages; });
  };
  turnPage();
  Frames(60);
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(completions, 0);  // cleared before it fired
  EXPECT_EQ(reveal->onComplete.listenerCount(), 1u);

  turnPage();  // the same text again is a new play
  EXPECT_FALSE(reveal->isComplete());
  EXPECT_EQ(reveal->visibleCharacters(), 0);
  Frames(60);
  EXPECT_EQ(pages, 2);
}

TEST_F(TextRevealTest, EmptyTextCompletesInItsFirstFrame) {
  label->text.clear();
  reveal->Play();
  reveal->onComplete.RemoveAllListeners();
  int heard = 0;
  reveal->onComplete.AddListener([&heard] { ++heard; });
  EXPECT_FALSE(reveal->isComplete());
  Frames(1);
  EXPECT_TRUE(reveal->isComplete());
  Frames(30);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(Drawn(), 0);
}

TEST_F(TextRevealTest, FinishShowsAllAndCompletesAtOnceButOnlyOnce) {
  reveal->Play();
  Frames(4);
  ASSERT_EQ(reveal->visibleCharacters(), 1);
  reveal->Finish();
  EXPECT_EQ(reveal->visibleCharacters(), 10);
  EXPECT_EQ(label->visibleCharacters, 10);
  EXPECT_EQ(completions, 1);
  reveal->Finish();
  Frames(60);
  EXPECT_EQ(completions, 1);
}

TEST_F(TextRevealTest, PlayAndANewTextStartOver) {
  reveal->Play();
  Frames(9);  // 0.15 s
  ASSERT_EQ(reveal->visibleCharacters(), 3);
  reveal->Play();
  EXPECT_EQ(reveal->visibleCharacters(), 0);
  EXPECT_EQ(label->visibleCharacters, 0);  // no frame shows the old count
  Frames(3);
  EXPECT_EQ(reveal->visibleCharacters(), 1);

  Frames(60);
  ASSERT_EQ(completions, 1);
  label->text = "さしすせそ";  // a new text without a Play: it never shows whole first
  Frames(1);
  EXPECT_EQ(reveal->characterCount(), 5);
  EXPECT_EQ(reveal->visibleCharacters(), 0);
  EXPECT_FALSE(reveal->isComplete());
  Frames(15);
  EXPECT_EQ(reveal->visibleCharacters(), 5);
  EXPECT_EQ(completions, 2);
}

TEST_F(TextRevealTest, ATapFinishesItWhenAskedButNotTheTapThatTurnedThePage) {
  reveal->finishOnTap = true;
  reveal->charactersPerSecond = 60;  // one a frame
  auto* turner = world.Create("TapArea")->AddComponent<PageTurner>();
  turner->reveal = reveal;
  turner->next = "つぎのページです";
  Frames(1);
  Down({10, 10});  // the page turns in this frame; the same press does not finish it
  Up({10, 10});
  EXPECT_EQ(label->text, "つぎのページです");
  EXPECT_FALSE(reveal->isComplete());
  EXPECT_EQ(reveal->visibleCharacters(), 1);  // the Up frame only: the page's own frame is its start
  turner->SetEnabled(false);
  Down({10, 10});
  EXPECT_TRUE(reveal->isComplete());
  EXPECT_EQ(reveal->visibleCharacters(), 8);
  EXPECT_EQ(completions, 1);
}

TEST_F(TextRevealTest, ZeroSpeedShowsAllAtOnce) {
  reveal->charactersPerSecond = 0;
  reveal->Play();
  EXPECT_EQ(reveal->visibleCharacters(), 10);
  Frames(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TextRevealTest, TheLabelIsPlainWhileTheRevealIsOffAndTheRevealPausesWhileHidden) {
  reveal->Play();
  Frames(6);
  ASSERT_EQ(reveal->visibleCharacters(), 2);
  reveal->SetEnabled(false);
  EXPECT_EQ(label->visibleCharacters, -1);
  EXPECT_EQ(Drawn(), -1);
  reveal->SetEnabled(true);
  EXPECT_EQ(label->visibleCharacters, 2);

  // A hidden message window stops the reveal where it was.
  label->gameObject().SetActive(false);
  Frames(60);
  label->gameObject().SetActive(true);
  EXPECT_EQ(label->visibleCharacters, 2);
  Frames(3);
  EXPECT_EQ(reveal->visibleCharacters(), 3);
}

TEST_F(TextRevealTest, RevealsTheTextItIsCreatedWith) {
  Text* other = ui::CreateText(world, "Name", root(), RectDef::At({0.5f, 0.5f}, {0, 0}, {400, 80}), "ぽぷりん");
  auto* r = other->gameObject().AddComponent<TextReveal>();
  EXPECT_EQ(other->visibleCharacters, 0);
  r->charactersPerSecond = 60;
  Frames(2);
  EXPECT_EQ(other->visibleCharacters, 2);
}

}  // namespace
}  // namespace mamori
