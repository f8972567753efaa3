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

struct Fnv {
  uint64_t h = 0xcbf29ce484222325ull;
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      h ^= bytes[i];
      h *= 0x100000001b3ull;
    }
  }
  void Add(float f) {
    const uint32_t bits = std::bit_cast<uint32_t>(f);
    Add(&bits, sizeof bits);
  }
  std::string hex() const {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
  }
};

struct StageNav {
  int polygons = 0;
  std::string mesh, route;  // hashes of Detour's tile bytes and of every route cell to the goal
};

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
  route->SolveAll();
  Fnv ways;
  const glm::vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
  const float cell = Navigation::kRouteCellSize;
  for (float z = lo.z + cell / 2; z < hi.z; z += cell)
    for (float x = lo.x + cell / 2; x < hi.x; x += cell) {
      const RouteField::Cell& c = route->At({x, z});
      ways.Add(c.waypoint.x);
      ways.Add(c.waypoint.y);
      ways.Add(c.rest);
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
  const std::map<std::string, Pin> pins = {
      {"Stage_01", {16, "b0f15ef80136a5c6", "ad704680b37da563"}},
      {"Stage_02", {23, "8e967ef32646f3a8", "01212a4c45b94acb"}},
      {"Stage_03", {38, "9cdebefcdd5f7bc3", "fe7a7dbd8c3c3594"}},
      {"Stage_04", {10, "a72d51b75a30cbbd", "3334d841a1768694"}},
      {"Stage_05", {12, "96c55be03d43665a", "3353d90ae36cb1f7"}},
      {"Stage_06", {15, "331b30dc34dc5b29", "d3c9476ba8f3db0b"}},
      {"Stage_07", {37, "9b356eda8c971b32", "d76652901b8f515d"}},
      {"Stage_08", {11, "220bd395dbf4e641", "3c966cda0b130ab4"}},
      {"Stage_09", {9, "413490ee60b2fd66", "6b8065bcce259ece"}},
      {"Stage_10", {14, "9a32cdb20cde8c57", "c49e2438f66761a4"}},
      {"Stage_11", {15, "9e1c45a3796635fa", "e00a589746ccbb60"}},
      {"Stage_12", {13, "ccc15eb7b114f996", "92111d3abba26a01"}},
      {"Stage_13", {14, "fd1f414cf9d459ad", "4a0b54ffc4f12ad0"}},
      {"Stage_14", {45, "c530aceaa06fba7a", "45f2795fc3ffea5b"}},
      {"Stage_15", {12, "1538b618fac94457", "68c72e85d046b75f"}},
      {"Stage_16", {16, "e6dd20e4b8af740e", "14be8de02737b83e"}},
      {"Stage_17", {17, "5fc16416ef0cbef9", "b60e601c37232db2"}},
      {"Stage_18", {18, "e618f47810c4cd85", "15a59563e1344488"}},
      {"Stage_19", {29, "3fb26d2b0c861f94", "c66f40d1f0e4f99d"}},
      {"Stage_20", {23, "1c2d54952315aa98", "5bd5786022c7a4bc"}},
      {"Stage_21", {10, "a41a4daaed193766", "fea7a691ec68578b"}},
      {"Stage_22", {16, "368ccbda45173316", "60240d7c75f80c97"}},
      {"Stage_23", {57, "bdf8091d3019465e", "6622ccff66b64fb0"}},
      {"Stage_24", {24, "0f7a6c0756790b18", "bb202b61e2a1c440"}},
      {"Stage_25", {10, "864e34833800a64b", "410528507fe1ae40"}},
      {"Stage_26", {16, "6e21be8a9b70e2d0", "13a267ac926814b9"}},
      {"Stage_27", {21, "17dff613fc50db5a", "e71bc9c5a212ea34"}},
      {"Stage_28", {12, "301c6ba2b96263b9", "661d4254e8ff0a37"}},
      {"Stage_29", {27, "1c0369de74fad372", "48430890ea867b67"}},
      {"Stage_30", {18, "1fe12c6b4ce125d1", "e79a8d211a80add0"}},
      {"Stage_EX1", {10, "15794c8bf5a968f9", "1161b88decfe9d0a"}},
      {"Stage_EX2", {16, "cfe58e542f8e05f1", "7a47058d4a434fa9"}},
      {"Stage_EX3", {9, "57b6b75bce9d6bc9", "ea8e77526ab20165"}},
  };
  std::vector<std::string> stages;
  for (const auto& entry : std::filesystem::directory_iterator(kContent + "/stages"))
    if (entry.path().extension() == ".json") stages.push_back(entry.path().stem().string());
  std::sort(stages.begin(), stages.end());
  ASSERT_FALSE(stages.empty());
  for (const std::string& stage : stages) {
    SCOPED_TRACE(stage);
    const StageNav nav = NavOf(stage);
    auto pin = pins.find(stage);
    if (pin == pins.end()) {
      ADD_FAILURE() << "a stage with no pinned mesh: pin it";
      continue;
    }
    EXPECT_EQ(nav.polygons, pin->second.polygons);
    EXPECT_EQ(nav.mesh, pin->second.mesh);
    EXPECT_EQ(nav.route, pin->second.route);
  }
  EXPECT_EQ(stages.size(), pins.size()) << "every pinned stage is shipped";
}

}  // namespace
}  // namespace mamori
