/*
 * Registers a developer scene for each friend kind. Loading one builds the first stage's battle
 * and adds a component that waits, then instantiates that kind's cut-in over it.
 */
#include "content/devscenes/CutInPreviewScene.h"

#include "battle/StageData.h"
#include "content/BattleScene.h"
#include "content/SkillContent.h"
#include "platform/core/DataReader.h"
#include "platform/core/Engine.h"

namespace mamori {
namespace {

// Brings in a cut-in once the battle's white-in has gone.
class CutInPreview : public Component {
 public:
  eFriendID id = eFriendID::Friend001;
  void Start() override { StartRoutine(Show()); }

 private:
  Routine Show() {
    co_await WaitSeconds{2.2f};
    engine().Instantiate(CutInPath(id));
  }
};

void BuildCutInPreview(Engine& engine, const std::filesystem::path& contentDir, eFriendID id) {
  const std::filesystem::path file = contentDir / "stages" / "Stage_01.json";
  try {
    BuildBattleScene(engine, LoadStageData(file, contentDir), file);
  } catch (const DataError& error) {
    // A broken stage file is only logged, and the preview object is still created below, so the
    // cut-in is brought in even then.
    engine.log().Error(error.what());
  }
  engine.world().Create("CutInPreview")->AddComponent<CutInPreview>()->id = id;
}

}  // namespace

std::string CutInPreviewScene(eFriendID id) { return kCutInPreviewPrefix + std::string(FriendIDName(id)); }

void RegisterCutInPreviewScenes(Engine& engine, const std::filesystem::path& contentDir) {
  // The builder runs when a scene is loaded, long after this loop, so it holds copies of the
  // folder and the kind.
  for (eFriendID id : kAllFriendIDs)
    engine.scenes().Register(CutInPreviewScene(id),
                             [contentDir, id](Engine& e) { BuildCutInPreview(e, contentDir, id); });
}

}  // namespace mamori
