/*
 * Builds the title and game-over scenes on the common menu frame, whose scene mover opens the next
 * scene from their buttons. The title also creates the GameManager object, which carries the tap
 * effect and volume components on into later scenes. The game-over scene takes its spoken lines
 * from a file read once at registration and kept inside the registered builder.
 */
#include "content/MenuScenes.h"

#include "content/MenuParts.h"
#include "content/SceneMusic.h"
#include "content/SerifBox.h"
#include "content/DebugScene.h"
#include "content/TapEffectTemplate.h"
#include "content/UiStyle.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "presentation/EffectSounds.h"
#include "presentation/OptionVolumes.h"
#include "presentation/mbGameOverRandomSerif.h"
#include "presentation/mbTapEffect.h"
#include "content/TapEffectTemplate.h"
#include "progress/mbGameManager.h"
#include "progress/mbSceneMover.h"

namespace mamori {
namespace fs = std::filesystem;
namespace {

constexpr glm::vec2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0},
    kBottom{0.5f, 0};
constexpr const char* kTown = "art/field/town.svg";

// One figure of the title picture. The position is an offset from the anchor with y pointing up,
// so {-260, -330} at the top right means 260 left of that corner and 330 below it. The size serves
// as both width and height.
struct Figure {
  const char* art;
  glm::vec2 anchor, position;
  float size;
};

// The pictures share the name "Figure", so a search by name cannot tell them apart.
Image* Picture(World& world, Transform* root, const Figure& f) {
  Image* image = ui::CreateImage(world, "Figure", root, RectDef::At(f.anchor, f.position, {f.size, f.size}),
                                 Color::White(), Sprite{f.art});
  image->raycastTarget = false;
  return image;
}

void BuildTitle(Engine& engine) {
  World& world = engine.world();
  // Made outside the menu's canvas, because it has to outlast this scene's own objects.
  GameObject* manager = world.Create("GameManager");
  manager->AddComponent<mbGameManager>();
  // Kept across loads with the manager: every scene answers taps with a burst,
  // and the player's volumes hold from the start of the run.
  manager->AddComponent<mbTapEffect>()->m_parCamera_Inspector = kTapEffectCameraPath;
  manager->AddComponent<mbOptionVolumes>();
  Menu menu = MakeMenu(engine, "Title", style::kSky);
  PlaySceneMusic(engine, music::kTitle);
  Transform* root = menu.root;
  ui::CreateImage(world, "Town", root, RectDef::Stretch(), Color::White(), Sprite{kTown})->raycastTarget = false;

  // Trouble coming from the sky at the right; the friends stand in front of the town.
  static constexpr Figure kFigures[] = {
      {"art/enemies/ufo.svg", kTopRight, {-260, -330}, 220},
      {"art/enemies/enemy_crow.svg", kTopRight, {-520, -420}, 120},
      {"art/enemies/enemy_ghost.svg", kBottomRight, {-170, 420}, 150},
      {"art/enemies/enemy_slime.svg", kBottomRight, {-330, 330}, 130},
      {"art/enemies/enemy_oni.svg", kBottomRight, {-130, 250}, 170},
      {"art/friends/friend_owl.svg", kBottomLeft, {200, 330}, 160},
      {"art/friends/friend_frog.svg", kBottomLeft, {380, 300}, 150},
      {"art/friends/friend_bear.svg", kBottomLeft, {130, 150}, 240},
      {"art/friends/friend_rabbit.svg", kBottomLeft, {300, 120}, 190},
      {"art/friends/friend_dog.svg", kBottomLeft, {450, 130}, 190},
      {"art/friends/friend_cat.svg", kBottomLeft, {580, 110}, 200},
  };
  // Array order is creation order, and a later picture lies over an earlier one: the rabbit,
  // listed after the bear, covers part of it where the two overlap. Keep this loop before the logo
  // and the buttons for the same reason.
  for (const Figure& f : kFigures) Picture(world, root, f);

  // The title and the line under it are children of the board, so moving the board moves them
  // along.
  Image* board = ui::CreateImage(world, "Logo", root, RectDef::At(kTop, {0, -60}, {980, 330}), Color::White(),
                                 Sprite{style::kPanel});
  board->raycastTarget = false;
  ui::CreateText(world, "Title", &board->transform(), RectDef::At(kCenter, {0, 40}, {900, 220}), "まもり", 190,
                 style::kOrange);
  ui::CreateText(world, "Sub", &board->transform(), RectDef::At(kBottom, {0, 50}, {900, 70}),
                 "〜みんなで町をまもろう〜", 52, style::kBrown);

  Button* start = SceneButton(world, root, "01_SelectLevel", "スタート", RectDef::At(kBottom, {0, 200}, {520, 170}),
                              menu.mover, true);
  // A slow breath on the start button, so it reads as the thing to press.
  tween::PunchScale(start->transform(), {0.06f, 0.06f, 0}, 1.6f, 2, 0.5f).Delay(0.5f);
  SettingsButton(engine, root, RectDef::At(kTopRight, {-100, -90}, {120, 120}));
  AddDebugEntry(engine, root);
}

// The lines belong to the registered builder and are borrowed for the length of this call.
void BuildGameOver(Engine& engine, const RandomTextArray& lines) {
  World& world = engine.world();
  Menu menu = MakeMenu(engine, "GameOver", Color::Hex(0x2A2A3A));
  // The battle's music ended with its scene; the fall is heard here, where it cannot be cut.
  PlaySceneMusic(engine, music::kGameOver);
  PlayEffect(engine, sfx::kGameOver);
  Transform* root = menu.root;
  // The town at dusk behind the words.
  ui::CreateImage(world, "Town", root, RectDef::Stretch(), Color{0.32f, 0.3f, 0.45f, 1}, Sprite{kTown})
      ->raycastTarget = false;
  ui::CreateText(world, "Title", root, RectDef::At(kTop, {0, -120}, {1400, 220}), "ゲームオーバー", 160,
                 Color::Hex(0xFF6A6A));
  ui::CreateText(world, "Sub", root, RectDef::At(kTop, {0, -330}, {1400, 80}), "町が突破されてしまった…", 52,
                 Color::White());

  // The component must exist before the box is built, as BuildSerifBox takes it by reference
  // together with the lines.
  auto* serif = world.Create("GameOverSerif")->AddComponent<mbGameOverRandomSerif>();
  BuildSerifBox(engine, root, RectDef::At(kCenter, {-560, 10}, {180, 180}), *serif, lines);

  // Not a SceneButton, since that one is named after a fixed scene and opens it; here the target
  // is left to the mover's Retry.
  Button* retry = ui::CreateButton(world, "Retry", root, RectDef::At(kBottom, {-300, 170}, {480, 170}), "リトライ", 56);
  style::Dress(*retry);
  // Taken as a Ref for the listener, which checks at the press that the mover still exists.
  Ref<mbSceneMover> mover = menu.mover;
  retry->onClick.AddListener([mover] {
    if (mover) mover->Retry();
  });
  SceneButton(world, root, "01_SelectLevel", "ステージ選択へ", RectDef::At(kBottom, {300, 170}, {480, 170}),
              menu.mover, false);
}

}  // namespace

// Call once at start-up with a content folder that is readable by then: the file is read during
// this call, and contentDir is not kept.
void RegisterMenuScenes(Engine& engine, const fs::path& contentDir) {
  engine.scenes().Register(kTitleScene, BuildTitle);
  // LoadLines runs in the capture, so each game-over scene reuses the same lines without touching
  // the disk, and an edited file shows up after the next registration. The title needs no data and
  // is registered as a plain function.
  engine.scenes().Register(kGameOverScene, [lines = LoadLines(engine, contentDir, kGameOverLinesFile)](Engine& e) {
    BuildGameOver(e, lines);
  });
}

}  // namespace mamori
