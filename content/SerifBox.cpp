/*
 * Loads the lists of spoken lines and builds the speech box that shows one of them. BuildSerifBox
 * only wires the icon, the text and the lines into the RandomSerif it is given; picking a line is
 * left to that object, which must already exist.
 */
#include "content/SerifBox.h"

#include "content/UiStyle.h"
#include "platform/core/DataReader.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/RandomSerif.h"

namespace mamori {

RandomTextArray LoadLines(Engine& engine, const std::filesystem::path& contentDir, const char* linesFile) {
  try {
    // The content folder goes in twice, once to find the file and once as the loader's own
    // argument.
    return LoadRandomTextArray(contentDir / linesFile, contentDir);
  } catch (const DataError& error) {
    // Caught here so that a bad file can't stop the scene from being registered; other kinds of
    // exception still pass through.
    engine.log().Error(error.what());
    return {};
  }
}

void BuildSerifBox(Engine& engine, Transform* parent, const RectDef& def, RandomSerif& serif,
                   const RandomTextArray& lines) {
  World& world = engine.world();
  // No sprite is set, as the speaker comes with the line chosen later.
  Image* icon = ui::CreateImage(world, "CharaIcon", parent, def);
  icon->raycastTarget = false;
  // The bubble belongs to the speaker, so hiding the icon hides the line too.
  Image* bubble = ui::CreateImage(world, "Bubble", &icon->transform(),
                                  RectDef{{1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {10, 10}, {920, 170}}, Color::White(),
                                  Sprite{style::kSpeechBubble});
  bubble->raycastTarget = false;
  Text* line = ui::CreateText(world, "Serif", &bubble->transform(), RectDef::Stretch(), "", 34, style::kInk,
                              TextAlign::MiddleLeft);
  // Insets the text by 60 on the left, 30 on the right and 20 above and below, which leaves 830 by
  // 130 of the 920 by 170 bubble.
  line->rectTransform()->SetOffsetMin({60, 20});
  line->rectTransform()->SetOffsetMax({-30, -20});
  serif.m_img_CharaIcon = icon;
  serif.m_text_serif = line;
  serif.m_charaSerifs = lines;
}

}  // namespace mamori
