// Drawing a busy 1920x1080 frame: a few hundred quads, lines and Japanese text,
// in the headless software surface and, where there is a display, in the window;
// and the text surface a reveal needs for each new character.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <SDL.h>

#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/WindowBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace mamori {
namespace {

std::filesystem::path DataDir() { return std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/data"; }

AssetDef Assets() { return AssetDef{.contentDir = DataDir()}; }

enum Part { kSprites = 1, kPanels = 2, kLines = 4, kTexts = 8, kAll = 15 };

// `frame` moves things and changes the counters, as a battle does.
void BuildBusyList(DrawList& list, int frame, bool changingText, int parts = kAll) {
  list.Clear();
  list.width = 1920;
  list.height = 1080;
  list.Add(DrawKind::Fill).color = Color::Hex(0x3A6B35);
  // 300 sprites: characters and their shadows, some turned.
  for (int i = 0; i < 300 && (parts & kSprites); ++i) {
    DrawCommand& q = list.Add(DrawKind::Quad);
    const float size = 64.0f + (i % 5) * 24.0f;
    const float cx = 60.0f + (i * 97 + frame * 3) % 1800, cy = 60.0f + (i * 53) % 960;
    const float angle = (i % 7 == 0) ? 0.3f * std::sin(frame * 0.05f + i) : 0.0f;
    const float c = std::cos(angle) * size * 0.5f, s = std::sin(angle) * size * 0.5f;
    q.corners = {glm::vec2{cx - c + s, cy - s - c}, {cx + c + s, cy + s - c}, {cx + c - s, cy + s + c},
                 {cx - c - s, cy - s + c}};
    q.image = i % 3 == 0 ? "backend/halves.svg" : "backend/friend.svg";
    q.color = i % 4 == 0 ? Color{1, 0.8f, 0.8f, 0.9f} : Color::White();
  }
  // UI: 60 panels and gauges, the gauges filled part-way, some clipped by a scroll view.
  for (int i = 0; i < 60 && (parts & kPanels); ++i) {
    DrawCommand& q = list.Add(DrawKind::Quad);
    const float x = 20.0f + (i % 10) * 190.0f, y = 860.0f + (i / 10) * 34.0f;
    q.corners = {glm::vec2{x, y}, {x + 180, y}, {x + 180, y + 28}, {x, y + 28}};
    q.color = Color{0.1f, 0.1f, 0.2f, 0.7f};
    q.fill = (i % 2) ? 1.0f : 0.3f + 0.7f * ((frame + i) % 60) / 60.0f;
    if (i >= 40) {
      q.clipped = true;
      q.clip = {0, 900, 1920, 120};
    }
  }
  // 20 lines: shot trails and a path.
  for (int i = 0; i < 20 && (parts & kLines); ++i) {
    DrawCommand& l = list.Add(DrawKind::Line);
    const float x = 100.0f + i * 85.0f;
    l.points = {{x, 100}, {x + 40, 300}, {x - 20, 500}, {x + 30, 700}};
    l.width = 3 + i % 4;
    l.color = Color{1, 1, 0.3f, 0.8f};
  }
  // 40 text runs: labels and counters.
  static const char* const kLabels[] = {"人脈",   "ライフ",       "ウェーブ", "強化",
                                        "必殺技", "まもりのもり", "一時停止", "倍速"};
  for (int i = 0; i < 40 && (parts & kTexts); ++i) {
    DrawCommand& t = list.Add(DrawKind::Text);
    const float x = 20.0f + (i % 8) * 235.0f, y = 20.0f + (i / 8) * 60.0f;
    t.corners[0] = {x, y};
    t.size = {220, 50};
    t.fontSize = 24 + (i % 3) * 6;
    t.align = static_cast<TextAlign>(i % 9);
    t.color = Color::White();
    t.text = kLabels[i % 8];
    if (i % 4 == 0) t.text += " " + std::to_string(changingText ? frame * 7 + i : 100 + i);
  }
}

void DrawFrames(benchmark::State& state, Backend& backend, bool changingText, int parts = kAll) {
  DrawList list;
  int frame = 0;
  BuildBusyList(list, frame, changingText, parts);
  backend.Present(list);  // first loads of images and glyphs
  for (auto _ : state) {
    BuildBusyList(list, ++frame, changingText, parts);
    backend.Present(list);
  }
  state.counters["commands"] = static_cast<double>(list.size());
  state.SetItemsProcessed(state.iterations());
}

void BM_HeadlessFrame(benchmark::State& state) {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  HeadlessBackend backend(engine, HeadlessDef{.width = 1920, .height = 1080, .assets = Assets()});
  if (!backend.error().empty()) return state.SkipWithError(backend.error().c_str());
  DrawFrames(state, backend, state.range(0) != 0);
}
BENCHMARK(BM_HeadlessFrame)->ArgName("changingText")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One part of the frame at a time (with the background fill), to see where the time goes.
void BM_HeadlessPart(benchmark::State& state) {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  HeadlessBackend backend(engine, HeadlessDef{.width = 1920, .height = 1080, .assets = Assets()});
  if (!backend.error().empty()) return state.SkipWithError(backend.error().c_str());
  const int part = static_cast<int>(state.range(0));
  state.SetLabel(part == kSprites ? "300 sprites" : part == kPanels ? "60 panels" : part == kLines ? "20 lines"
                 : part == kTexts ? "40 texts" : "fill only");
  DrawFrames(state, backend, false, part);
}
BENCHMARK(BM_HeadlessPart)->ArgName("part")->Arg(0)->Arg(kSprites)->Arg(kPanels)->Arg(kLines)->Arg(kTexts)
    ->Unit(benchmark::kMillisecond);

// What a reveal costs when its next character is due: the text surface of a
// three-line message at 48 px, drawn whole by SDL_ttf (0) or as its first
// half laid out as the whole (1). Each new count is one such surface.
void BM_RevealedTextSurface(benchmark::State& state) {
  Log log;
  log.SetEcho(false);
  FontCache fonts(log);
  if (!fonts.Available()) return state.SkipWithError("no Japanese font");
  const std::string message =
      "ここをタップすると、なかまを配置できます。「人脈」がたりないときは、てきをたおしてふやしましょう。";
  const int visible = state.range(0) ? 24 : -1;
  for (auto _ : state) {
    SDL_Surface* surface = fonts.Render(message, 48, 1140, TextHAlign::Center, visible);
    benchmark::DoNotOptimize(surface);
    SDL_FreeSurface(surface);
  }
}
BENCHMARK(BM_RevealedTextSurface)->ArgName("revealed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_HeadlessSavePng(benchmark::State& state) {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  HeadlessBackend backend(engine, HeadlessDef{.width = 1920, .height = 1080, .assets = Assets()});
  if (!backend.error().empty()) return state.SkipWithError(backend.error().c_str());
  DrawList list;
  BuildBusyList(list, 0, false);
  backend.Present(list);
  const std::string path = (std::filesystem::temp_directory_path() / "bench_backend_frame.png").string();
  for (auto _ : state) {
    if (Status saved = backend.SavePng(path); !saved.ok()) return state.SkipWithError(saved.error().c_str());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_HeadlessSavePng)->Unit(benchmark::kMillisecond);

void BM_WindowFrame(benchmark::State& state) {
  if (!WindowBackend::DisplayPresent()) return state.SkipWithError("no display (run under xvfb-run -a)");
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  WindowBackend window(engine, WindowDef{.width = 1920, .height = 1080, .vsync = false, .assets = Assets()});
  if (!window.error().empty()) return state.SkipWithError(window.error().c_str());
  state.SetLabel(window.rendererName());
  DrawFrames(state, window, state.range(0) != 0);
}
// The GPU (or llvmpipe's threads) works beside this thread: count wall time.
BENCHMARK(BM_WindowFrame)->ArgName("changingText")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mamori
