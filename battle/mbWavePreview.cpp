/*
 * Keeps the wave panel in step with the generator's next wave and lets the player send that wave
 * early. Update compares the wave and the bonus with those last shown and rewrites the panel or
 * label only on a change. The button's visibility and its tap both go through CallAllowed, so they
 * follow the same conditions.
 */
#include "battle/mbWavePreview.h"

#include <algorithm>

#include "battle/BattleRules.h"
#include "battle/mbEnemyGenerator.h"
#include "battle/mbInGameManager.h"
#include "platform/core/Engine.h"
#include "presentation/mbTutorial.h"

namespace mamori {

// The list is searched in place to keep the order: slime, crow, slime gives slime 2, then crow 1.
std::vector<WaveKindCount> CountWaveKinds(const std::vector<std::string>& enemies) {
  std::vector<WaveKindCount> out;
  for (const std::string& path : enemies) {
    auto it = std::find_if(out.begin(), out.end(), [&](const WaveKindCount& k) { return k.templatePath == path; });
    if (it == out.end())
      out.push_back({path, 1});
    else
      ++it->count;
  }
  return out;
}

std::string CallEarlyLabel(int bonus) { return "はやく呼ぶ\n+" + std::to_string(bonus) + "人脈"; }

void mbWavePreview::Start() {
  if (GameObject* go = world().Find("InGameManager")) {
    m_generator = go->GetComponent<mbEnemyGenerator>();
    m_manager = go->GetComponent<mbInGameManager>();
  }
  // The tutorial's overlay is built with the scene, before any first frame.
  m_tutorial = world().FindObjectOfType<mbTutorial>();
  if (Button* button = m_callButton.Get()) {
    // The listener holds a Ref, not a bare pointer, so a tap that comes after the preview is gone
    // does nothing.
    const Ref<mbWavePreview> self = this;
    button->onClick.AddListener([self] {
      if (mbWavePreview* preview = self.Get()) preview->Call();
    });
  }
}

// Without a generator no call is possible, but a missing manager or tutorial does not block one.
bool mbWavePreview::CallAllowed() const {
  const mbEnemyGenerator* generator = m_generator.Get();
  if (!generator || !generator->CanCallNextWave()) return false;
  if (const mbInGameManager* manager = m_manager.Get(); manager && (manager->m_isClear || manager->isGameOver()))
    return false;
  // A step of the tutorial is being read: nothing of the battle moves on under it.
  if (const mbTutorial* tutorial = m_tutorial.Get(); tutorial && tutorial->isShown()) return false;
  return true;
}

void mbWavePreview::Call() {
  // Checked again at the tap, since the battle may have changed after Update last showed the
  // button.
  if (!CallAllowed()) return;
  if (mbEnemyGenerator* generator = m_generator.Get()) generator->CallNextWave();
}

void mbWavePreview::Update() {
  const mbEnemyGenerator* generator = m_generator.Get();
  const int next = generator ? generator->NextWave() : -1;
  // m_shownWave starts at -2, which differs from -1 too, so the first frame sets up the panel even
  // when there is no wave to show.
  if (next != m_shownWave) ShowWave(next);
  Button* button = m_callButton.Get();
  if (!button) return;
  const bool allowed = CallAllowed();
  if (button->gameObject().activeSelf() != allowed) button->gameObject().SetActive(allowed);
  if (!allowed) return;
  const int bonus = CallEarlyBonus(generator->m_countTime);
  if (bonus != m_shownBonus) {
    m_shownBonus = bonus;
    if (Text* label = m_callText.Get()) label->text = CallEarlyLabel(bonus);
  }
}

void mbWavePreview::ShowWave(int wave) {
  m_shownWave = wave;
  if (GameObject* content = m_content.Get()) content->SetActive(wave >= 0);
  // Must come before the generator is used below: Update also passes -1 when there is no
  // generator.
  if (wave < 0) return;
  const std::vector<WaveKindCount> kinds =
      CountWaveKinds(m_generator.Get()->m_waves[static_cast<size_t>(wave)].m_enemy);
  for (size_t i = 0; i < m_slots.size(); ++i) {
    const Slot& slot = m_slots[i];
    GameObject* root = slot.root.Get();
    if (!root) continue;
    root->SetActive(i < kinds.size());
    if (i >= kinds.size()) continue;
    Image* icon = slot.icon.Get();
    Text* count = slot.count.Get();
    // With three slots and kinds counted 4, 3, 2, 1, 1, the third slot shows 2+1+1 = 4 others.
    // With exactly three kinds it shows its own picture.
    const bool rest = i + 1 == m_slots.size() && kinds.size() > m_slots.size();
    if (rest) {
      // Too many kinds for the panel: the last slot counts the others together.
      int others = 0;
      for (size_t k = i; k < kinds.size(); ++k) others += kinds[k].count;
      if (icon) icon->SetEnabled(false);
      if (count) count->text = "他×" + std::to_string(others);
      continue;
    }
    const auto picture = m_pictures.find(kinds[i].templatePath);
    if (icon) {
      // Switches the icon back on if an earlier wave used this slot for the others; a kind without
      // a picture still shows its count.
      icon->SetEnabled(picture != m_pictures.end());
      if (picture != m_pictures.end()) icon->sprite = picture->second;
    }
    if (count) count->text = "×" + std::to_string(kinds[i].count);
  }
}

}  // namespace mamori
