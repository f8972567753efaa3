#include "battle/mbEnemyGenerator.h"

#include <cmath>

#include "battle/BattleRules.h"
#include "battle/UfoFlight.h"
#include "battle/mbBattleMainCanvasRoot.h"
#include "battle/mbInGameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"
#include "presentation/SoundObjects.h"

namespace mamori {

std::string FormatCountdown(float seconds) {
  // Half away from zero, as the number format of the authored label does.
  long long whole = std::llround(static_cast<double>(seconds));
  if (whole == 0) return "0";
  // The sign is taken after rounding, so -0.4 has already left as "0", while -1.6 becomes "-2".
  const bool negative = whole < 0;
  std::string digits = std::to_string(negative ? -whole : whole);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in when the digits still to write are a multiple of three: in "1234" that is at
    // i = 1, giving "1,234". The i > 0 test keeps "123" from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

void mbEnemyGenerator::Start() {
  m_waves = m_enemyGene.m_waves;
  PlayBGM(m_enemyGene.m_sound.m_bgm, m_enemyGene.m_sound.m_bgmVolume);
  PlaySE(m_enemyGene.m_sound.m_se, m_enemyGene.m_sound.m_seVolume);
  m_inGameManager = GetComponent<mbInGameManager>();
  m_remainingWaveNum = static_cast<int>(m_waves.size());
  GetEnemyStartPointFromScene();
  if (m_waves.empty()) return;  // a stage file always has a wave; nothing to send otherwise
  m_countTime = m_waves[0].m_delayTimeSec;
  if (!m_holdFirstWave) StartWaves();
}

void mbEnemyGenerator::StartWaves() {
  m_wavesStarted = true;
  m_waveRoutine = StartRoutine(GeneEnemyGroup());
  m_firstUfoDue = true;
}

void mbEnemyGenerator::Update() {
  // In the frame's updates rather than its starts: the battle screen, whose
  // HUD the UFO keeps clear of, is made in the battle controller's start.
  if (m_firstUfoDue) {
    m_firstUfoDue = false;
    GeneUFO_First();
  }
  if (!m_wavesStarted) {
    if (m_waves.empty()) return;
    if (m_holdFirstWave) {
      // The countdown shows the whole first delay until the hold is let go.
      if (Text* label = m_enemyDelayTimeText.Get()) label->text = FormatCountdown(m_countTime);
      return;
    }
    StartWaves();
  }
  UpdateDelayTime();
}

void mbEnemyGenerator::GetEnemyStartPointFromScene() {
  // A marker missing from the scene leaves its slot at the zero position.
  for (int i = 0; i < 4; ++i)
    if (GameObject* marker = world().Find("EnemyStartPoint_" + std::to_string(i)))
      m_enemyStartPoints[static_cast<size_t>(i)] = marker->transform().position();
}

glm::vec3 mbEnemyGenerator::GetEnemyStartPointFromParam(int _wave) const {
  switch (m_waves[static_cast<size_t>(_wave)].m_entryPoint) {
    case EntryPoint::One: return m_enemyStartPoints[1];
    case EntryPoint::Two: return m_enemyStartPoints[2];
    case EntryPoint::Three: return m_enemyStartPoints[3];
    default: return m_enemyStartPoints[0];
  }
}

void mbEnemyGenerator::UpdateDelayTime() {
  if (m_isLastWave) return;
  m_countTime -= time().deltaTime();
  if (Text* label = m_enemyDelayTimeText.Get()) label->text = FormatCountdown(m_countTime);
}

void mbEnemyGenerator::PlayBGM(const std::string& clip, float volume) {
  if (clip.empty()) return;
  // The qualified name is needed: the member of the same name hides the free function.
  mamori::PlayBGM(engine(), engine().Service<AudioSystem>().LoadClip(clip), volume);
}

void mbEnemyGenerator::PlaySE(const std::string& clip, float volume) {
  if (clip.empty()) return;
  mamori::PlaySE(engine(), engine().Service<AudioSystem>().LoadClip(clip), volume);
}

Routine mbEnemyGenerator::GeneEnemyGroup(int _from, bool _now) {
  const int count = static_cast<int>(m_waves.size());
  if (_from == 0) m_remainingWaveNum = count;
  for (int wave = _from; wave < count; ++wave) {
    if (!(_now && wave == _from)) co_await WaitSeconds{m_waves[static_cast<size_t>(wave)].m_delayTimeSec};
    SendWave(wave);
  }
}

void mbEnemyGenerator::SendWave(int _wave) {
  const int count = static_cast<int>(m_waves.size());
  StartRoutine(GeneEnemy(_wave));
  m_remainingWaveNum -= 1;
  if (mbInGameManager* manager = m_inGameManager.Get()) manager->UpdateUI_RemindWave(m_remainingWaveNum);
  GeneUFO(_wave);
  m_nextWave = _wave + 1;
  if (_wave == count - 1)
    m_isLastWave = true;
  else
    m_countTime = m_waves[static_cast<size_t>(_wave) + 1].m_delayTimeSec;
  const SoundEnemyGenerator& sound = m_waves[static_cast<size_t>(_wave)].m_sound;
  PlayBGM(sound.m_bgm, sound.m_bgmVolume);
  PlaySE(sound.m_se, sound.m_seVolume);
}

int mbEnemyGenerator::CallNextWave() {
  if (!CanCallNextWave()) return 0;
  const int wave = m_nextWave;
  const int bonus = CallEarlyBonus(m_countTime);
  // The timer of the called wave goes; a new one counts the later waves' delays from now.
  StopRoutine(m_waveRoutine);
  m_waveRoutine = StartRoutine(GeneEnemyGroup(wave, true));
  if (mbInGameManager* manager = m_inGameManager.Get(); manager && bonus > 0) manager->IncrementCost(bonus);
  return bonus;
}

Routine mbEnemyGenerator::GeneEnemy(int _wave) {
  const glm::vec3 spawn = GetEnemyStartPointFromParam(_wave);
  const Wave& wave = m_waves[static_cast<size_t>(_wave)];  // the table is fixed after the first frame
  const bool lastWave = _wave == static_cast<int>(m_waves.size()) - 1;
  for (size_t i = 0; i < wave.m_enemy.size(); ++i) {
    co_await WaitSeconds{wave.m_entrySpeed};
    engine().Instantiate(wave.m_enemy[i], spawn);
    // Raised only after the enemy is made; earlier, the clear check could find the flag set and an
    // empty field.
    if (lastWave && i + 1 == wave.m_enemy.size()) m_isLastEnemyGenerate = true;
  }
}

GameObject* mbEnemyGenerator::BringUFO(int wave) {
  const Wave& w = m_waves[static_cast<size_t>(wave)];
  if (w.m_ufo.empty()) return nullptr;
  glm::vec3 hover = GetEnemyStartPointFromParam(wave) + glm::vec3(0, 0, m_ufoPosOffs);
  GameObject* ufo = engine().Instantiate(w.m_ufo);
  if (!ufo) return nullptr;
  // Destroyed UFOs are dropped from the list only here, so Ufos() has to skip dead references
  // itself.
  std::erase_if(m_ufos, [](const Ref<GameObject>& u) { return !u.Get(); });
  m_ufos.push_back(ufo);
  MoveUFO(hover, *ufo);
  return ufo;
}

std::vector<GameObject*> mbEnemyGenerator::Ufos() const {
  std::vector<GameObject*> out;
  for (const Ref<GameObject>& u : m_ufos)
    if (GameObject* go = u.Get()) out.push_back(go);
  return out;
}

// No wave comes before the first, so its UFO is brought from Start instead of from the loop.
void mbEnemyGenerator::GeneUFO_First() {
  if (GameObject* ufo = BringUFO(0)) StartRoutine(MoveReturnUFO_Start(ufo));
}

void mbEnemyGenerator::GeneUFO(int _nowWaveIdx) {
  const int next = _nowWaveIdx + 1;
  if (next >= static_cast<int>(m_waves.size())) return;
  if (GameObject* ufo = BringUFO(next)) StartRoutine(MoveReturnUFO(ufo, _nowWaveIdx));
}

// Stay: the wave's delay plus a second per enemy, so the UFO leaves about as its last enemy appears.
Routine mbEnemyGenerator::MoveReturnUFO_Start(Ref<GameObject> ufo) {
  const Wave& w = m_waves[0];
  co_await ReturnUFOAfter(ufo, w.m_delayTimeSec + static_cast<float>(w.m_enemy.size()));
}

// Runs from the moment the wave before begins, so the next wave's delay is still whole: with a
// delay of 10 and 4 enemies the UFO turns away after 14 seconds.
Routine mbEnemyGenerator::MoveReturnUFO(Ref<GameObject> ufo, int _nowWaveIdx) {
  const Wave& w = m_waves[static_cast<size_t>(_nowWaveIdx) + 1];
  co_await ReturnUFOAfter(ufo, w.m_delayTimeSec + static_cast<float>(w.m_enemy.size()));
}

Routine mbEnemyGenerator::ReturnUFOAfter(Ref<GameObject> ufo, float stay) {
  co_await WaitSeconds{stay};
  // The UFO may have been destroyed during the wait, so the reference is resolved again.
  if (GameObject* u = ufo.Get()) MoveOutSideUFO(*u);
}

// The part of the field's view a UFO flies in, in screen pixels: below the
// top counters and above the bottom ones, at any screen shape.
Rect mbEnemyGenerator::UfoArea(const Camera& camera) const {
  std::vector<Rect> panels;
  if (const mbInGameManager* manager = m_inGameManager.Get())
    if (const mbBattleMainCanvasRoot* screen = manager->m_bmcr.Get())
      for (const Ref<RectTransform>& panel : screen->m_hudPanels)
        if (const RectTransform* rect = panel.Get(); rect && rect->gameObject().activeInHierarchy())
          panels.push_back(rect->screenBounds());
  const Rect view = camera.pixelRect();
  const float pixelsPerUnit = camera.orthographicSize > 0 ? view.h / (2 * camera.orthographicSize) : 0;
  return UfoFlightArea(view, panels, kUfoRoom * pixelsPerUnit);
}

// Where the UFO's pictures lie on screen around its own point: offsets in pixels.
void mbEnemyGenerator::UfoBox(GameObject& ufo, const Camera& camera, glm::vec2& lo, glm::vec2& hi) const {
  const glm::vec3 at = camera.WorldToScreenPoint(ufo.transform().position());
  const Rect view = camera.pixelRect();
  const float pixelsPerUnit = camera.orthographicSize > 0 ? view.h / (2 * camera.orthographicSize) : 0;
  std::vector<SpriteRenderer*> sprites;
  ufo.GetComponentsInChildren(sprites);
  lo = hi = glm::vec2(0);
  bool first = true;
  for (const SpriteRenderer* sprite : sprites) {
    const glm::vec3 c = camera.WorldToScreenPoint(sprite->transform().position());
    const glm::vec3 scale = sprite->transform().lossyScale();
    const glm::vec2 size = sprite->sprite.size * glm::abs(glm::vec2(scale.x, scale.y)) * pixelsPerUnit;
    // Pivot y counts from the bottom; screen y grows downwards.
    const glm::vec2 min{c.x - sprite->sprite.pivot.x * size.x, c.y - (1 - sprite->sprite.pivot.y) * size.y};
    const glm::vec2 a = min - glm::vec2(at), b = a + size;
    lo = first ? a : glm::min(lo, a);
    hi = first ? b : glm::max(hi, b);
    first = false;
  }
}

void mbEnemyGenerator::FadeUFO(GameObject& ufo, float from, float to, float delay) {
  std::vector<SpriteRenderer*> found;
  ufo.GetComponentsInChildren(found);
  std::vector<Ref<SpriteRenderer>> sprites(found.begin(), found.end());
  auto set = [sprites](float alpha) {
    for (const Ref<SpriteRenderer>& s : sprites)
      if (SpriteRenderer* sprite = s.Get()) sprite->color.a = alpha;
  };
  set(from);
  tween::Value(ufo, from, to, kUfoFade, set).Delay(delay);
}

// From the top of the free field (across it as x is across the screen) down to
// the hover point, kept where the whole UFO shows clear of the HUD.
void mbEnemyGenerator::MoveUFO(const glm::vec3& position, GameObject& ufo) {
  const Screen& screen = engine().Service<Screen>();
  glm::vec3 hover = position;
  if (Camera* camera = Camera::main(engine())) {
    const float x = static_cast<float>(engine().random().Range(0, screen.width));
    const Rect area = UfoArea(*camera);
    glm::vec2 lo, hi;
    UfoBox(ufo, *camera, lo, hi);
    const float across = screen.width > 0 ? x / static_cast<float>(screen.width) : 0.5f;
    const glm::vec2 start = KeepBoxInside({area.x + across * area.w, area.y}, lo, hi, area);
    ufo.transform().SetPosition(camera->ScreenToWorldPoint({start, 0}));
    glm::vec3 s = camera->WorldToScreenPoint(position);
    const glm::vec2 kept = KeepBoxInside({s.x, s.y}, lo, hi, area);
    if (kept != glm::vec2(s.x, s.y)) hover = camera->ScreenToWorldPoint({kept, s.z});
    FadeUFO(ufo, 0, 1, 0);
  }
  tween::Move(ufo.transform(), hover, 2.0f).Ease(tween::EaseType::InOutQuad);
}

// Down to the bottom of the free field, fading out as it is destroyed.
void mbEnemyGenerator::MoveOutSideUFO(GameObject& ufo) {
  const Screen& screen = engine().Service<Screen>();
  glm::vec3 out = ufo.transform().position();
  if (Camera* camera = Camera::main(engine())) {
    const float x = static_cast<float>(engine().random().Range(0, screen.width));
    const Rect area = UfoArea(*camera);
    glm::vec2 lo, hi;
    UfoBox(ufo, *camera, lo, hi);
    const float across = screen.width > 0 ? x / static_cast<float>(screen.width) : 0.5f;
    const glm::vec2 end = KeepBoxInside({area.x + across * area.w, area.yMax()}, lo, hi, area);
    out = camera->ScreenToWorldPoint({end, 0});
    FadeUFO(ufo, 1, 0, 2.0f - kUfoFade);
  }
  tween::Move(ufo.transform(), out, 2.0f).Ease(tween::EaseType::InOutQuad);
  engine().Destroy(&ufo, 2.0f);
}

}  // namespace mamori
