#include "content/StoryScene.h"

#include <array>
#include <map>
#include <memory>

#include "content/ContentErrorScreen.h"
#include "content/MenuParts.h"
#include "content/UiStyle.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/DataReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Quote.h"
#include "platform/render/SkeletonLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextReveal.h"
#include "platform/ui/UIFactory.h"
#include "presentation/mbAspectCameraCanvas.h"
#include "progress/mbSceneMover.h"
#include "progress/StoryProgress.h"
#include "story/CharaGroup.h"
#include "story/MsgWindowToggle.h"
#include "story/StorySceneNames.h"
#include "story/TwoDdemoSheetLoader.h"
#include "story/mb2dDemoManager.h"

namespace mamori {
namespace {

namespace fs = std::filesystem;

struct Background {
  const char* name;
  const char* image;
};
const Background kBackgrounds[] = {
    {"TownDay", "art/story/town_day.svg"},
    {"TownDusk", "art/story/town_dusk.svg"},
    {"Hill", "art/story/hill.svg"},
    {"Ship", "art/story/ship.svg"},
    // the same places with more in them (tools/make_story_backdrops.py)
    {"TownSaucer", "art/story/town_saucer.svg"},
    {"TownInvaded", "art/story/town_invaded.svg"},
    {"TownUfos", "art/story/town_ufos.svg"},
    {"HillSlimes", "art/story/hill_slimes.svg"},
    {"TownDuskShip", "art/story/town_dusk_ship.svg"},
};

// The characters the stories show, each a skeleton of the same name under
// content/data/skeletons: the six friends, the mayor and the invaders' boss.
const char* const kCharacters[] = {"Friend001", "Friend002", "Friend003", "Friend004",
                                   "Friend005", "Friend006", "Mayor",     "Boss"};
// Characters who stand together as one: the six friends at once, for the
// pages where all of them are spoken of or speak. Their first member is the
// one a page's skin and animation are checked against (every friend has the
// same faces and animations); the group gives them to all.
struct Group {
  const char* name;
  std::array<const char*, 6> members;  // left to right
  const char* lead;                    // first in the hierarchy
};
const Group kGroups[] = {
    {"Friends", {"Friend002", "Friend005", "Friend001", "Friend004", "Friend003", "Friend006"}, "Friend001"},
};
// The group's members stand this much smaller than a character alone, and
// this far apart, so that six fit across the stage; and this much higher, so
// that the window does not hide the smaller bodies.
constexpr float kGroupScale = 0.72f;
constexpr float kGroupSpacing = 276;
constexpr float kGroupLift = 100;
// Each starts with this face and animation unless a page names others.
constexpr const char* kDefaultSkin = "normal";
constexpr const char* kDefaultAnimation = "idle";

constexpr const char* kPageSound = "sounds/se_page.ogg";
constexpr float kCharactersPerSecond = 24;
// The font's own line distance leaves two-line messages almost touching.
constexpr float kMessageLineSpacing = 1.45f;
constexpr const char* kHideLabel = "かくす";
constexpr const char* kShowLabel = "ひょうじ";

constexpr Color kWindowInk = Color::Hex(0x3A2A1A);
constexpr Color kPlate = Color::Hex(0xE8742A);

// The skeletons of the story characters, read once per registration and
// shared by every scene and character made from it.
class StorySkeletons {
 public:
  // folder_ is made from dir_, not from the parameter, which has been moved from by then. This
  // works because dir_ is declared before folder_, and members are initialised in that order.
  explicit StorySkeletons(fs::path contentDir) : dir_(std::move(contentDir)), folder_(dir_) {}

  // Null with `problem` set when the file cannot be read.
  std::shared_ptr<const SkeletonData> Get(const std::string& name, std::string& problem) {
    auto it = loaded_.find(name);
    // A failed load is stored as well: the entry keeps the problem text and no data, so later
    // calls give the same answer without reading the file again. A file changed on disk is seen
    // only by a new store.
    if (it == loaded_.end()) {
      Entry entry;
      try {
        entry.data = LoadSkeletonData(dir_ / "data" / "skeletons" / (name + ".json"), folder_);
      } catch (const DataError& error) {
        entry.problem = error.what();
      }
      it = loaded_.emplace(name, std::move(entry)).first;
    }
    // Assigned on success too, which clears a text left in the caller's string by an earlier call.
    problem = it->second.problem;
    return it->second.data;
  }

