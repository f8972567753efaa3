/*
 * Finds a skeleton's parts by name and the attachment a slot shows under a skin. Each name search
 * is a linear scan that gives the first match or -1, and the two checks build on it to turn a miss
 * into a message listing the known names.
 */
#include "platform/render/SkeletonData.h"

#include "platform/core/Quote.h"

namespace mamori {
namespace {

template <class T>
int32_t FindByName(const std::vector<T>& list, std::string_view name) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int32_t>(i);
  return -1;
}

template <class T>
std::string Unknown(const char* what, std::string_view name, const std::vector<T>& list) {
  std::string known;
  for (const T& item : list) known += (known.empty() ? "" : ", ") + Quote(item.name, 40);
  return "unknown " + std::string(what) + " " + Quote(name) + " (known: " + (known.empty() ? "none" : known) + ")";
}

}  // namespace

int32_t SkeletonData::FindBone(std::string_view name) const { return FindByName(bones, name); }
int32_t SkeletonData::FindSlot(std::string_view name) const { return FindByName(slots, name); }
int32_t SkeletonData::FindSkin(std::string_view name) const { return FindByName(skins, name); }
int32_t SkeletonData::FindAnimation(std::string_view name) const { return FindByName(animations, name); }

const SkeletonAttachment* SkeletonData::Attachment(int32_t skin, int32_t slot, int32_t nameIndex) const {
  if (nameIndex < 0 || slot < 0 || slot >= static_cast<int32_t>(slots.size())) return nullptr;
  // A slot's names lie side by side in every skin's table: with firstKey 3, name index 1 is entry
  // 4. The index must be one of this slot's own, as only the table's end is checked below.
  const int32_t key = slots[slot].firstKey + nameIndex;
  if (key >= keyCount) return nullptr;
  int32_t found = -1;
  // Skin 0 and indices out of range skip this step and use the default skin, as does a skin whose
  // entry is -1.
  if (skin > 0 && skin < static_cast<int32_t>(skins.size())) found = skins[skin].attachments[key];
  if (found < 0 && !skins.empty()) found = skins[0].attachments[key];
  return found >= 0 ? &attachments[found] : nullptr;
}

std::string SkeletonData::CheckSkin(std::string_view name) const {
  if (name.empty() || FindSkin(name) >= 0) return {};
  return Unknown("skin", name, skins);
}

std::string SkeletonData::CheckAnimation(std::string_view name) const {
  if (name.empty() || FindAnimation(name) >= 0) return {};
  return Unknown("animation", name, animations);
}

}  // namespace mamori
