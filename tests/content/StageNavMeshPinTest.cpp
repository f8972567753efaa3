// The navigation meshes of the shipped stages and the routes on them, pinned
// byte for byte: Recast and Detour built by another compiler (the browser's)
// must give the same meshes and the same ways, or battles walk differently.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/Navigation.h"
#include "platform/nav/RouteField.h"

namespace mamori {
namespace {

const std::string kContent = std::string(MAMORI_SOURCE_DIR) + "/content";

// A running 64-bit FNV-1a hash: each byte is XORed in first and the result then multiplied.
// Swapping the two steps, or adding the same data in another order, gives other values and makes
// every pinned hash below useless.
struct Fnv {
  uint64_t h = 0xcbf29ce484222325ull;
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      h ^= bytes[i];
      h *= 0x100000001b3ull;
    }
  }
  // Hashes the exact bits, not the value: a difference in the last bit shows, and so does 0
  // against -0. The bytes go in as they lie in memory, so the pins hold for machines of the same
  // byte order.
  void Add(float f) {
    const uint32_t bits = std::bit_cast<uint32_t>(f);
    Add(&bits, sizeof bits);
  }
  std::string hex() const {
    // Sixteen digits and the terminating zero. The padding keeps leading zeros, as in Stage_02's
    // route hash "01212a4c45b94acb", so the text has a fixed length and can be compared directly.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
  }
};

// The defaults are what a failed load leaves: no polygons and empty hashes, which match none of
// the pins.
struct StageNav {
  int polygons = 0;
  std::string mesh, route;  // hashes of Detour's tile bytes and of every route cell to the goal
};

// Builds an engine of its own for each stage, so nothing carries over from the one before. Since
// it returns a value, it cannot use the ASSERT macros, which need a void function; it records a
// failure and returns early instead.
StageNav NavOf(const std::string& stage) {
  AudioSystem::SilentScope silent;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  RegisterContent(engine, kContent);
  StageNav out;
  EXPECT_TRUE(engine.scenes().LoadNow(stage));
  const auto* surface = engine.world().FindObjectOfType<NavMeshSurface>();
  const GameObject* goal = engine.world().Find("GoalPoint");
  if (!surface || !surface->mesh() || !goal) {
    ADD_FAILURE() << "no mesh or goal";
    return out;
  }
  const NavMesh& mesh = *surface->mesh();
  out.polygons = mesh.polygonCount();
  // One tile, its data zeroed where nothing is written, links included.
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh.detourMesh())->getTile(0);
  Fnv bytes;
  bytes.Add(tile->data, static_cast<size_t>(tile->dataSize));
  out.mesh = bytes.hex();
  // The way from every cell of the field, as the walkers read it.
  std::shared_ptr<RouteField> route = engine.Service<Navigation>().Route(goal->transform().position());
  if (!route) {
    ADD_FAILURE() << "no route to the goal";
    return out;
  }
  // Solved as a whole before any cell is read, so the values do not hang on which cells are asked
  // for first.
  route->SolveAll();
  Fnv ways;
  const glm::vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
  const float cell = Navigation::kRouteCellSize;
  // Samples the middle of each cell, row by row. With bounds from 0 to 2 and a cell of 0.5 it
  // would read 0.25, 0.75, 1.25 and 1.75. The cell size and the order of the two loops are part of
  // the hash.
  for (float z = lo.z + cell / 2; z < hi.z; z += cell)
    for (float x = lo.x + cell / 2; x < hi.x; x += cell) {
      const RouteField::Cell& c = route->At({x, z});
      // The fields go in one at a time, not the struct as a block, because padding bytes between
      // them could differ from one compiler to another.
      ways.Add(c.waypoint.x);
      ways.Add(c.waypoint.y);
      ways.Add(c.rest);
      // Narrowed to one byte so that the size the enum is stored in does not change the hash.
      const auto state = static_cast<uint8_t>(c.state);
      ways.Add(&state, 1);
    }
  out.route = ways.hex();
  engine.world().DestroyAll();
  return out;
}

