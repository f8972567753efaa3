/*
 * Runs the level-up pop-up for one friend kind at a time: draws its picture, texts, level and
 * price, sells the next level for beans and pages through the kinds. What is shown follows from
 * m_friendParam and the save data, so ChangePage swaps the first, DoLvUp writes the second, and
 * both then redraw. ShowRefreshCharaInfo leaves the price in m_needMameNum, which the button check
 * and the purchase read, so it has to run before either.
 */
#include "economy/mbLevelUpPopUp.h"

#include "economy/LevelUpRules.h"
#include "friends/DecimalText.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/TextReveal.h"
#include "presentation/EffectSounds.h"
#include "progress/save.h"

namespace mamori {
namespace {

constexpr Color kShadowTint{0, 0, 0, 0.5f};
constexpr Color kOff{0.5f, 0.5f, 0.5f, 1};
constexpr Color kOn{1, 1, 1, 1};

// An empty label reference is skipped, so a pop-up laid out without some label still works.
void SetText(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.Get()) t->text = text;
}

void Reveal(const Ref<Text>& label) {
  if (Text* t = label.Get())
    if (TextReveal* reveal = t->GetComponent<TextReveal>()) reveal->Play();
}

// The picture's graphic: its own image, else the skeleton among its children.
Graphic* PictureGraphic(GameObject& picture) {
  if (Image* image = picture.GetComponent<Image>()) return image;
  return picture.GetComponentInChildren<SkeletonGraphic>(true);
}

// The scale applies to any transform, the position only to a RectTransform.
void Place(GameObject& picture, glm::vec2 offset = {0, 0}) {
  picture.transform().SetLocalScale(glm::vec3(mbLevelUpPopUp::kCharaScale));
  if (auto* rect = dynamic_cast<RectTransform*>(&picture.transform()))
    rect->SetAnchoredPosition(mbLevelUpPopUp::kCharaPosition + offset);
}

}  // namespace

void mbLevelUpPopUp::Start() {
  ShowCharaImage();
  ShowRefreshCharaInfo();
  ShowRefreshHaveMame();
  // The line of the kind on show (the first page's kind would be another's).
  ShowRandomSerif(KindIndex());
  // Comes last because it compares the beans with the price that ShowRefreshCharaInfo has just
  // stored.
  CheckEnhanceButton();
}

// The result indexes the per-kind arrays directly, so no kind, or an id outside 1 to
// kFriendKindCount - 1, falls back to 0.
int mbLevelUpPopUp::KindIndex() const {
  if (!m_friendParam) return 0;
  const int k = static_cast<int>(m_friendParam->m_id);
  return k >= 1 && k < kFriendKindCount ? k : 0;
}

std::string mbLevelUpPopUp::LevelKey() const {
  return std::string(FriendIDName(m_friendParam ? m_friendParam->m_id : eFriendID::Friend001));
}

// Read from the save data on each call, so a redraw right after a purchase already sees the new
// level.
int mbLevelUpPopUp::StoredLevel() const { return save::Load_FriendLv(LevelKey()); }

void mbLevelUpPopUp::ShowCharaImage() {
  const std::string& path = m_charaImages[static_cast<size_t>(KindIndex())];
  Engine& e = engine();
  if (GameObject* old = m_shadowFriendGO.Get()) e.Destroy(old);
  m_shadowFriendGO.Reset();
  if (GameObject* shadow = e.Instantiate(path, &transform())) {
    std::string name = shadow->name();
    // Cuts the seven characters of the suffix: "Friend002(Clone)" ends up as "Friend002_Shadow".
    if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
    shadow->SetName(name + "_Shadow");
    Place(*shadow, kShadowDrop);
    if (Graphic* g = PictureGraphic(*shadow)) g->color = kShadowTint;
    m_shadowFriendGO = shadow;
  }
  if (GameObject* old = m_friendGO.Get()) e.Destroy(old);
  m_friendGO.Reset();
  // Made after the shadow, so drawn over it.
  if (GameObject* picture = e.Instantiate(path, &transform())) {
    Place(*picture);
    m_friendGO = picture;
  }
}

