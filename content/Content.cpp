#include "content/Content.h"

#include "content/BattleScene.h"
#include "content/BattleScreen.h"
#include "content/EnemyTemplates.h"
#include "content/FriendTemplates.h"
#include "content/GalleryScene.h"
#include "content/LoadingOverlays.h"
#include "content/MenuScenes.h"
#include "content/TapEffectTemplate.h"
#include "platform/backend/ContentDir.h"
#include "platform/core/DataReader.h"
#include "platform/core/Engine.h"

namespace mamori {

void RegisterContent(Engine& engine) { RegisterContent(engine, FindContentDir()); }

void RegisterContent(Engine& engine, const std::filesystem::path& contentDir) {
  if (contentDir.empty()) engine.log().Error("content folder not found; set MAMORI_CONTENT_DIR");
  RegisterLoadingOverlays(engine);
  RegisterBattleScreen(engine);
  RegisterTapEffectTemplate(engine);
  try {
    RegisterEnemyTemplates(engine, LoadEnemyKinds(contentDir / "data" / "enemies.json"));
  } catch (const DataError& error) {
    engine.log().Error(error.what());
    RegisterEnemyTemplates(engine, {});
  }
  RegisterFriendContent(engine, contentDir / kFriendDataFolder);
  const auto stagesDir = contentDir / "stages";
  RegisterStageScenes(engine, stagesDir);
  RegisterMenuScenes(engine, StageNames(stagesDir));
  RegisterGalleryScene(engine);
}

}  // namespace mamori
