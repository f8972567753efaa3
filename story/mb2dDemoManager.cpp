/*
 * Plays the sheet as an index into its sections: Awake shows the first, a tap advances
 * m_nowSection, and UpdateSheet rebuilds the page from the section it points at. Two states decide
 * what a tap does: m_UI_state makes it restore a hidden window instead of turning the page, and
 * m_touchState at NowFadeIn makes it do nothing. Leaving, by skip or after the last page, goes
 * through GoNextScene, which starts the fade and a timed scene load together.
 */
#include "story/mb2dDemoManager.h"

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextReveal.h"
#include "presentation/SoundObjects.h"
#include "progress/mbSceneMover.h"

namespace mamori {

void mb2dDemoManager::Awake() {
  // m_sheet has to be filled before this runs, because the first page is read from it right away.
  m_nowSection = 0;
  FadeOut();
  UpdateSheet();
  // Taps count from here on, while the opening fade is still running.
  m_touchState = eTouchStatus::Free;
}

void mb2dDemoManager::SetValue(float alpha) {
  if (Image* cover = m_FadeInOutImage.Get()) cover->color = Color{0, 0, 0, alpha};
}

// Clears the black cover from alpha 1 to 0. The old tween is killed first so that a single one
// writes the alpha.
void mb2dDemoManager::FadeOut() {
  fade_.Kill();
  fade_ = tween::Value(*this, 1, 0, FADE_IN_TIME, [this](float v) { SetValue(v); });
}

void mb2dDemoManager::FadeIn() {
  // The opening fade stops here, so the two never fight over the cover; the
  // page goes to black from wherever the cover is.
  fade_.Kill();
  const Image* cover = m_FadeInOutImage.Get();
  // A cover at 0.4 goes from 0.4 to 1, still over the full FADE_IN_TIME, which is the time
  // MoveScene waits.
  fade_ = tween::Value(*this, cover ? cover->color.a : 0.0f, 1, FADE_IN_TIME, [this](float v) { SetValue(v); });
}

void mb2dDemoManager::UpdateSheet() {
  if (m_nowSection < 0 || static_cast<size_t>(m_nowSection) >= m_sheet.m_sections.size()) return;
  const Section& section = m_sheet.m_sections[static_cast<size_t>(m_nowSection)];
  if (Text* label = m_talkChara.Get()) label->text = std::string(TalkCharaName(section.m_talkChara));
  if (Text* label = m_message.Get()) label->text = section.m_message;
  Chara2DGene(section);
  BG2DGene(section);
  PlayBGM(section);
  PlaySE(section);
  // Comes after the message text is set, so the reveal runs over the new page's text.
  PlayTextAnim();
}

void mb2dDemoManager::Chara2DGene(const Section& section) {
  DestroyAll2DChara();
  for (const ShowChara& show : section.m_showChara) {
    GameObject* chara = engine().Instantiate(show.m_chara);
    if (!chara) continue;  // logged by the template lookup
    // Parent first, then scale and position: both are local values and count relative to the root.
    SetParent(*chara, show);
    chara->transform().SetLocalScale({1, 1, 1});
    SetCharaPos(*chara, show);
    // The mirroring precedes Animate, so the punch starts from the flipped scale.
    if (show.m_isFlip) chara->transform().SetLocalScale({-1, 1, 1});
    Animate(*chara, show);
    // Both names must be in place before Initialize, which looks them up. An empty one keeps the
    // template's own.
    if (auto* skeleton = chara->GetComponentInChildren<SkeletonGraphic>()) {
      if (!show.m_spineSkin.empty()) skeleton->initialSkinName = show.m_spineSkin;
      if (!show.m_spineAnim.empty()) skeleton->startingAnimation = show.m_spineAnim;
      (void)skeleton->Initialize();  // an unknown name is logged by the skeleton
    }
  }
}

void mb2dDemoManager::DestroyAll2DChara() {
  // Every root is cleared, an inactive one too: the characters placed under
  // it would pile up unseen, and the roots after it must be cleared as well.
  for (const Ref<GameObject>& slot : m_charaRoots) {
    GameObject* root = slot.Get();
    if (!root) continue;
    // Collected first and destroyed afterwards, so the loop does not walk a child list that
    // Destroy may change. Inactive children are kept.
    std::vector<GameObject*> doomed;
    for (Transform* child : root->transform().children())
      if (child->gameObject().activeSelf() && !child->gameObject().destroyPending()) doomed.push_back(&child->gameObject());
    for (GameObject* go : doomed) engine().Destroy(go);
  }
}

void mb2dDemoManager::SetParent(GameObject& chara, const ShowChara& show) {
  const auto place = PlaceOf(show.m_pos);
  if (!place) return;
  if (GameObject* root = m_charaRoots[static_cast<size_t>(place->root)].Get())
    chara.transform().SetParent(&root->transform(), true);
}

void mb2dDemoManager::SetCharaPos(GameObject& chara, const ShowChara& show) {
  if (const auto place = PlaceOf(show.m_pos)) chara.transform().SetLocalPosition(place->localPosition);
}

void mb2dDemoManager::Animate(GameObject& chara, const ShowChara& show) {
  if (!show.m_isAnim) return;
  Random& random = engine().random();
  // Drawn from the engine's generator only for animated characters, width before height; changing
  // the number or order of draws shifts the later ones.
  const float a = random.Range(0.2f, 0.4f);
  const float b = random.Range(0.2f, 0.8f);
  tween::PunchScale(chara.transform(), {a, b, 0}, 1.0f);
}

void mb2dDemoManager::BG2DGene(const Section& section) {
  if (section.m_BG.empty()) return;
  GameObject* root = m_bgRoot.Get();
  if (!root) return;
  for (Transform* child : root->transform().children()) {
    if (!child->gameObject().activeSelf() || child->gameObject().destroyPending()) continue;
    engine().Destroy(&child->gameObject());
    // One background is replaced per page. Stopping here also avoids walking on through a list
    // that Destroy may have changed.
    break;
  }
  GameObject* bg = engine().Instantiate(section.m_BG);
  if (!bg) return;
  bg->transform().SetParent(&root->transform(), true);
  bg->transform().SetLocalScale({1, 1, 1});
  if (auto* rt = dynamic_cast<RectTransform*>(&bg->transform())) {
    // A zero size delta leaves the size to the anchors alone.
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
  }
}

void mb2dDemoManager::PlayBGM(const Section& section) {
  if (section.m_sound.m_bgm.empty()) return;
  // The qualifier is required: a bare PlayBGM would find this member function, which hides the one
  // in the namespace.
  mamori::PlayBGM(engine(), engine().Service<AudioSystem>().LoadClip(section.m_sound.m_bgm),
                  section.m_sound.m_bgmVolume);
}

void mb2dDemoManager::PlaySE(const Section& section) {
  if (section.m_sound.m_se.empty()) return;
  mamori::PlaySE(engine(), engine().Service<AudioSystem>().LoadClip(section.m_sound.m_se),
                 section.m_sound.m_seVolume);
}

void mb2dDemoManager::PlayTextAnim() {
  Text* label = m_message.Get();
  if (auto* reveal = label ? label->GetComponent<TextReveal>() : nullptr) {
    reveal->Play();
    // Cleared on each page, or the listeners of earlier pages would pile up. This drops listeners
    // added by others too.
    reveal->onComplete.RemoveAllListeners();
    Ref<mb2dDemoManager> self = this;
    reveal->onComplete.AddListener([self] {
      if (self) self->ShowNextTapUI();
    });
  }
  if (Image* marker = m_nextTapUI.Get()) marker->gameObject().SetActive(false);
}

void mb2dDemoManager::ShowNextTapUI() {
  if (Image* marker = m_nextTapUI.Get()) marker->gameObject().SetActive(true);
}

void mb2dDemoManager::PlayPageSE() {
  if (!m_pageSE) m_pageSE = GetComponent<AudioSource>();
  if (AudioSource* source = m_pageSE.Get()) source->PlayOneShot(source->clip);
}

void mb2dDemoManager::IncrementSheet() {
  if (m_touchState == eTouchStatus::NowFadeIn) return;
  // This tap is spent on bringing the window back; the page stays the same.
  if (m_UI_state == eUI_State::HideWindow) {
    ShowAllUI();
    return;
  }
  // With three sections the index goes 0, 1, 2, and the next tap makes it 3, past the end, which
  // leads to the ending or the next scene. Both set NowFadeIn, so it grows no further.
  m_nowSection += 1;
  if (static_cast<size_t>(m_nowSection) < m_sheet.m_sections.size()) {
    UpdateSheet();
    PlayPageSE();
  } else if (m_canvasEnding) {
    PlayEnding();
  } else {
    GoNextScene();
  }
}

void mb2dDemoManager::HideMsgWindow() {
  if (m_UI_state != eUI_State::All_UI) return;
  if (GameObject* window = m_messageRoot.Get()) window->SetActive(false);
  if (Button* skip = m_skipBtn.Get()) skip->gameObject().SetActive(false);
  m_UI_state = eUI_State::HideWindow;
}

void mb2dDemoManager::ShowMsgWindow() {
  if (m_UI_state == eUI_State::HideWindow) ShowAllUI();
}

void mb2dDemoManager::ShowAllUI() {
  if (GameObject* window = m_messageRoot.Get()) window->SetActive(true);
  if (Button* skip = m_skipBtn.Get()) skip->gameObject().SetActive(true);
  m_UI_state = eUI_State::All_UI;
}

void mb2dDemoManager::PlayEnding() {
  // Borrows the fading state to stop taps, though no fade starts. leaving_ stays false, so Skip
  // still works from the ending canvas.
  m_touchState = eTouchStatus::NowFadeIn;
  if (GameObject* ending = m_canvasEnding.Get()) ending->SetActive(true);
}

void mb2dDemoManager::Skip() { GoNextScene(); }

void mb2dDemoManager::GoNextScene() {
  // One fade and one load: a second skip, or a skip after the last tap has
  // begun leaving, would start another load over the first.
  if (leaving_) return;
  leaving_ = true;
  m_touchState = eTouchStatus::NowFadeIn;
  FadeIn();
  StartRoutine(MoveScene());
}

Routine mb2dDemoManager::MoveScene() {
  // A timer of its own, not tied to the tween: it shares FADE_IN_TIME so that the load begins when
  // the cover is black.
  co_await WaitSeconds{FADE_IN_TIME};
  if (auto* mover = GetComponent<mbSceneMover>()) mover->LoadingSceneNotFullScreen(m_sheet.m_nextScene);
}

}  // namespace mamori
