// Story scenes. A page with five skeletal characters of 30 bones each, all
// animating: one frame (the player and the skeletons updated, posed, and the
// draw list built) against a budget of 0.3 ms. And a shipped story scene
// loaded to its first drawn frame, against 100 ms: once with the content
// already read and the pictures rasterised, once from a new engine.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/Content.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/ContentDir.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/DataReader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkeletonLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextReveal.h"
#include "platform/ui/UIFactory.h"
#include "story/mb2dDemoManager.h"

namespace {
namespace fs = std::filesystem;
using namespace mamori;

const fs::path kContent = FindContentDir();
constexpr int kBones = 30;

// A body of 30 bones, each hanging from the one two before it, one picture
// per bone; "idle" turns every bone and moves a few.
std::shared_ptr<const SkeletonData> Character() {
  const char* parts[] = {"body", "head", "ear_l", "ear_r", "arm_l", "arm_r", "tail", "eyes"};
  nlohmann::json bones = nlohmann::json::array(), slots = nlohmann::json::array();
  nlohmann::json skin = nlohmann::json::object(), happy = nlohmann::json::object();
  nlohmann::json animated = nlohmann::json::object();
  for (int i = 0; i < kBones; ++i) {
    const std::string name = "bone" + std::to_string(i);
    nlohmann::json bone = {{"name", name}, {"rotation", (i % 7) * 10}};
    if (i > 0) {
      bone["parent"] = "bone" + std::to_string(std::max(0, i - 2));
      bone["x"] = 12;
    }
    bones.push_back(bone);
    const std::string image = std::string("art/skeletons/neko/") + parts[i % 8] + ".svg";
    slots.push_back({{"name", name}, {"bone", name}, {"attachment", "main"}});
    skin[name] = {{"main", {{"image", image}, {"width", 30}, {"height", 20}}}};
    happy[name] = {{"main", {{"image", image}, {"width", 32}, {"height", 22}}}};
    nlohmann::json timelines = {{"rotate", {{{"time", 0}, {"angle", 0}}, {{"time", 1}, {"angle", 8 + i % 5}},
                                            {{"time", 2}, {"angle", 0}}}}};
    if (i % 4 == 0)
      timelines["translate"] = {{{"time", 0}, {"x", 0}, {"y", 0}}, {{"time", 1}, {"x", 2}, {"y", 3}},
                                {{"time", 2}, {"x", 0}, {"y", 0}}};
    animated[name] = timelines;
  }
  const nlohmann::json doc = {
      {"bones", bones},
      {"slots", slots},
      {"skins", {{"default", skin}, {"happy", happy}}},
      {"animations", {{"idle", {{"bones", animated}}}, {"talk", {{"duration", 2}, {"bones", animated}}}}}};
  return std::make_shared<const SkeletonData>(ReadSkeletonData(DataReader("bench", doc), ContentFolder(kContent)));
}

void BM_StoryPageFiveSkeletons(benchmark::State& state) {
  AudioSystem::SilentScope silent;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  auto data = Character();
  engine.resources().Register("Chara/Big", [data](Engine& e, Transform* parent) {
    RectTransform* rt = ui::CreateRect(e.world(), "Big", parent, RectDef::At({0.5f, 0.5f}, {0, 0}, {300, 400}));
    rt->gameObject().AddComponent<SkeletonGraphic>()->SetData(data);
    return &rt->gameObject();
  });
  engine.scenes().Register("Page", [](Engine& e) {
    World& world = e.world();
    Canvas* canvas = ui::CreateCanvas(world, "Canvas");
    Transform* root = &canvas->transform();
    GameObject* go = world.Create("2dDemoManager");
    auto* m = go->AddComponent<mb2dDemoManager>();
    Section page;
    page.m_message = "みんなで、まもり町をまもろう！";
    const CharaPos places[] = {CharaPos::Left, CharaPos::LeftInside, CharaPos::Center, CharaPos::RightInside,
                               CharaPos::Right};
    for (int i = 0; i < 5; ++i) {
      ShowChara c;
      c.m_chara = "Chara/Big";
      c.m_pos = places[i];
      c.m_spineAnim = i % 2 ? "talk" : "idle";
      c.m_spineSkin = i % 2 ? "happy" : "";
      page.m_showChara.push_back(c);
    }
    m->m_sheet.m_nextScene = "Page";
    m->m_sheet.m_sections = {page};
    for (int i = 0; i < kCharaPosCount; ++i)
      m->m_charaRoots[static_cast<size_t>(i)] =
          &ui::CreateRect(world, "Root", root, RectDef::At({0.5f, 0}, {0, 250}, {0, 0}))->gameObject();
    Text* message = ui::CreateText(world, "Message", root, RectDef::At({0.5f, 0}, {0, 150}, {1600, 240}), "", 46);
    message->gameObject().AddComponent<TextReveal>();
    m->m_message = message;
    m->m_FadeInOutImage = ui::CreateImage(world, "Fade", root, RectDef::Stretch(), Color::Black());
  });
  engine.scenes().LoadNow("Page");
  for (int i = 0; i < 120; ++i) engine.Tick(1.0 / 60);  // past the fade and the reveal
  for (auto _ : state) {
    engine.Tick(1.0 / 60);
    benchmark::DoNotOptimize(engine.Service<RenderSystem>().drawList());
  }
  state.counters["quads"] = static_cast<double>(engine.Service<RenderSystem>().drawList().size());
  engine.world().DestroyAll();
}
BENCHMARK(BM_StoryPageFiveSkeletons)->Unit(benchmark::kMicrosecond);

// Load, one frame, the frame drawn: what a player waits for after the tap.
void LoadAndDraw(Engine& engine, HeadlessBackend& backend, const char* scene) {
  engine.scenes().LoadNow(scene);
  backend.BeginFrame();
  engine.Tick(1.0 / 60);
  backend.Present(engine.Service<RenderSystem>().drawList());
}

void BM_StorySceneToFirstFrameWarm(benchmark::State& state) {
  AudioSystem::SilentScope silent;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  HeadlessBackend backend{engine, HeadlessDef{.width = 1280, .height = 720, .assets = {.contentDir = kContent}}};
  RegisterContent(engine, kContent);
  LoadAndDraw(engine, backend, "Story_Opening");
  for (auto _ : state) LoadAndDraw(engine, backend, "Story_Opening");
  engine.world().DestroyAll();
}
BENCHMARK(BM_StorySceneToFirstFrameWarm)->Unit(benchmark::kMillisecond);

// The first visit in a running game: the engine, its window and the content
// registered beforehand (not timed); the sheet, its skeletons and every
// picture of the first page read and rasterised for the first time.
void BM_StorySceneToFirstFrameFirstVisit(benchmark::State& state) {
  AudioSystem::SilentScope silent;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>(EngineConfig{.seed = 1, .logEcho = false});
    auto backend = std::make_unique<HeadlessBackend>(
        *engine, HeadlessDef{.width = 1280, .height = 720, .assets = {.contentDir = kContent}});
    RegisterContent(*engine, kContent);
    state.ResumeTiming();
    LoadAndDraw(*engine, *backend, "Story_Opening");
    state.PauseTiming();
    engine->world().DestroyAll();
    backend.reset();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StorySceneToFirstFrameFirstVisit)->Unit(benchmark::kMillisecond);

// From nothing: the engine made, the content registered, the sheet and its
// skeletons read, every picture of the first page rasterised.
void BM_StorySceneToFirstFrameCold(benchmark::State& state) {
  AudioSystem::SilentScope silent;
  for (auto _ : state) {
    Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
    HeadlessBackend backend{engine, HeadlessDef{.width = 1280, .height = 720, .assets = {.contentDir = kContent}}};
    RegisterContent(engine, kContent);
    LoadAndDraw(engine, backend, "Story_Opening");
    engine.world().DestroyAll();
  }
}
BENCHMARK(BM_StorySceneToFirstFrameCold)->Unit(benchmark::kMillisecond);

}  // namespace
