// A story page: five skeletal characters of 30 bones and 30 slots each on a
// canvas, every bone turning, some moving, slots fading and blinking. One
// frame is posing all five and building the draw list; the budget is 0.3 ms.
// Also counts heap allocations per frame: a steady page should make none.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/CountingAllocator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkeletonData.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"

namespace {

using namespace mamori;

constexpr int kCharacters = 5;
constexpr int kBones = 30;

SkeletonKey Key(float time, float v0, float v1 = 0, float v2 = 0, float v3 = 0,
                SkeletonCurve curve = SkeletonCurve::Linear) {
  return {time, {v0, v1, v2, v3}, curve};
}

// A chain-and-branch body: each bone hangs from the one two before it, so
// the tree is as deep as a real character's limbs.
std::shared_ptr<const SkeletonData> Character() {
  auto d = std::make_shared<SkeletonData>();
  d->skins.push_back({"default", {}});
  d->skins.push_back({"happy", {}});
  for (int i = 0; i < kBones; ++i) {
    SkeletonBone b;
    b.name = "bone" + std::to_string(i);
    b.parent = i == 0 ? -1 : std::max(0, i - 2);
    b.x = i == 0 ? 0 : 12;
    b.rotation = static_cast<float>(i % 7) * 10;
    d->bones.push_back(b);

    SkeletonSlot s;
    s.name = "slot" + std::to_string(i);
    s.bone = i;
    s.attachmentNames = {"main", "alt"};
    s.attachment = 0;
    s.firstKey = d->keyCount;
    d->keyCount += 2;
    d->slots.push_back(s);
    for (int k = 0; k < 2; ++k) {
      SkeletonAttachment a;
      a.image = "art/skeletons/part" + std::to_string(i % 8) + (k ? "_alt" : "") + ".svg";
      a.size = {30, 20};
      a.corners = {glm::vec2{-15, 10}, {15, 10}, {15, -10}, {-15, -10}};
      d->attachments.push_back(a);
    }
  }
  for (SkeletonSkin& skin : d->skins) skin.attachments.assign(d->keyCount, -1);
  for (int i = 0; i < kBones; ++i) {
    d->skins[0].attachments[d->slots[i].firstKey] = 2 * i;
    d->skins[0].attachments[d->slots[i].firstKey + 1] = 2 * i + 1;
  }

  SkeletonAnimation idle;
  idle.name = "idle";
  idle.duration = 2;
  for (int i = 0; i < kBones; ++i) {
    idle.timelines.push_back({SkeletonTimelineKind::Rotate, i, {Key(0, 0), Key(0.5f, 8), Key(1.5f, -8), Key(2, 0)}});
    if (i % 3 == 0)
      idle.timelines.push_back({SkeletonTimelineKind::Translate, i, {Key(0, 0, 0), Key(1, 2, 3), Key(2, 0, 0)}});
    if (i % 5 == 0)
      idle.timelines.push_back({SkeletonTimelineKind::Scale, i, {Key(0, 1, 1), Key(1, 1.1f, 0.9f), Key(2, 1, 1)}});
    if (i % 6 == 0)
      idle.timelines.push_back({SkeletonTimelineKind::Color, i, {Key(0, 1, 1, 1, 1), Key(2, 1, 0.8f, 0.8f, 0.9f)}});
  }
  idle.timelines.push_back({SkeletonTimelineKind::Attachment, 3,
                            {Key(0, 0, 0, 0, 0, SkeletonCurve::Stepped), Key(1.8f, 1, 0, 0, 0, SkeletonCurve::Stepped)}});
  d->animations.push_back(std::move(idle));
  return d;
}

struct StoryPage {
  Engine engine{EngineConfig{.seed = 3, .logEcho = false}};
  RenderSystem& rs = engine.Service<RenderSystem>();
  std::vector<SkeletonGraphic*> characters;

  StoryPage() {
    GameObject* root = engine.world().Create<RectTransform>("Canvas");
    root->AddComponent<Canvas>();
    const auto data = Character();
    for (int i = 0; i < kCharacters; ++i) {
      GameObject* go = engine.world().Create<RectTransform>("chara", &root->transform());
      auto* rt = static_cast<RectTransform*>(&go->transform());
      rt->SetAnchoredPosition({static_cast<float>(i - 2) * 350, -200});
      auto* g = go->AddComponent<SkeletonGraphic>();
      g->startingAnimation = "idle";
      g->flipX = i % 2 == 1;
      g->SetData(data);
      g->state()->Advance(0.37f * static_cast<float>(i));  // out of step, as on a real page
      characters.push_back(g);
    }
    Frame();
    Frame();  // both of the list's buffers warmed
  }

  size_t Frame() {
    for (SkeletonGraphic* g : characters) g->state()->Advance(1.0f / 60);
    return rs.Build().size();
  }
};

void BM_StoryPage_FiveSkeletons_PoseAndDrawList(benchmark::State& state) {
  StoryPage page;
  long before = bench::g_allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(page.Frame());
  state.counters["commands"] = static_cast<double>(page.rs.drawList().size());
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::g_allocations.load() - before) /
                                                      static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StoryPage_FiveSkeletons_PoseAndDrawList)->Unit(benchmark::kMicrosecond);

// The whole frame as the game runs it: the engine's tick, in which the
// characters advance themselves, then the draw list.
void BM_StoryPage_FiveSkeletons_TickAndDrawList(benchmark::State& state) {
  StoryPage page;
  for (auto _ : state) {
    page.engine.Tick(1.0 / 60);
    benchmark::DoNotOptimize(page.rs.drawList().size());
  }
  state.counters["commands"] = static_cast<double>(page.rs.drawList().size());
}
BENCHMARK(BM_StoryPage_FiveSkeletons_TickAndDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
