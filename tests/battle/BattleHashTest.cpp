#include "battle/BattleHash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "content/Content.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "progress/StoreBinding.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {

const std::string kContent = std::string(MAMORI_SOURCE_DIR) + "/content";

// The first seconds of a shipped stage, nothing placed: long enough for the
// first UFO to come in and the first enemies to walk.
std::string HashOf(const std::string& stage, uint64_t seed, double seconds = 12) {
  AudioSystem::UseDummyDriver();
  test::TempFolder folder;
  Engine engine{EngineConfig{.seed = seed, .logEcho = false}};
  std::optional<StoreBinding> binding;
  binding.emplace(folder.path() / "PlayerPrefs.txt", &engine.log(), &engine.clock());
  RegisterContent(engine, kContent);
  EXPECT_TRUE(engine.scenes().LoadNow(stage)) << stage;
  BattleHash hash;
  // The default 12 seconds make 720 frames; a fraction of a frame is cut off.
  for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
    engine.Tick(1.0 / 60);
    hash.AddFrame(engine);
  }
  engine.world().DestroyAll();
  return hash.hex();
}

std::vector<std::string> ShippedStages() {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(kContent + "/stages"))
    if (entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
  // A directory iterator promises no order, so sorting keeps the order of the runs the same
  // everywhere.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(BattleHashTest, EveryStagesHashFollowsTheSeedAndRepeatsWithIt) {
  const std::vector<std::string> stages = ShippedStages();
  // With no stage found the loop below would pass without testing anything.
  ASSERT_FALSE(stages.empty());
  for (const std::string& stage : stages) {
    SCOPED_TRACE(stage);
    const std::string seven = HashOf(stage, 7);
    EXPECT_EQ(HashOf(stage, 7), seven);
    EXPECT_NE(HashOf(stage, 8), seven) << "the UFOs start elsewhere with another seed";
  }
}

// Machines make NaNs with different signs and payloads (0/0 is negative on
// x86, positive in WebAssembly): the hash sees one NaN.
TEST(BattleHashTest, ANaNHashesTheSameWhateverItsBits) {
  auto hashWith = [](uint32_t bits) {
    Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
    GameObject* enemy = engine.world().Create("enemy");
    enemy->SetTag("Enemy");
    float nan;
    std::memcpy(&nan, &bits, sizeof nan);
    enemy->transform().SetLocalPosition({nan, 0, 1});
    BattleHash hash;
    hash.AddFrame(engine);
    return hash.hex();
  };
  EXPECT_EQ(hashWith(0xffc00000u), hashWith(0x7fc00000u));
  EXPECT_EQ(hashWith(0x7fc00123u), hashWith(0x7fc00000u));
}

}  // namespace
}  // namespace mamori
