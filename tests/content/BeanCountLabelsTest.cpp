// The bean count, up to its 32-bit limit, stays on one line inside its box on
// every screen that shows it, and the stage card's clear ribbon inside its card.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "content/Content.h"
#include "content/StageSelectScene.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/StoreBinding.h"
#include "progress/save.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;

// The content folder of the source tree, so the labels are measured in the game's real layouts.
const fs::path kContent = fs::path(MAMORI_SOURCE_DIR) / "content";

// Runs the real screens on a headless 1920 by 1080 backend, with the save file in a temporary
// folder.
struct BeanCountLabelsTest : ::testing::Test {
  test::TempFolder folder;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  std::optional<HeadlessBackend> backend;
  std::optional<StoreBinding> binding;

  // The binding comes before any test calls the save functions, so their values go to the
  // temporary file.
  void SetUp() override {
    backend.emplace(engine, HeadlessDef{.width = 1920, .height = 1080, .assets = AssetDef{.contentDir = kContent}});
    binding.emplace(folder.path() / "PlayerPrefs.txt", &engine.log(), &engine.clock());
    RegisterContent(engine, kContent);
  }
  // Objects go first, while the backend and the save binding still exist; those two are then
  // released in the reverse order of their making.
  void TearDown() override {
    engine.world().DestroyAll();
    binding.reset();
    backend.reset();
  }
  // A failed ASSERT only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
  // as well.
  void Open(const std::string& scene) {
    ASSERT_TRUE(engine.scenes().LoadNow(scene));
    for (int i = 0; i < 3; ++i) engine.Tick(1.0 / 60);
  }
  // A missing object is recorded as a failure and gives an empty rectangle, so the caller does not
  // crash on null.
  Rect Bounds(const std::string& name) {
    GameObject* go = engine.world().Find(name);
    if (!go) ADD_FAILURE() << "no " << name;
    auto* rect = go ? dynamic_cast<RectTransform*>(&go->transform()) : nullptr;
    return rect ? rect->screenBounds() : Rect{};
  }
  // Stores the frame row by row: pixel (x, y) is at y * 1920 + x, the index the comparison below
  // uses.
  std::vector<HeadlessBackend::Rgba> Picture() {
    backend->Present(engine.Service<RenderSystem>().Build());
    std::vector<HeadlessBackend::Rgba> out;
    out.reserve(1920 * 1080);
    for (int y = 0; y < 1080; ++y)
      for (int x = 0; x < 1920; ++x) out.push_back(backend->Pixel(x, y));
    return out;
  }
};

TEST_F(BeanCountLabelsTest, TheLargestCountIsDrawnInsideItsBoxOnEveryScreen) {
  struct Case {
    const char* scene;
    const char* label;
  };
  const Case cases[] = {{kStageSelectScene, "MameNum"}, {"MameFarm", "NowMame"}, {"LevelUpRoom", "HaveMame"}};
  // Set once before any screen opens; all three then have to show the same 2147483647.
  save::IncrementMame(std::numeric_limits<int32_t>::max());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    ASSERT_NO_FATAL_FAILURE(Open(c.scene));
    Text* label = engine.world().Find(c.label)->GetComponent<Text>();
    ASSERT_EQ(label->text, "2147483647");
    const std::vector<HeadlessBackend::Rgba> with = Picture();
    // No tick runs between the two pictures, so animations stand still and the differences come
    // from the label alone.
    label->text.clear();
    const std::vector<HeadlessBackend::Rgba> without = Picture();
    // What the count draws: the pixels it changes around its box.
    const Rect box = Bounds(c.label);
    // Two pixels of slack allow for soft glyph edges; the search reaches 250 pixels beyond the
    // box, cut at the screen's borders.
    constexpr int kSlack = 2, kAround = 250;
    int drawn = 0, outside = 0;
    for (int y = std::max(0, int(box.y) - kAround); y < std::min(1080, int(box.yMax()) + kAround); ++y)
      for (int x = std::max(0, int(box.x) - kAround); x < std::min(1920, int(box.xMax()) + kAround); ++x) {
        if (with[size_t(y) * 1920 + size_t(x)] == without[size_t(y) * 1920 + size_t(x)]) continue;
        ++drawn;
        outside += x < box.x - kSlack || x > box.xMax() + kSlack || y < box.y - kSlack || y > box.yMax() + kSlack;
      }
    // Guards the next check, which an invisible label would pass with nothing outside.
    EXPECT_GT(drawn, 200);
    EXPECT_EQ(outside, 0) << "of " << drawn << " pixels drawn";
  }
}

TEST_F(BeanCountLabelsTest, TheClearRibbonAndTheRankSitInsideTheCardsFace) {
  // Saved before the scene opens, so the card is already unlocked, cleared and ranked when it is
  // built.
  save::Save_UnLockFlag("Stage_01", true);
  save::Save_ClearFlag("Stage_01", true);
  save::Save_ClearRank("Stage_01", ClearRank::S);
  ASSERT_NO_FATAL_FAILURE(Open(kStageSelectScene));
  GameObject* card = engine.world().Find("Stage_01");
  ASSERT_NE(card, nullptr);
  GameObject* ribbon = card->FindChild("ClearMark(Clone)");
  GameObject* rank = card->FindChild("ClearRank");
  ASSERT_NE(ribbon, nullptr);
  ASSERT_NE(rank, nullptr);
  const Rect c = dynamic_cast<RectTransform&>(card->transform()).screenBounds();
  // The card's face: inside its rim and rounded corner, above its shadow.
  const float scale = c.w / 820;
  // The insets are for a card 820 wide and scale with it: 12 left and right, 10 at the top, 18 at
  // the bottom. A card 410 wide gets 6, 5 and 9.
  const Rect face{c.x + 12 * scale, c.y + 10 * scale, c.w - 24 * scale, c.h - 28 * scale};
  for (GameObject* mark : {ribbon, rank}) {
    SCOPED_TRACE(mark->name());
    const Rect m = dynamic_cast<RectTransform&>(mark->transform()).screenBounds();
    EXPECT_GE(m.x, face.x);
    EXPECT_GE(m.y, face.y);
    EXPECT_LE(m.xMax(), face.xMax());
    EXPECT_LE(m.yMax(), face.yMax());
  }
}

}  // namespace
}  // namespace mamori
