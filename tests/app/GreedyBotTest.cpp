#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutoplayCommand.h"

namespace mamori {
namespace {

nlohmann::json Line(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  EXPECT_EQ(RunAutoplayCommand(args, out, err), 0) << err.str();
  return nlohmann::json::parse(out.str(), nullptr, false);
}

// The stages need friends, and friends placed through the screen are enough.
// Two seeds here: each case is a whole battle, slow under the sanitizers.
TEST(GreedyBotTest, ClearsEveryStageThatIsLostWithoutFriends) {
  struct Case {
    const char* stage;
    const char* seed;
    const char* rank;
  };
  const Case cases[] = {
      {"Stage_01", "1", "S"}, {"Stage_01", "5", "S"}, {"Stage_02", "1", "A"},
      {"Stage_02", "5", "A"}, {"Stage_03", "1", "A"}, {"Stage_03", "5", "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stage) + " seed " + c.seed);
    const nlohmann::json greedy = Line({"--stage", c.stage, "--seed", c.seed, "--bot", "greedy"});
    ASSERT_TRUE(greedy.is_object());
    EXPECT_EQ(greedy["result"], "clear");
    EXPECT_EQ(greedy["rank"], c.rank);
    const nlohmann::json none = Line({"--stage", c.stage, "--seed", c.seed, "--bot", "none"});
    ASSERT_TRUE(none.is_object());
    EXPECT_EQ(none["result"], "gameover");
  }
}

TEST(GreedyBotTest, PlaysTheSameBattleForASeed) {
  const nlohmann::json a = Line({"--stage", "Stage_02", "--seed", "3", "--bot", "greedy"});
  const nlohmann::json b = Line({"--stage", "Stage_02", "--seed", "3", "--bot", "greedy"});
  EXPECT_EQ(a, b);
  EXPECT_NE(a["hash"], Line({"--stage", "Stage_02", "--seed", "3", "--bot", "none"})["hash"]);
}

}  // namespace
}  // namespace mamori