 private:
  struct Entry {
    std::shared_ptr<const SkeletonData> data;
    std::string problem;
  };
  fs::path dir_;
  ContentFolder folder_;
  std::map<std::string, Entry> loaded_;
};

bool IsCharacter(const std::string& name) {
  for (const char* c : kCharacters)
    if (name == c) return true;
  return false;
}

const Group* FindGroup(const std::string& name) {
  for (const Group& g : kGroups)
    if (name == g.name) return &g;
  return nullptr;
}

// A story character's rectangle with its skeleton, the feet at the pivot so
// that each stands on its root's line.
SkeletonGraphic* CreateSkeletonCharacter(Engine& e, StorySkeletons& skeletons, const std::string& name,
                                         Transform* parent) {
  RectTransform* rt =
      ui::CreateRect(e.world(), name, parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {420, 560}});
  auto* skeleton = rt->gameObject().AddComponent<SkeletonGraphic>();
  skeleton->initialSkinName = kDefaultSkin;
  skeleton->startingAnimation = kDefaultAnimation;
  std::string problem;
  if (auto data = skeletons.Get(name, problem))
    skeleton->SetData(std::move(data));
  else
    e.log().Error(problem);
  return skeleton;
}

StoryCatalog Catalog(Engine& engine, std::shared_ptr<StorySkeletons> skeletons) {
  StoryCatalog catalog;
  Engine* e = &engine;
  catalog.hasScene = [e](const std::string& scene) { return e->scenes().Has(scene); };
  catalog.hasBackground = [e](const std::string& path) {
    return path.rfind(kStoryBackgroundPrefix, 0) == 0 && e->resources().Has(path);
  };
  catalog.character = [e, skeletons](const std::string& path, std::shared_ptr<const SkeletonData>& skeleton,
                                     std::string& problem) {
    const std::string prefix = kStoryCharaPrefix;
    const std::string name = path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : std::string();
    const Group* group = FindGroup(name);
    if ((!IsCharacter(name) && !group) || !e->resources().Has(path)) {
      problem = "no character template of that name";
      return false;
    }
    skeleton = skeletons->Get(group ? group->lead : name, problem);
    return skeleton != nullptr;
  };
  return catalog;
}

void RegisterTemplates(Engine& engine, const std::shared_ptr<StorySkeletons>& skeletons) {
  for (const Background& bg : kBackgrounds) {
    const std::string image = bg.image;
    const std::string name = bg.name;
    engine.resources().Register(kStoryBackgroundPrefix + name, [image, name](Engine& e, Transform* parent) {
      Image* picture = ui::CreateImage(e.world(), "BG_" + name, parent, RectDef::Stretch(), Color::White(),
                                       Sprite{image});
      picture->raycastTarget = false;
      return &picture->gameObject();
    });
  }
  for (const char* chara : kCharacters) {
    const std::string name = chara;
    engine.resources().Register(kStoryCharaPrefix + name, [name, skeletons](Engine& e, Transform* parent) {
      return &CreateSkeletonCharacter(e, *skeletons, name, parent)->gameObject();
    });
  }
  for (const Group& group : kGroups) {
    engine.resources().Register(kStoryCharaPrefix + std::string(group.name), [&group, skeletons](Engine& e,
                                                                                                 Transform* parent) {
      const float width = kGroupSpacing * (group.members.size() - 1) + 420 * kGroupScale;
      // No height: the members' feet, at its middle, stand on the root's line.
      RectTransform* rt = ui::CreateRect(e.world(), group.name, parent,
                                         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {width, 0}});
      rt->gameObject().AddComponent<CharaGroup>();
      // The lead first in the hierarchy, where the player looks for the skeleton.
      std::vector<size_t> order;
      for (size_t i = 0; i < group.members.size(); ++i) {
        if (std::string(group.members[i]) == group.lead)
          order.insert(order.begin(), i);
        else
          order.push_back(i);
      }
      for (size_t i : order) {
        SkeletonGraphic* member = CreateSkeletonCharacter(e, *skeletons, group.members[i], rt);
        auto* m = member->rectTransform();
        m->SetAnchoredPosition(
            {(static_cast<float>(i) - (group.members.size() - 1) / 2.0f) * kGroupSpacing, kGroupLift});
        m->transform().SetLocalScale({kGroupScale, kGroupScale, 1});
      }
      return &rt->gameObject();
    });
  }
}

