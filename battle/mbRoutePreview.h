#pragma once
// Where the coming wave will walk: a line of dots that moves along the
// navigation's path from the wave's entry point to the goal, shown in the
// seconds before the wave and while its first enemies set out, fading in and
// out. Only drawn: it takes no taps and changes nothing in the battle. On its
// own object of the battle scene, under the characters.
#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "game/mbCustomMB.h"

namespace mamori {

class mbEnemyGenerator;
class SpriteRenderer;

class mbRoutePreview : public mbCustomMB {
 public:
  Sprite m_dot;           // one dot's picture
  int m_sortingOrder = 0;  // over the ground and its paths, under everything that stands
  // Shown this long before a wave is sent (and through the whole first countdown).
  static constexpr float kLeadSeconds = 5;
  // And after it is sent, this long past its first enemy's appearance.
  static constexpr float kWalkSeconds = 3;
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kSpacing = 0.7f;   // world units between dots
  static constexpr float kDotSpeed = 1.2f;  // world units a second, real time

  void Start() override;
  void Update() override;

  // The path shown (or fading) from entry point `entry`, corners on the
  // ground from the entry to the goal; empty when none.
  const std::vector<glm::vec3>& Route(int entry) const { return m_routes[Index(entry)].corners; }
  // How much the route from `entry` shows, 0 to 1.
  float Alpha(int entry) const { return m_routes[Index(entry)].alpha; }
  // Where its dots stand now.
  std::vector<glm::vec3> DotPositions(int entry) const;

 private:
  struct Shown {
    std::vector<glm::vec3> corners;
    float length = 0;
    int wave = -1;  // the wave whose announcement the path was found for
    float alpha = 0;
    std::vector<Ref<SpriteRenderer>> dots;
  };
  static size_t Index(int entry) { return static_cast<size_t>(entry < 0 || entry > 3 ? 0 : entry); }
  int EntryOf(int wave) const;
  void Want(int wave, std::array<bool, 4>& wanted);
  void FindRoute(Shown& shown, int wave);
  void Place(Shown& shown, float phase);

  Ref<mbEnemyGenerator> m_generator;
  std::array<Shown, 4> m_routes;
  int m_lastNext = 0;
  int m_sentWave = -1;
  float m_sinceSent = 0;
};

}  // namespace mamori