void mbLevelUpPopUp::ShowRefreshCharaInfo() {
  // With no kind set, the labels and m_needMameNum keep their earlier values.
  if (!m_friendParam) return;
  const ParamFriend& p = *m_friendParam;
  SetText(m_charaNameText, p.m_name);
  SetText(m_charaDescription, p.m_description);
  SetText(m_charaSpecialSkillName, p.m_specialSkillName);
  SetText(m_charaSpecialSkillDescription, p.m_specialSkillDescription);
  const LevelUpPage page = LevelUpPageFor(p.m_atkPower, StoredLevel());
  SetText(m_nowLvText, page.nowLv);
  SetText(m_nextLvText, page.nextLv);
  ShowRandomSerif(static_cast<int>(FriendIndex(p.m_id)));
  Reveal(m_charaNameText);
  Reveal(m_charaDescription);
  SetText(m_nowPowerText, page.nowPower);
  SetText(m_nextPowerText, page.nextPower);
  SetText(m_nowAtkRateText, ShortestDecimal(p.m_atkRate));
  m_needMameNum = page.needMameNum;
  SetText(m_needMametext, page.needMame);
}

void mbLevelUpPopUp::ShowRefreshHaveMame() { SetText(m_haveMame, std::to_string(save::Load_MameNum())); }

void mbLevelUpPopUp::ShowRandomSerif(int _charaIdx) {
  // A bad index or a kind without lines leaves the text on show as it was.
  if (_charaIdx < 0 || _charaIdx >= kFriendKindCount) return;
  const auto& lines = m_randomTextArray[static_cast<size_t>(_charaIdx)];
  if (!lines || lines->m_texts.empty()) return;
  const int i = engine().random().Range(0, static_cast<int>(lines->m_texts.size()));
  SetText(m_textRandomSerif, lines->m_texts[static_cast<size_t>(i)].m_message);
}

void mbLevelUpPopUp::CheckEnhanceButton() {
  GameObject* go = m_lvUpButton.Get();
  if (!go) return;
  const LevelUpPage page = LevelUpPageFor(m_friendParam ? m_friendParam->m_atkPower : 0, StoredLevel());
  // Having exactly the price is enough.
  const bool on = m_friendParam && !page.isMax && save::Load_MameNum() >= m_needMameNum;
  if (Image* image = go->GetComponent<Image>()) image->color = on ? kOn : kOff;
  if (Button* button = go->GetComponent<Button>()) button->SetInteractable(on);
}

// Checks beans and maximum again itself, whatever state the button is in. With base power 2.5 at
// level 7 the price is floor(12.5 × 7) = 87: 87 beans buy level 8 and leave 0.
void mbLevelUpPopUp::DoLvUp() {
  if (!m_friendParam) return;
  const LevelUpPage page = LevelUpPageFor(m_friendParam->m_atkPower, StoredLevel());
  if (save::Load_MameNum() < m_needMameNum || page.isMax) return;
  // page.level is the stored level brought into 1 to 99, so a stored 0 counts as 1 and becomes 2.
  save::Save_FriendLv(LevelKey(), page.level + 1);
  // Must come before ShowRefreshCharaInfo, which overwrites m_needMameNum with the price of the
  // following level.
  save::IncrementMame(-m_needMameNum);
  PlayEffect(engine(), sfx::kLevelUp);
  ShowRefreshHaveMame();
  ShowRefreshCharaInfo();
  CheckEnhanceButton();
}

// Zero steps forward and any other value back, wrapping at both ends.
void mbLevelUpPopUp::ChangePage(int _rightLeft) {
  int page = 0;
  for (int i = 0; i < kFriendKindCount; ++i)
    if (m_paramFriends[static_cast<size_t>(i)] == m_friendParam) page = i;  // the last match wins
  // A kind whose file did not load has no page: it is passed over.
  for (int tries = 0; tries < kFriendKindCount; ++tries) {
    if (_rightLeft != 0)
      page = page == 0 ? kFriendKindCount - 1 : page - 1;
    else
      page = page == kFriendKindCount - 1 ? 0 : page + 1;
    if (m_paramFriends[static_cast<size_t>(page)]) break;
  }
  // True only when no kind at all is loaded, since the loop has by then tried every page, the
  // starting one last; the pop-up stays unchanged.
  if (!m_paramFriends[static_cast<size_t>(page)]) return;
  m_nowParamFriendIdx = page;
  m_friendParam = m_paramFriends[static_cast<size_t>(page)];
  ShowCharaImage();
  ShowRefreshCharaInfo();
  ShowRefreshHaveMame();
  CheckEnhanceButton();
}

void mbLevelUpPopUp::Close() { engine().Destroy(&gameObject()); }

}  // namespace mamori