Button* WindowButton(World& world, Transform* parent, const std::string& name, const std::string& label,
                     glm::vec2 position) {
  Button* button = ui::CreateButton(world, name, parent, RectDef::At({1, 1}, position, {220, 96}), label, 40);
  style::Dress(*button);
  return button;
}

// The ending sheet's last picture: the warm end card and the way back.
GameObject* BuildEndingCanvas(Engine& engine, mbSceneMover* mover) {
  World& world = engine.world();
  Canvas* canvas = ui::CreateCanvas(world, "Canvas_Ending", 40);
  canvas->gameObject().AddComponent<mbAspectCameraCanvas>();
  Transform* root = &canvas->transform();
  ui::CreateImage(world, "Back", root, RectDef::Stretch(), Color::Hex(0x2A1A10, 0.55f));
  Image* card = ui::CreateImage(world, "Card", root, RectDef::At({0.5f, 0.5f}, {0, 70}, {1200, 600}), Color::White(),
                                Sprite{"art/story/ending_card.svg"});
  card->raycastTarget = false;
  Transform* c = &card->transform();
  ui::CreateText(world, "Title", c, RectDef::At({0.5f, 1}, {0, -140}, {1100, 160}), "おしまい", 120, style::kOrange);
  ui::CreateText(world, "Thanks", c, RectDef::At({0.5f, 0.5f}, {0, -30}, {1040, 220}),
                 "まもり町に、にぎやかな毎日がもどってきた。\nあそんでくれて、ありがとう！", 44, kWindowInk);
  SceneButton(world, root, mbSceneMover::kStageSelectScene, "ステージ選択へ",
              RectDef::At({0.5f, 0.5f}, {0, -340}, {520, 140}), mover, true);
  // Built along with the scene but left inactive; the manager gets the object through
  // m_canvasEnding.
  canvas->gameObject().SetActive(false);
  return &canvas->gameObject();
}

