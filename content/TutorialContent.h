#pragma once
// The tutorial of the first stages: the overlay template "UI/Canvas_Tutorial"
// with its message window and skip button, and the cues that show each step
// of a stage's sheet (content/data/tutorial/<stage>.json) when the player
// meets what it explains, once per save. Built into a battle scene.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "presentation/Tutorial.h"

namespace mamori {

class Engine;
class mbEnemyGenerator;
class mbFriendCounter;
class mbFriendInfo;
class mbFriendSpecialSkill;
class mbInGameManager;
class mbTutorial;

inline constexpr const char* kTutorialTemplate = "UI/Canvas_Tutorial";
inline constexpr const char* kTutorialFingerTemplate = "UI/Tutorial_Finger";
inline constexpr const char* kTutorialDataFolder = "data/tutorial";
// The overlay's controls, by name.
inline constexpr const char* kTutorialWindowName = "TutorialMessage";
inline constexpr const char* kTutorialSkipName = "TutorialSkip";

// What the battle shows at a moment; a cue waits for one.
enum class TutorialMoment {
  BattleRunning,     // the start veil has gone
  SelectUIShown,     // "FriendSelectUI"
  OKUIShown,         // "FriendOKUI"
  EnhanceUIShown,    // "FriendEnhanceUI"
  FriendPlaced,      // a friend stands on the field
  CanEnhance,        // a placed friend's next enhancement is affordable
  SkillButtonShown,  // a "SpecialSkillButton_..." is shown
};

struct TutorialCondition {
  TutorialMoment moment = TutorialMoment::BattleRunning;
  bool negated = false;  // written "!Name": while the moment does not hold
};

// When a step shows and what it points at. Beside each `Tutorial` of a sheet.
struct TutorialCue {
  std::string key;  // its entry in the save data; shared by sheets that teach the same
  TutorialCondition when;
  std::optional<TutorialCondition> until;  // closes the step by itself once it holds
  std::string after;  // a step key that must have been shown first; empty: none
  // What the hole goes over: a battle screen object's name, a name ending in
  // "*" (the first shown object so named), "@Friend" (a placed friend), or
  // empty (m_unmaskPos as written). With a target the hole fits it and
  // m_unmaskPos and m_imagePos are offsets from its centre.
  std::string target;
  float settle = 0.5f;  // game seconds `when` must hold, so panels stand still first
};

struct TutorialSheet {
  std::vector<Tutorial> steps;
  std::vector<TutorialCue> cues;  // one per step, same order
};

// Reads a sheet: {"steps": [{"key", "when", ... and the Tutorial fields}]}.
// Throws DataError naming the file and the field.
TutorialSheet LoadTutorialSheet(const std::filesystem::path& file);
// "SelectUIShown" or "!SelectUIShown"; nullopt for anything else.
std::optional<TutorialCondition> ParseTutorialCondition(std::string_view text);

// The opening: the steps that show by themselves once the battle runs. The
// first wave waits until they have all been seen (or the tutorial skipped).
bool IsOpeningStep(const TutorialCue& cue);

// Shows the sheet's steps as their cues come; on the overlay's canvas.
class BattleTutorialCues : public Component {
 public:
  std::vector<TutorialCue> m_cues;
  Ref<mbTutorial> m_tutorial;
  // The spawner whose first wave waits for the opening; let go once.
  Ref<mbEnemyGenerator> m_heldGenerator;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  // Whether the moment holds now (public for tests).
  bool Holds(const TutorialCondition& c);

 private:
  bool Calm();
  mbInGameManager* Manager();
  bool Place(size_t index);
  GameObject* Screen(const std::string& name);
  const std::vector<Ref<mbFriendInfo>>& Placed();
  void ReadProgress();
  bool OpeningPending() const;
  void ReleaseFirstWave();

  std::vector<Tutorial> m_authored;  // the steps as written; placing a step rewrites its record
  // Found once and kept while they live: looked at every frame of the battle.
  Ref<mbInGameManager> manager_;
  Ref<mbFriendSpecialSkill> skills_;
  Ref<mbFriendCounter> counter_;
  // The battle screen is built whole with its scene: each name is looked up in
  // one walk of it and its objects kept, in tree order.
  struct NamedObjects {
    std::string name;
    std::vector<Ref<GameObject>> objects;
  };
  Ref<GameObject> screen_;
  std::vector<NamedObjects> named_;
  // Placed friends, searched for again only when the counter's total moves.
  std::vector<Ref<mbFriendInfo>> placed_;
  int placedTotal_ = -1;
  std::vector<bool> seen_, afterSeen_;
  bool skipped_ = false;
  bool progressRead_ = false;
  uint64_t progressRevision_ = 0;
  int showing_ = -1;
  int candidate_ = -1;
  float heldFor_ = 0;
};

// Registers the overlay and picture templates.
void RegisterTutorialContent(Engine& engine);
// For a battle that nobody plays (no bot, no person): no step shows, since a
// step holds the game until it is read. Call after the stage's scene loads.
void SwitchOffBattleTutorial(Engine& engine);
// The stage's tutorial sheet, or none when the stage has no sheet. Throws
// DataError (file and field) for a broken sheet, a picture it names that is
// no template, or a target the battle screen has no object for: the stage is
// then refused like a broken stage file.
std::optional<TutorialSheet> LoadBattleTutorial(Engine& engine, const std::string& stageName,
                                               const std::filesystem::path& contentDir);
// Adds the sheet's overlay to the battle scene being built.
void AddBattleTutorial(Engine& engine, TutorialSheet sheet);

}  // namespace mamori
