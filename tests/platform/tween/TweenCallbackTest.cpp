#include <string>
#include <vector>

#include "tests/platform/tween/TweenFixture.h"

namespace mamori {
namespace {

using tween::EaseType;

struct TweenCallbackTest : TweenFixture {};

// Whether the victim was made before or after the killer decides whether it
// has already stepped in the frame of the kill; both orders must hold.
TEST_F(TweenCallbackTest, AKillFromACallbackStopsTheVictimAtOnce) {
  enum class From { OnComplete, OnUpdate };
  struct Case {
    const char* name;
    From from;
    bool victimFirst;
    bool stopObject;  // tween::Stop on the victim's object instead of a handle kill
  };
  const Case cases[] = {
      {"OnComplete, victim made later", From::OnComplete, false, false},
      {"OnComplete, victim made earlier", From::OnComplete, true, false},
      {"onUpdate, victim made later", From::OnUpdate, false, false},
      {"onUpdate, victim made earlier", From::OnUpdate, true, false},
      {"OnComplete stops the victim's object", From::OnComplete, false, true},
      {"onUpdate stops the victim's object", From::OnUpdate, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* killerObject = Make("killer");
    GameObject* victimObject = Make("victim");
    int victimDone = 0, killerDone = 0;
    TweenHandle victim;
    auto makeVictim = [&] {
      victim = tween::MoveLocal(victimObject->transform(), {9, 0, 0}, 1).OnComplete([&] { ++victimDone; });
    };
    auto kill = [&] {
      if (c.stopObject)
        tween::Stop(*victimObject);
      else
        victim.Kill();
    };
    if (c.victimFirst) makeVictim();
    bool killed = false;
    if (c.from == From::OnComplete) {
      tween::Value(*killerObject, 0, 1, 0.25f, nullptr).OnComplete([&] {
        ++killerDone;
        kill();
      });
    } else {
      tween::Value(*killerObject, 0, 1, 0.5f, [&](float v) {
        if (v > 0.5f && !killed) {
          killed = true;
          kill();
        }
      }).OnComplete([&] { ++killerDone; });
    }
    if (!c.victimFirst) makeVictim();
    glm::vec3 stoppedAt{-1};
    for (int f = 0; f < 90; ++f) {
      Frames(1);
      if (!victim.IsActive() && stoppedAt.x < 0) stoppedAt = victimObject->transform().localPosition();
    }
    EXPECT_EQ(killerDone, 1);
    EXPECT_EQ(victimDone, 0);
    EXPECT_GT(stoppedAt.x, 0.0f);
    EXPECT_LT(stoppedAt.x, 9.0f);
    EXPECT_EQ(victimObject->transform().localPosition(), stoppedAt);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    engine.world().UnloadSceneObjects();
  }
}

TEST_F(TweenCallbackTest, ATweenKillingItselfFromItsOwnCallbacks) {
  struct Case {
    const char* name;
    bool fromComplete;  // else from onUpdate
    bool completing;
    int completions;
    float last;
  };
  const Case cases[] = {
      {"onUpdate kills", false, false, 0, 0.5f},
      {"onUpdate completes", false, true, 1, 1.0f},
      {"OnComplete kills", true, false, 1, 1.0f},
      {"OnComplete completes", true, true, 1, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = Make();
    TweenHandle self;
    int completions = 0, updatesAfterKill = 0;
    float last = 0;
    bool killed = false;
    self = tween::Value(*go, 0, 1, 1, [&](float v) {
             if (killed) ++updatesAfterKill;
             last = v;
             // Completing calls back here with the end value; that second
             // kill must be a no-op, not a loop.
             if (!c.fromComplete && v >= 0.5f) {
               killed = true;
               self.Kill(c.completing);
             }
           })
               .Ease(EaseType::Linear);
    self.OnComplete([&] {
      ++completions;
      if (c.fromComplete) self.Kill(c.completing);
    });
    Frames(90);
    EXPECT_EQ(completions, c.completions);
    EXPECT_NEAR(last, c.last, 0.02f);
    // Completing from onUpdate hands it the end value once more, then stops.
    EXPECT_EQ(updatesAfterKill, c.completing && !c.fromComplete ? 1 : 0);
    EXPECT_FALSE(self.IsActive());
    engine.world().UnloadSceneObjects();
  }
}

TEST_F(TweenCallbackTest, OnCompleteCanChainTheNextTween) {
  GameObject* go = Make();
  Transform& t = go->transform();
  std::vector<std::string> journal;
  tween::MoveLocal(t, {1, 0, 0}, 0.5f).OnComplete([&] {
    journal.push_back("first at " + std::to_string(engine.time().frameCount()));
    tween::MoveLocal(t, {1, 2, 0}, 0.5f).OnComplete([&] {
      journal.push_back("second at " + std::to_string(engine.time().frameCount()));
      tween::PunchScale(t, {1, 1, 1}, 0.5f).OnComplete([&] { journal.push_back("punch"); });
    });
  });
  Frames(120);
  // Each link starts on the frame after the previous one ended.
  const std::vector<std::string> expected = {"first at 30", "second at 60", "punch"};
  EXPECT_EQ(journal, expected);
  EXPECT_EQ(t.localPosition(), glm::vec3(1, 2, 0));
  EXPECT_EQ(t.localScale(), glm::vec3(1));
}

// Many tweens started from inside callbacks grow the system's storage while a
// callback is running; under AddressSanitizer a moved callback would show.
TEST_F(TweenCallbackTest, CallbacksMayStartManyTweensWhileTheyRun) {
  std::vector<GameObject*> objects;
  for (int i = 0; i < 50; ++i) objects.push_back(Make());
  int started = 0, completed = 0;
  std::string tag = "a capture too big for std::function's own buffer";
  tween::Value(engine, 0, 1, 0.1f, [&, tag](float) {
    for (GameObject* go : objects) {
      tween::MoveLocal(go->transform(), {1, 1, 1}, 0.2f).OnComplete([&, go, tag] {
        ++completed;
        // ...and each of those, on completing, starts and kills another.
        tween::ScaleTo(go->transform(), {2, 2, 2}, 0.1f).Kill(true);
      });
      ++started;
    }
  }).OnComplete([&, tag] {
    for (GameObject* go : objects) tween::Stop(*go, true);
  });
  Frames(60);
  EXPECT_GT(started, 0);
  EXPECT_EQ(completed, started);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  for (GameObject* go : objects) {
    EXPECT_EQ(go->transform().localPosition(), glm::vec3(1, 1, 1));
    EXPECT_EQ(go->transform().localScale(), glm::vec3(2, 2, 2));
  }
}

// A value tween made and completed inside a callback gets its last update
// there and then, while the tweens it starts grow the queue it sits in.
TEST_F(TweenCallbackTest, ATweenCompletedAsSoonAsItIsMadeMayStartTweensFromItsLastUpdate) {
  // One small capture, so std::function keeps it inline, inside the tween.
  struct Script {
    GameObject* go;
    int started = 0, lastUpdates = 0;
  } script{Make()};
  tween::Value(*script.go, 0, 1, 0.1f, nullptr).OnComplete([&script] {
    tween::Value(*script.go, 0, 1, 1, [&script](float v) {
      ++script.lastUpdates;
      for (int i = 0; i < 300; ++i) {
        tween::Value(*script.go, 0, v, 0.1f, nullptr);
        ++script.started;
      }
    }).Kill(true);
  });
  Frames(30);
  EXPECT_EQ(script.lastUpdates, 1);
  EXPECT_EQ(script.started, 300);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenCallbackTest, DestroyingTheTargetNowFromItsOwnCallbackIsSafe) {
  GameObject* go = Make();
  int completions = 0;
  bool updatedAfter = false, destroyed = false;
  tween::Value(*go, 0, 1, 0.5f, [&](float v) {
    if (destroyed) updatedAfter = true;
    if (v > 0.3f && !destroyed) {
      destroyed = true;
      engine.world().DestroyImmediate(go);
    }
  }).OnComplete([&] { ++completions; });
  tween::PunchScale(go->transform(), {1, 1, 1}, 0.5f).OnComplete([&] { ++completions; });
  Frames(60);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(updatedAfter);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace mamori
