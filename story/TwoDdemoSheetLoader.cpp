/*
 * Turns a parsed JSON document into a TwoDdemoSheet from the top down: the sheet reads its
 * sections, a section its sound and characters, each through a reader for that part, so an error
 * can name the exact field. A level refuses unknown fields before it reads its own. Names are then
 * checked against the catalog, and the first problem ends the whole read, so a caller gets a
 * complete sheet or none.
 */
#include "story/TwoDdemoSheetLoader.h"

#include <initializer_list>
#include <system_error>

#include "platform/core/Quote.h"
#include "platform/render/SkeletonData.h"

namespace mamori {
namespace {

float Volume(const DataReader& r, std::string_view key, float fallback) { return r.Float(key, fallback, 0, 1); }

// A clip path inside the content folder whose file is there; "" for none.
std::string Clip(const DataReader& r, std::string_view key, const ContentFolder& content) {
  return r.ContentFile(key, content, "sound");
}

// An enumeration value by its name, or by its number within [0, count).
template <class E, class FromName>
E Enumerated(const DataReader& r, std::string_view key, E fallback, int count, FromName fromName,
             std::string_view what) {
  // Only an absent field gives the fallback. A present but misspelt name is an error, not a silent
  // default.
  if (!r.Has(key)) return fallback;
  const DataReader v = r.Child(key);
  if (v.node().is_string()) {
    const std::string name = v.node().get<std::string>();
    if (auto value = fromName(name)) return *value;
    v.Fail("not " + std::string(what) + ": " + Quote(name));
  }
  // The cast needs enumerators that run from 0 without gaps: with kCharaPosCount at 5, the numbers
  // 0 to 4 are accepted.
  if (v.node().is_number_integer()) return static_cast<E>(r.Int(key, 0, count - 1));
  // Reached for values such as 1.5 or true. No return follows because Fail does not come back.
  v.Fail("expected " + std::string(what) + " by name or number");
}

SoundTwoDdemoSheet ReadSound(const DataReader& r, const ContentFolder& content) {
  r.OnlyFields({"m_se", "m_seVolume", "m_bgm", "m_bgmVolume"});
  SoundTwoDdemoSheet s;
  s.m_se = Clip(r, "m_se", content);
  s.m_seVolume = Volume(r, "m_seVolume", 1);
  s.m_bgm = Clip(r, "m_bgm", content);
  s.m_bgmVolume = Volume(r, "m_bgmVolume", 0.5f);
  return s;
}

ShowChara ReadChara(const DataReader& r, const StoryCatalog& catalog) {
  r.OnlyFields({"m_chara", "m_pos", "m_isFlip", "m_isAnim", "m_spineAnim", "m_spineSkin"});
  ShowChara c;
  c.m_chara = r.String("m_chara");
  if (c.m_chara.empty()) r.Fail("expected a character template", "m_chara");
  c.m_pos = Enumerated(r, "m_pos", CharaPos::Center, kCharaPosCount, CharaPosFromName, "a stage place");
  c.m_isFlip = r.Bool("m_isFlip", false);
  c.m_isAnim = r.Bool("m_isAnim", false);
  c.m_spineAnim = r.String("m_spineAnim", "");
  c.m_spineSkin = r.String("m_spineSkin", "");
  // Without a character check there is no skeleton to look in, so the skin and animation names
  // stay unchecked as well.
  if (!catalog.character) return c;
  std::shared_ptr<const SkeletonData> skeleton;
  std::string problem;
  if (!catalog.character(c.m_chara, skeleton, problem))
    r.Fail(Quote(c.m_chara) + (problem.empty() ? " is not a character" : ": " + problem), "m_chara");
  const bool named = !c.m_spineSkin.empty() || !c.m_spineAnim.empty();
  // A character without a skeleton is fine as long as the sheet names no skin or animation for it.
  // With both named, the error points at the skin.
  if (!skeleton) {
    if (named)
      r.Fail(Quote(c.m_chara) + " has no skeleton to show it", c.m_spineSkin.empty() ? "m_spineAnim" : "m_spineSkin");
    return c;
  }
  // A negative index means the name is unknown. It is refused here because during play the
  // skeleton would merely log it.
  if (!c.m_spineSkin.empty() && skeleton->FindSkin(c.m_spineSkin) < 0)
    r.Fail("the skeleton of " + Quote(c.m_chara) + " has no skin " + Quote(c.m_spineSkin), "m_spineSkin");
  if (!c.m_spineAnim.empty() && skeleton->FindAnimation(c.m_spineAnim) < 0)
    r.Fail("the skeleton of " + Quote(c.m_chara) + " has no animation " + Quote(c.m_spineAnim), "m_spineAnim");
  return c;
}

Section ReadSection(const DataReader& r, const ContentFolder& content, const StoryCatalog& catalog) {
  r.OnlyFields({"m_talkChara", "m_message", "m_BG", "m_sound", "m_showChara"});
  Section s;
  s.m_talkChara = Enumerated(r, "m_talkChara", TalkChara::ナレーション, kTalkCharaCount, TalkCharaFromName, "a speaker");
  // The read above gives the narrator for an absent field, so this check is what makes the speaker
  // mandatory.
  if (!r.Has("m_talkChara")) r.Fail("missing", "m_talkChara");
  s.m_message = r.String("m_message");
  // The limit counts UTF-8 bytes, not characters: a kana takes three, so 4096 bytes hold 1365 of
  // them.
  if (s.m_message.size() > kMaxStoryMessageBytes)
    r.Fail("a message of " + std::to_string(s.m_message.size()) + " bytes, more than allowed (at most " +
               std::to_string(kMaxStoryMessageBytes) + ")",
           "m_message");
  s.m_BG = r.String("m_BG", "");
  if (!s.m_BG.empty() && catalog.hasBackground && !catalog.hasBackground(s.m_BG))
    r.Fail("no background " + Quote(s.m_BG), "m_BG");
  // Without this field the section keeps the struct's defaults, no clips and volumes 1 and 0.5,
  // the same values ReadSound falls back to.
  if (r.Has("m_sound")) s.m_sound = ReadSound(r.Child("m_sound"), content);
  if (r.Has("m_showChara")) {
    const DataReader list = r.Child("m_showChara");
    // The limit of 16 is for the whole page. Characters may share a place, as nothing here
    // compares their m_pos.
    for (size_t i = 0, n = list.ArraySize(kMaxCharasOnStage, "characters"); i < n; ++i)
      s.m_showChara.push_back(ReadChara(list.Element(i), catalog));
  }
  return s;
}

}  // namespace

TwoDdemoSheet ReadTwoDdemoSheet(const DataReader& r, const ContentFolder& content, const StoryCatalog& catalog) {
  r.OnlyFields({"m_nextScene", "m_sections"});
  TwoDdemoSheet sheet;
  sheet.m_nextScene = r.String("m_nextScene");
  // Needed even when the story closes on an ending canvas, since skipping loads this scene.
  if (sheet.m_nextScene.empty()) r.Fail("expected a scene name", "m_nextScene");
  if (catalog.hasScene && !catalog.hasScene(sheet.m_nextScene))
    r.Fail(Quote(sheet.m_nextScene) + " is not a scene of the game", "m_nextScene");
  const DataReader sections = r.Child("m_sections");
  const size_t n = sections.ArraySize(kMaxStorySections, "sections");
  // The player shows the first page at once and has nothing to show without one.
  if (n == 0) sections.Fail("a sheet needs at least one section");
  for (size_t i = 0; i < n; ++i) sheet.m_sections.push_back(ReadSection(sections.Element(i), content, catalog));
  return sheet;
}

TwoDdemoSheet LoadTwoDdemoSheet(const std::filesystem::path& file, const ContentFolder& content,
                                const StoryCatalog& catalog) {
  // The document is a named local so that it outlives the reader built on it.
  const nlohmann::json json = DataReader::ParseFile(file);
  return ReadTwoDdemoSheet(DataReader(file.string(), json), content, catalog);
}

}  // namespace mamori
