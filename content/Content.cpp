/*
 * Checks the content folder, then registers the game's screens, scenes and templates with one
 * engine. Both public overloads end in the same private function and differ only in where the
 * folder comes from and how the log describes it. A bad folder is logged but does not stop the
 * registration that follows. Enemy kinds come last, with an empty set as the fallback when their
 * file cannot be loaded.
 */
#include "content/Content.h"

#include "content/BattleScene.h"
#include "content/BattleScreen.h"
#include "content/ContentProblems.h"
#include "content/DebugScene.h"
#include "content/EnemyTemplates.h"
#include "content/FriendTemplates.h"
#include "content/LevelUpRoomScene.h"
#include "content/LoadingOverlays.h"
#include "content/MameBonusScreen.h"
#include "content/MameFarmScene.h"
#include "content/MenuScenes.h"
#include "content/OptionPanel.h"
#include "content/SkillContent.h"
#include "content/StageSelectScene.h"
#include "content/StoryScene.h"
#include "content/TapEffectTemplate.h"
#include "content/TutorialContent.h"
#include "content/devscenes/CutInPreviewScene.h"
#include "content/devscenes/GalleryScene.h"
#include "platform/backend/ContentDir.h"
#include "platform/core/DataReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Quote.h"
#include "platform/ui/EventSystem.h"
#include "presentation/EffectSounds.h"

namespace mamori {

namespace {

// Says what is wrong with the content folder, or nothing: without it every
// stage would only be "not a stage of the game".
void CheckContentDir(Engine& engine, const std::filesystem::path& dir, const std::string& searched) {
  std::error_code ec;
  // The order matters: stage files are looked for only once the path is known to be a folder. The
  // overloads taking an error_code report a failed lookup as false instead of throwing.
  if (dir.empty()) {
    engine.log().Error("content folder not found (" + searched + "); set MAMORI_CONTENT_DIR");
  } else if (!std::filesystem::is_directory(dir, ec)) {
    engine.log().Error("content folder " + Quote(dir.string()) + " (" + searched + ") " +
                       (std::filesystem::exists(dir, ec) ? "is not a folder" : "does not exist"));
  } else if (StageNames(dir / "stages").empty()) {
    engine.log().Error("content folder " + Quote(dir.string()) + " (" + searched + ") has no stage files (" +
                       Quote((dir / "stages" / "*.json").string()) + ")");
  }
}

void Register(Engine& engine, const std::filesystem::path& contentDir, const std::string& searched) {
  CheckContentDir(engine, contentDir, searched);
  RegisterLoadingOverlays(engine);
  engine.Service<EventSystem>().onControlClick.AddListener([&engine] { PlayEffect(engine, sfx::kButton, 0.7f); });
  RegisterBattleScreen(engine, contentDir);
  RegisterOptionPanel(engine);
  RegisterMameBonusScreen(engine);
  RegisterTapEffectTemplate(engine);
  RegisterTutorialContent(engine);
  const auto stagesDir = contentDir / "stages";
  RegisterStageScenes(engine, stagesDir, contentDir);
  RegisterMenuScenes(engine, contentDir);
  RegisterStageSelectScene(engine, contentDir);
  RegisterGalleryScene(engine);
  RegisterDebugScene(engine, StageNames(stagesDir));
  RegisterStoryScenes(engine, contentDir);
  RegisterSkillContent(engine);
  // An empty path means no folder was found, and these scenes are then left out altogether.
  if (!contentDir.empty()) RegisterCutInPreviewScenes(engine, contentDir);
  RegisterFriendContent(engine, contentDir / kFriendDataFolder);
  RegisterLevelUpRoom(engine, contentDir);
  RegisterMameFarm(engine);
  // Last, so that no enemy kind can take another template's path.
  try {
    RegisterEnemyTemplates(engine, LoadEnemyKinds(contentDir / "data" / "enemies.json", contentDir));
  } catch (const DataError& error) {
    engine.log().Error(error.what());
    // The log alone would not reach a scene; filed under Enemies, the text comes back from Summary
    // or ThrowIfAny when that area is asked for.
    engine.Service<ContentProblems>().Add(ContentArea::Enemies, error.what());
    // The loader runs before the call it feeds, so when it throws, no enemy kind has been
    // registered yet.
    RegisterEnemyTemplates(engine, {});
  }
}

}  // namespace

void RegisterContent(Engine& engine) { Register(engine, FindContentDir(), ContentDirSearched()); }

void RegisterContent(Engine& engine, const std::filesystem::path& contentDir) {
  Register(engine, contentDir, "as given");
}

}  // namespace mamori