void BuildStory(Engine& engine, const TwoDdemoSheet& sheet, bool withEnding) {
  World& world = engine.world();
  const FramedCanvas screen = MakeFramedCanvas(engine, "Canvas_Story", Color::Black());
  Transform* root = screen.root;

  GameObject* managerObject = world.Create("2dDemoManager");
  auto* pageSE = managerObject->AddComponent<AudioSource>();
  pageSE->clip = engine.Service<AudioSystem>().LoadClip(kPageSound);
  pageSE->volume = 0.8f;
  mbSceneMover* mover = managerObject->AddComponent<mbSceneMover>();

  RectTransform* bgRoot = ui::CreateRect(world, "BGRoot", root, RectDef::Stretch());

  // Everyone stands on one line above the window's top; the inside places
  // in front of the outside ones, the centre in front of all.
  RectTransform* stage = ui::CreateRect(world, "CharaRoots", root, RectDef::Stretch());
  std::array<Ref<GameObject>, kCharaPosCount> roots;
  // The roots stand apart, so that five on stage do not hide each other.
  const struct {
    CharaPos pos;
    float x;
  } places[] = {{CharaPos::Left, -260}, {CharaPos::Right, 260}, {CharaPos::LeftInside, -160},
                {CharaPos::RightInside, 160}, {CharaPos::Center, 0}};
  for (const auto& [pos, x] : places) {
    RectTransform* r = ui::CreateRect(world, "CharaRoot_" + std::string(CharaPosName(pos)), stage,
                                      RectDef::At({0.5f, 0}, {x, 250}, {0, 0}));
    roots[static_cast<size_t>(PlaceOf(pos)->root)] = &r->gameObject();
  }

  Image* tapArea = ui::CreateImage(world, "TapArea", root, RectDef::Stretch(), Color::Clear());
  auto* tap = tapArea->gameObject().AddComponent<Button>();

  Image* window = ui::CreateImage(world, "MessageWindow", root,
                                  {{0, 0}, {1, 0}, {0.5f, 0}, {0, 24}, {-96, 320}}, Color::White(),
                                  Sprite{"art/story/window.svg"});
  window->raycastTarget = false;  // a tap on the window turns the page too
  Transform* w = &window->transform();
  Image* plate = ui::CreateImage(world, "NamePlate", w, {{0, 1}, {0, 1}, {0, 0.5f}, {48, 0}, {380, 84}}, kPlate,
                                 Sprite{"art/story/name_plate.svg"});
  plate->raycastTarget = false;
  Text* speaker = ui::CreateText(world, "TalkChara", &plate->transform(), RectDef::Stretch(8), "", 44,
                                 Color::White());
  speaker->wrap = false;
  Text* message = ui::CreateText(world, "Message", w, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -16}, {-140, -112}}, "",
                                 46, kWindowInk, TextAlign::UpperLeft);
  message->lineSpacing = kMessageLineSpacing;
  auto* reveal = message->gameObject().AddComponent<TextReveal>();
  reveal->charactersPerSecond = kCharactersPerSecond;
  Image* nextTap = ui::CreateImage(world, "NextTap", w, RectDef::At({1, 0}, {-60, 48}, {48, 40}), Color::White(),
                                   Sprite{"art/story/next_tap.svg"});
  nextTap->raycastTarget = false;

  Button* hide = WindowButton(world, root, "HideWindowButton", kHideLabel, {-140, -76});
  Button* skip = WindowButton(world, root, "SkipButton", "スキップ", {-380, -76});

  Canvas* fadeCanvas = ui::CreateCanvas(world, "Canvas_Fade", 50);
  fadeCanvas->gameObject().AddComponent<mbAspectCameraCanvas>();
  Image* cover = ui::CreateImage(world, "FadeInOut", &fadeCanvas->transform(), RectDef::Stretch(), Color::Black());
  cover->raycastTarget = false;  // taps are taken during the opening fade too

  auto* manager = managerObject->AddComponent<mb2dDemoManager>();
  manager->m_sheet = sheet;
  manager->m_talkChara = speaker;
  manager->m_message = message;
  manager->m_FadeInOutImage = cover;
  manager->m_charaRoots = roots;
  manager->m_bgRoot = &bgRoot->gameObject();
  manager->m_messageRoot = &window->gameObject();
  manager->m_msgHideBtn = hide;
  manager->m_skipBtn = skip;
  manager->m_nextTapUI = nextTap;
  if (withEnding) manager->m_canvasEnding = BuildEndingCanvas(engine, mover);

  Ref<mb2dDemoManager> m = manager;
  tap->onClick.AddListener([m] {
    if (m) m->IncrementSheet();
  });
  auto* toggle = hide->gameObject().AddComponent<MsgWindowToggle>();
  toggle->m_player = manager;
  toggle->m_label = hide->gameObject().GetComponentInChildren<Text>();
  toggle->m_hideText = kHideLabel;
  toggle->m_showText = kShowLabel;
  Ref<MsgWindowToggle> t = toggle;
  hide->onClick.AddListener([t] {
    if (t) t->Press();
  });
  skip->onClick.AddListener([m] {
    if (m) m->Skip();
  });
}

}  // namespace

StoryCatalog MakeStoryCatalog(Engine& engine, const fs::path& contentDir) {
  // A store of its own, kept alive by the catalog's character callback. Characters are still
  // accepted only when their templates are registered in this engine.
  return Catalog(engine, std::make_shared<StorySkeletons>(contentDir));
}

void RegisterStoryScenes(Engine& engine, const fs::path& contentDir) {
  RegisterStoryScenes(engine, contentDir, contentDir / kStoryDataFolder);
}

void RegisterStoryScenes(Engine& engine, const fs::path& contentDir, const fs::path& sheetFolder) {
  auto skeletons = std::make_shared<StorySkeletons>(contentDir);
  RegisterTemplates(engine, skeletons);
  for (const std::string& name : StorySceneNames()) {
    const fs::path file = sheetFolder / (name + ".json");
    const bool withEnding = name == kStoryEndingScene;
    engine.scenes().Register(name, [name, file, contentDir, skeletons, withEnding](Engine& e) {
      // Taken whatever happens next: it was meant for this story only.
      const std::string back = StoryProgress::TakeReturnScene();
      TwoDdemoSheet sheet;
      try {
        sheet = LoadTwoDdemoSheet(file, ContentFolder(contentDir), Catalog(e, skeletons));
      } catch (const DataError& error) {
        e.log().Error(error.what());
        BuildContentErrorScreen(e, "Canvas_StoryError", "ストーリーを読み込めませんでした", error.what());
        return;
      }
      if (!back.empty()) sheet.m_nextScene = back;
      StoryProgress::MarkSeen(name);
      BuildStory(e, sheet, withEnding);
    });
  }
}

}  // namespace mamori
