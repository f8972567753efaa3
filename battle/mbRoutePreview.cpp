/*
 * Shows the paths of up to two waves at once, the next one and the one just sent, as rows of
 * moving dots. Update decides each frame which waves are wanted; Want marks the wave's entry and
 * has FindRoute fetch its corners, and Place then lays out the dots of each route from one shared
 * phase. Routes are kept by entry point, not by wave, so two waves from the same entry share one
 * slot.
 */
#include "battle/mbRoutePreview.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "battle/mbEnemyGenerator.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/Navigation.h"
#include "platform/render/SpriteRenderer.h"

namespace mamori {

void mbRoutePreview::Start() {
  if (GameObject* manager = world().Find("InGameManager")) m_generator = manager->GetComponent<mbEnemyGenerator>();
}

// Neither the generator nor the index is checked here: Update returns early without a generator
// and asks only for waves of 0 or more.
int mbRoutePreview::EntryOf(int wave) const {
  const mbEnemyGenerator* generator = m_generator.Get();
  return static_cast<int>(generator->m_waves[static_cast<size_t>(wave)].m_entryPoint);
}

void mbRoutePreview::Want(int wave, std::array<bool, 4>& wanted) {
  Shown& shown = m_routes[Index(EntryOf(wave))];
  wanted[Index(EntryOf(wave))] = true;
  // Once per wave: the path is found when the wave is announced, not every frame.
  if (shown.wave != wave) FindRoute(shown, wave);
}

void mbRoutePreview::FindRoute(Shown& shown, int wave) {
  // Marked before the search, so a missing mesh or goal, or an invalid path, leaves the route
  // empty and is not tried again while the slot keeps this wave.
  shown.wave = wave;
  shown.corners.clear();
  shown.length = 0;
  const NavMesh* mesh = engine().Service<Navigation>().mesh();
  GameObject* goal = world().Find("GoalPoint");
  if (!mesh || !goal) return;
  const NavPath path = mesh->FindPath(m_generator.Get()->EntryPosition(wave), goal->transform().position());
  if (path.status == NavPath::Status::Invalid) return;
  shown.corners = path.corners;
  shown.length = path.Length();
}

void mbRoutePreview::Update() {
  const mbEnemyGenerator* generator = m_generator.Get();
  if (!generator || generator->m_waves.empty()) return;
  const int next = generator->NextWave();
  // With five waves, a step from 1 to 2 means wave 1 was sent, and a step from 4 to -1 means wave
  // 4 was. m_lastNext starts at 0, so the first countdown does not count as a sending.
  if (next != m_lastNext) {
    // The wave before `next` (or the last one) has just been sent.
    m_sentWave = next < 0 ? static_cast<int>(generator->m_waves.size()) - 1 : next - 1;
    m_sinceSent = 0;
    m_lastNext = next;
  } else {
    m_sinceSent += time().deltaTime();
  }
  std::array<bool, 4> wanted{};
  if (next >= 0 && (next == 0 || generator->m_countTime <= kLeadSeconds)) Want(next, wanted);
  if (m_sentWave >= 0 &&
      m_sinceSent < generator->m_waves[static_cast<size_t>(m_sentWave)].m_entrySpeed + kWalkSeconds)
    Want(m_sentWave, wanted);

  // Real time, so that the dots still move while a tutorial step holds the game.
  const float step = time().unscaledDeltaTime() / kFadeSeconds;
  // The phase runs from 0 up to kSpacing and wraps: after 1 second, 1.2 mod 0.7 gives 0.5. At the
  // wrap each dot takes the place of the one ahead, so the line seems to flow on.
  const float phase =
      static_cast<float>(std::fmod(time().realtimeSinceStartup() * kDotSpeed, static_cast<double>(kSpacing)));
  for (size_t i = 0; i < m_routes.size(); ++i) {
    Shown& shown = m_routes[i];
    // An unwanted route keeps its corners, so it fades out where it stood.
    shown.alpha = std::clamp(shown.alpha + (wanted[i] ? step : -step), 0.0f, 1.0f);
    Place(shown, phase);
  }
}

std::vector<glm::vec3> mbRoutePreview::DotPositions(int entry) const {
  std::vector<glm::vec3> out;
  for (const Ref<SpriteRenderer>& dot : m_routes[Index(entry)].dots)
    if (const SpriteRenderer* d = dot.Get(); d && d->gameObject().activeSelf()) out.push_back(d->transform().position());
  return out;
}

// Dots every kSpacing along the path from `phase` on, each fading at the path's ends.
void mbRoutePreview::Place(Shown& shown, float phase) {
  size_t used = 0;
  if (shown.alpha > 0 && shown.corners.size() >= 2) {
    // `segment` is the corner a stretch ends at. It only moves forward, as `along` only grows.
    // With corners at 0, 1 and 3 along the path, a dot at 1.2 lies in segment 2, which starts at
    // 1, so t is 0.1.
    size_t segment = 1;
    float segmentStart = 0;
    for (float along = phase; along <= shown.length; along += kSpacing) {
      while (segment + 1 < shown.corners.size() &&
             segmentStart + glm::distance(shown.corners[segment - 1], shown.corners[segment]) < along) {
        segmentStart += glm::distance(shown.corners[segment - 1], shown.corners[segment]);
        ++segment;
      }
      const glm::vec3 a = shown.corners[segment - 1], b = shown.corners[segment];
      const float length = glm::distance(a, b);
      const float t = length > 0 ? std::clamp((along - segmentStart) / length, 0.0f, 1.0f) : 0;
      if (used == shown.dots.size()) {
        GameObject* go = world().Create("RouteDot", &transform());
        auto* sprite = go->AddComponent<SpriteRenderer>();
        sprite->sprite = m_dot;
        sprite->sortingOrder = m_sortingOrder;
        shown.dots.emplace_back(sprite);
      }
      SpriteRenderer* dot = shown.dots[used++].Get();
      if (!dot) continue;
      dot->gameObject().SetActive(true);
      dot->transform().SetPosition(a + (b - a) * t);
      // A dot at either end has no opacity, which hides dots appearing and vanishing when the
      // phase wraps.
      const float ends = std::min({1.0f, along / kSpacing, (shown.length - along) / kSpacing});
      dot->color.a = shown.alpha * std::max(ends, 0.0f);
    }
  }
  // A fully faded route used no dots, so this hides all of its dots and keeps them for reuse.
  for (size_t i = used; i < shown.dots.size(); ++i)
    if (SpriteRenderer* dot = shown.dots[i].Get(); dot && dot->gameObject().activeSelf())
      dot->gameObject().SetActive(false);
}

}  // namespace mamori
