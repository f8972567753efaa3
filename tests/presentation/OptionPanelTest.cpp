/*
 * Works the option panel through its widgets and checks what reaches the audio groups, the screen
 * and the preference file. Run() starts a run of the game by putting a new store binding on the
 * same file, and Open() builds the panel with its sliders, text, toggle and button. The engine and
 * the temporary folder outlive both, so a test can save in one run and read in the next. A binding
 * must exist before a panel opens, which is why SetUp() calls Run().
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFactory.h"
#include "presentation/OptionVolumes.h"
#include "presentation/SoundObjects.h"
#include "presentation/mbOptionPanel.h"
#include "progress/StoreBinding.h"
#include "progress/optionSave.h"
#include "tests/platform/audio/TestWav.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {

struct OptionPanelTest : ::testing::Test {
  // Members are built in order, so the driver has to stand before the engine for the audio output
  // to open on it.
  testing::DummyAudioDriver dummy;
  testing::TestWavFolder files;
  test::TempFolder folder;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  std::optional<StoreBinding> binding;
  mbOptionPanel* panel = nullptr;
  Slider* bgm = nullptr;
  Slider* se = nullptr;
  Text* bgmText = nullptr;
  Toggle* full = nullptr;
  Button* close = nullptr;

  void SetUp() override { Run(); }
  // Objects go before the binding, so no component outlives the store it reads and writes.
  void TearDown() override {
    engine.world().DestroyAll();
    binding.reset();
  }
  // A new run of the game on the same save file.
  void Run() {
    engine.world().DestroyAll();
    binding.reset();
    binding.emplace(folder.path() / "PlayerPrefs.txt", &engine.log(), &engine.clock());
  }
  void Open() {
    World& world = engine.world();
    // The panel wakes when this scope closes, so its widget fields can still be filled in below;
    // without the scope it would wake with them unset.
    World::BuildScope scope(world);
    Canvas* canvas = ui::CreateCanvas(world, "Canvas");
    Transform* root = &canvas->transform();
    panel = world.Create<RectTransform>("Options", root)->AddComponent<mbOptionPanel>();
    bgm = ui::CreateSlider(world, "Bgm", &panel->transform(), RectDef{});
    se = ui::CreateSlider(world, "Se", &panel->transform(), RectDef{});
    bgmText = ui::CreateText(world, "BgmValue", &panel->transform(), RectDef{}, "");
    full = ui::CreateToggle(world, "Full", &panel->transform(), RectDef{}, "full", false);
    close = ui::CreateButton(world, "Close", &panel->transform(), RectDef{});
    panel->m_bgmSlider = bgm;
    panel->m_seSlider = se;
    panel->m_bgmValueText = bgmText;
    panel->m_fullScreenToggle = full;
    panel->m_closeButton = close;
  }
  void Frame() { engine.Tick(1.0 / 60); }
};

TEST_F(OptionPanelTest, AFreshSaveShowsFullVolume) {
  Open();
  EXPECT_FLOAT_EQ(bgm->value(), 100);
  EXPECT_FLOAT_EQ(se->value(), 100);
  EXPECT_EQ(bgmText->text, "100%");
}

TEST_F(OptionPanelTest, AVolumeIsAppliedAtOnceToWhatPlaysAndRemembered) {
  AudioSystem& audio = engine.Service<AudioSystem>();
  ASSERT_TRUE(audio.isOpen());
  PlayBGM(engine, audio.LoadClip(files.Write("track.wav", 44100)), 0.5f);
  AudioSource* music = engine.world().Find("BGM_Object")->GetComponent<AudioSource>();
  Open();
  Frame();
  EXPECT_NEAR(music->mixerVolume(), 0.5f, 0.01f);

  // 40.3 is taken as the whole percent 40: the group gets 0.4, the text reads "40%" and the file
  // later holds 40.
  bgm->SetValue(40.3f);  // a drag lands between whole percents
  EXPECT_FLOAT_EQ(audio.groupVolume(AudioGroup::Music), 0.4f) << "in the same call";
  // The source's own 0.5 times the group's 0.4 gives 0.2.
  EXPECT_NEAR(music->mixerVolume(), 0.2f, 0.01f) << "what already plays follows";
  EXPECT_FLOAT_EQ(audio.groupVolume(AudioGroup::Effects), 1.0f);
  EXPECT_EQ(bgmText->text, "40%");
  se->SetValue(0);
  EXPECT_FLOAT_EQ(audio.groupVolume(AudioGroup::Effects), 0.0f);
  EXPECT_NEAR(music->mixerVolume(), 0.2f, 0.01f) << "effects leave the music alone";

  close->onClick.Invoke();
  EXPECT_FALSE(panel->gameObject().activeSelf());
  const auto file = test::ReadBytes(folder.path() / "PlayerPrefs.txt");
  ASSERT_TRUE(file.has_value()) << "closing keeps the settings even if the game ends now";
  EXPECT_NE(file->find("Option_BgmVolume : 40 : System.Int32"), std::string::npos) << *file;
  EXPECT_NE(file->find("Option_SeVolume : 0 : System.Int32"), std::string::npos) << *file;

  // The next run starts with them, before any panel is opened.
  Run();
  // The engine is still the one from the first run, so its groups go back to full here; otherwise
  // the old 0.4 and 0 would pass the checks below with nothing loaded.
  audio.SetGroupVolume(AudioGroup::Music, 1);
  audio.SetGroupVolume(AudioGroup::Effects, 1);
  {
    World::BuildScope scope(engine.world());
    // No frame is ticked after this: the saved volumes have to be in place as soon as the
    // component wakes.
    engine.world().Create("GameManager")->AddComponent<mbOptionVolumes>();
  }
  EXPECT_FLOAT_EQ(audio.groupVolume(AudioGroup::Music), 0.4f);
  EXPECT_FLOAT_EQ(audio.groupVolume(AudioGroup::Effects), 0.0f);
  Open();
  EXPECT_FLOAT_EQ(bgm->value(), 40);
  EXPECT_FLOAT_EQ(se->value(), 0);
}

TEST_F(OptionPanelTest, ADamagedVolumeReadsClampedAndIsKept) {
  // Written behind the back of the binding made in SetUp(), so a new run is needed before the
  // value is read.
  test::WriteBytes(folder.path() / "PlayerPrefs.txt", "Option_BgmVolume : 250 : System.Int32");
  Run();
  // The limits hold both ways: 250 reads as 100, and -5 saved below reads back as 0.
  EXPECT_EQ(optionSave::Load_BgmVolume(), 100);
  EXPECT_TRUE(engine.log().Contains(LogLevel::Warning, "\"Option_BgmVolume\" holds 250"));
  optionSave::Save_SeVolume(-5);
  EXPECT_EQ(optionSave::Load_SeVolume(), 0);
}

TEST_F(OptionPanelTest, FullScreenIsOfferedOnlyWhereTheBackendCanDoIt) {
  Screen& screen = engine.Service<Screen>();
  Open();
  EXPECT_FALSE(full->interactable()) << "headless: nothing follows the switch";
  // Hiding and showing the panel makes it look again at whether the screen can switch.
  panel->gameObject().SetActive(false);
  screen.fullScreenAvailable = true;
  panel->gameObject().SetActive(true);
  ASSERT_TRUE(full->interactable());
  full->SetIsOn(true);
  EXPECT_TRUE(screen.fullScreen);
  full->SetIsOn(false);
  EXPECT_FALSE(screen.fullScreen);
}

TEST_F(OptionPanelTest, TheFullScreenTickFollowsTheKeysWhileThePanelIsOpen) {
  Screen& screen = engine.Service<Screen>();
  screen.fullScreenAvailable = true;
  Open();
  Frame();
  ASSERT_FALSE(full->isOn());
  // Set on the screen itself, not through the toggle, so the panel has to notice it in its next
  // frame.
  screen.fullScreen = true;  // F11
  Frame();
  EXPECT_TRUE(full->isOn());
  screen.fullScreen = false;  // Escape, or a window that could not switch
  Frame();
  EXPECT_FALSE(full->isOn());
  EXPECT_FALSE(screen.fullScreen) << "following the screen is no click";
}

}  // namespace
}  // namespace mamori
