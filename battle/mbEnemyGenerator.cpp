#include "battle/mbEnemyGenerator.h"

#include <cmath>

#include "battle/mbInGameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tween.h"
#include "presentation/SoundObjects.h"

namespace mamori {

std::string FormatCountdown(float seconds) {
  // Half away from zero, as the number format of the authored label does.
  long long whole = std::llround(static_cast<double>(seconds));
  if (whole == 0) return "0";
  const bool negative = whole < 0;
  std::string digits = std::to_string(negative ? -whole : whole);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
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
  StartRoutine(GeneEnemyGroup());
  GeneUFO_First();
}

void mbEnemyGenerator::Update() {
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
  mamori::PlayBGM(engine(), engine().Service<AudioSystem>().LoadClip(clip), volume);
}

void mbEnemyGenerator::PlaySE(const std::string& clip, float volume) {
  if (clip.empty()) return;
  mamori::PlaySE(engine(), engine().Service<AudioSystem>().LoadClip(clip), volume);
}

Routine mbEnemyGenerator::GeneEnemyGroup() {
  const int count = static_cast<int>(m_waves.size());
  m_remainingWaveNum = count;
  for (int wave = 0; wave < count; ++wave) {
    co_await WaitSeconds{m_waves[static_cast<size_t>(wave)].m_delayTimeSec};
    StartRoutine(GeneEnemy(wave));
    m_remainingWaveNum -= 1;
    if (mbInGameManager* manager = m_inGameManager.Get()) manager->UpdateUI_RemindWave(m_remainingWaveNum);
    GeneUFO(wave);
    if (wave == count - 1)
      m_isLastWave = true;
    else
      m_countTime = m_waves[static_cast<size_t>(wave) + 1].m_delayTimeSec;
    const SoundEnemyGenerator& sound = m_waves[static_cast<size_t>(wave)].m_sound;
    PlayBGM(sound.m_bgm, sound.m_bgmVolume);
    PlaySE(sound.m_se, sound.m_seVolume);
  }
}

Routine mbEnemyGenerator::GeneEnemy(int _wave) {
  const glm::vec3 spawn = GetEnemyStartPointFromParam(_wave);
  const Wave& wave = m_waves[static_cast<size_t>(_wave)];  // the table is fixed after the first frame
  const bool lastWave = _wave == static_cast<int>(m_waves.size()) - 1;
  for (size_t i = 0; i < wave.m_enemy.size(); ++i) {
    co_await WaitSeconds{wave.m_entrySpeed};
    engine().Instantiate(wave.m_enemy[i], spawn);
    if (lastWave && i + 1 == wave.m_enemy.size()) m_isLastEnemyGenerate = true;
  }
}

GameObject* mbEnemyGenerator::BringUFO(int wave) {
  const Wave& w = m_waves[static_cast<size_t>(wave)];
  if (w.m_ufo.empty()) return nullptr;
  glm::vec3 hover = GetEnemyStartPointFromParam(wave) + glm::vec3(0, 0, m_ufoPosOffs);
  GameObject* ufo = engine().Instantiate(w.m_ufo);
  if (!ufo) return nullptr;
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

Routine mbEnemyGenerator::MoveReturnUFO(Ref<GameObject> ufo, int _nowWaveIdx) {
  const Wave& w = m_waves[static_cast<size_t>(_nowWaveIdx) + 1];
  co_await ReturnUFOAfter(ufo, w.m_delayTimeSec + static_cast<float>(w.m_enemy.size()));
}

Routine mbEnemyGenerator::ReturnUFOAfter(Ref<GameObject> ufo, float stay) {
  co_await WaitSeconds{stay};
  if (GameObject* u = ufo.Get()) MoveOutSideUFO(*u);
}

void mbEnemyGenerator::MoveUFO(const glm::vec3& position, GameObject& ufo) {
  const Screen& screen = engine().Service<Screen>();
  if (Camera* camera = Camera::main(engine())) {
    // Screen y grows downwards here: the top edge is 0.
    const float x = static_cast<float>(engine().random().Range(0, screen.width));
    ufo.transform().SetPosition(camera->ScreenToWorldPoint({x, 0, 0}));
  }
  tween::Move(ufo.transform(), position, 2.0f).Ease(tween::EaseType::InOutQuad);
}

void mbEnemyGenerator::MoveOutSideUFO(GameObject& ufo) {
  const Screen& screen = engine().Service<Screen>();
  glm::vec3 out = ufo.transform().position();
  if (Camera* camera = Camera::main(engine())) {
    const float x = static_cast<float>(engine().random().Range(0, screen.width));
    out = camera->ScreenToWorldPoint({x, static_cast<float>(screen.height) + 10, 0});
  }
  tween::Move(ufo.transform(), out, 2.0f).Ease(tween::EaseType::InOutQuad);
  engine().Destroy(&ufo, 2.0f);
}

}  // namespace mamori
