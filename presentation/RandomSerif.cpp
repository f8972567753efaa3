/*
 * Draws one index and uses it for both icon and line, so the two stay paired; a reference that is
 * not set is skipped.
 */
#include "presentation/RandomSerif.h"

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace mamori {

void RandomSerif::Start() {
  Image* icon = m_img_CharaIcon.Get();
  Text* serif = m_text_serif.Get();
  const auto& texts = m_charaSerifs.m_texts;
  if (texts.empty()) {
    // Nothing to say: no empty bubble, no stale line.
    if (icon) icon->gameObject().SetActive(false);
    if (serif) serif->gameObject().SetActive(false);
    return;
  }
  // The result indexes the list unchecked, so Range must stay below its upper bound.
  const auto i = static_cast<size_t>(engine().random().Range(0, static_cast<int>(texts.size())));
  if (icon) icon->sprite = texts[i].m_charaImg;
  if (serif) serif->text = texts[i].m_message;
}

}  // namespace mamori