TEST(StageNavMeshPinTest, EveryStagesMeshAndRoutesAreTheSameByteForByte) {
  struct Pin {
    int polygons;
    const char* mesh;
    const char* route;
  };
  // Polygon count, mesh hash, route hash. Which of them differs tells where to look: a changed
  // mesh hash with the same count is the same number of polygons with other data, while a changed
  // route hash alone means the mesh held and the way over it did not.
  const std::map<std::string, Pin> pins = {
      {"Stage_01", {16, "d4cd591eebf90828", "ad704680b37da563"}},
      {"Stage_02", {23, "f9c0dabd808f9def", "01212a4c45b94acb"}},
      {"Stage_03", {38, "0bd4201403a3c0c2", "fe7a7dbd8c3c3594"}},
      {"Stage_04", {10, "6d0123e7959ef9ac", "3334d841a1768694"}},
      {"Stage_05", {12, "ca1d93d0fa574f20", "3353d90ae36cb1f7"}},
      {"Stage_06", {15, "93b4810801bcb525", "d3c9476ba8f3db0b"}},
      {"Stage_07", {37, "50868305fc4f16ef", "d76652901b8f515d"}},
      {"Stage_08", {11, "6790153adad791ac", "f52284880c1e2c23"}},
      {"Stage_09", {9, "43023059d0cad03f", "6b8065bcce259ece"}},
      {"Stage_10", {14, "97f0ca1508caf38f", "c49e2438f66761a4"}},
      {"Stage_11", {15, "1f734fa70595634f", "fcf3f9d3902fc247"}},
      {"Stage_12", {13, "fabae32f29f91c42", "92111d3abba26a01"}},
      {"Stage_13", {14, "d81736937c12c47e", "372800434b72d842"}},
      {"Stage_14", {45, "73210c7a695f9051", "45f2795fc3ffea5b"}},
      {"Stage_15", {12, "b945035a7dc8c659", "12087ba587038c80"}},
      {"Stage_16", {16, "c5d98ce6057e81f3", "14be8de02737b83e"}},
      {"Stage_17", {17, "d14dd83795062ac0", "b60e601c37232db2"}},
      {"Stage_18", {18, "31d77cc0ea3e03f1", "15a59563e1344488"}},
      {"Stage_19", {29, "62eea6ed5b017235", "c66f40d1f0e4f99d"}},
      {"Stage_20", {23, "1e4cb59767ccaee4", "5bd5786022c7a4bc"}},
      {"Stage_21", {10, "fe304fa52df5af44", "fea7a691ec68578b"}},
      {"Stage_22", {16, "cfe97e3c5bc960fd", "60240d7c75f80c97"}},
      {"Stage_23", {57, "25df9aec8b47a1f7", "6622ccff66b64fb0"}},
      {"Stage_24", {24, "4ab501a7f5c5e96d", "bb202b61e2a1c440"}},
      {"Stage_25", {10, "55a15bdc49de4753", "410528507fe1ae40"}},
      {"Stage_26", {16, "6f3c6450fd8a10b0", "13a267ac926814b9"}},
      {"Stage_27", {21, "c4ad1d6a4868e556", "e71bc9c5a212ea34"}},
      {"Stage_28", {12, "3a362fac9cb4e991", "661d4254e8ff0a37"}},
      {"Stage_29", {27, "ca511d7371cf8e76", "48430890ea867b67"}},
      {"Stage_30", {18, "25bfc3baafe6c8bb", "5ec20b77220a3648"}},
      {"Stage_EX1", {10, "a8547205c3c4c480", "1161b88decfe9d0a"}},
      {"Stage_EX2", {16, "9b3795a57cdb667b", "7a47058d4a434fa9"}},
      {"Stage_EX3", {9, "da12dddd9d05d0e8", "ea8e77526ab20165"}},
  };
  std::vector<std::string> stages;
  for (const auto& entry : std::filesystem::directory_iterator(kContent + "/stages"))
    if (entry.path().extension() == ".json") stages.push_back(entry.path().stem().string());
  // A directory is listed in no fixed order; sorting makes failures come in the same order on
  // every run.
  std::sort(stages.begin(), stages.end());
  ASSERT_FALSE(stages.empty());
  for (const std::string& stage : stages) {
    SCOPED_TRACE(stage);
    const StageNav nav = NavOf(stage);
    auto pin = pins.find(stage);
    // An unpinned stage counts as a failure, but the loop goes on so that the remaining stages are
    // still compared.
    if (pin == pins.end()) {
      ADD_FAILURE() << "a stage with no pinned mesh: pin it";
      continue;
    }
    EXPECT_EQ(nav.polygons, pin->second.polygons);
    EXPECT_EQ(nav.mesh, pin->second.mesh);
    EXPECT_EQ(nav.route, pin->second.route);
  }
  // The loop has already failed any stage without a pin, so equal counts mean that the two sets of
  // names are the same. A pin whose stage file is gone shows up here only.
  EXPECT_EQ(stages.size(), pins.size()) << "every pinned stage is shipped";
}

}  // namespace
}  // namespace mamori
