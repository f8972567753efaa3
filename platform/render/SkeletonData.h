#pragma once
// A 2D skeleton as authored: bones, slots in drawing order, sprite
// attachments gathered in named skins, and keyframed animations. Read once
// from a file (SkeletonLoader.h) and shared, never changed, by every
// character that shows it; what changes per character lives in SkeletonPose.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/Color.h"
#include "platform/render/ImagePath.h"

namespace mamori {

// Setup pose of a bone, in its parent's space (y up, degrees counter-clockwise).
struct SkeletonBone {
  std::string name;
  int32_t parent = -1;  // always an earlier bone; -1 for a root
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

// A picture carried by a bone: the image's pivot sits at `offset` in the
// bone's space, turned by `rotation` about it.
struct SkeletonAttachment {
  ImagePath image;  // path as given to the image cache
  glm::vec2 offset{0, 0};
  glm::vec2 size{1, 1};
  float rotation = 0;
  glm::vec2 pivot{0.5f, 0.5f};  // 0,0 bottom-left .. 1,1 top-right of the image
  // The image's corners in the bone's space, worked out once: top-left,
  // top-right, bottom-right, bottom-left of the picture.
  std::array<glm::vec2, 4> corners{};
};

struct SkeletonSlot {
  std::string name;
  int32_t bone = 0;
  Color color = Color::White();
  // Every attachment name any skin gives this slot; a slot shows a name by
  // its index here. The setup pose shows `attachment` (-1: nothing).
  std::vector<std::string> attachmentNames;
  int32_t attachment = -1;
  // Where this slot's names start in the skins' tables.
  int32_t firstKey = 0;
};

// A set of attachments by (slot, attachment name): an outfit or an
// expression. A name the skin lacks is taken from the default skin.
struct SkeletonSkin {
  std::string name;
  // Indexed by SkeletonSlot::firstKey + name index: an index into
  // SkeletonData::attachments, or -1 when this skin has none for it.
  std::vector<int32_t> attachments;
};

enum class SkeletonCurve : uint8_t {
  Linear,   // blends towards the next key
  Stepped,  // holds until the next key
};

enum class SkeletonTimelineKind : uint8_t {
  Rotate,      // degrees added to the bone's setup rotation
  Translate,   // x, y added to the bone's setup position
  Scale,       // x, y multiplying the bone's setup scale
  Color,       // the slot's r, g, b, a
  Attachment,  // the slot's attachment name index (-1 nothing); always stepped
};

struct SkeletonKey {
  float time = 0;
  std::array<float, 4> value{};
  SkeletonCurve curve = SkeletonCurve::Linear;  // from this key to the next
};

struct SkeletonTimeline {
  SkeletonTimelineKind kind = SkeletonTimelineKind::Rotate;
  int32_t target = 0;             // bone, or slot for Color and Attachment
  std::vector<SkeletonKey> keys;  // times strictly increasing, the first at 0 or later
};

struct SkeletonAnimation {
  std::string name;
  float duration = 0;  // at least the last key's time
  bool loop = true;    // wraps at the end; otherwise holds the end pose
  std::vector<SkeletonTimeline> timelines;
};

struct SkeletonData {
  static constexpr std::string_view kDefaultSkin = "default";

  std::string file;  // where it was read from, for messages
  std::vector<SkeletonBone> bones;
  std::vector<SkeletonSlot> slots;  // drawing order: the first is drawn first (at the back)
  std::vector<SkeletonAttachment> attachments;
  std::vector<SkeletonSkin> skins;  // skins[0] is the default skin
  std::vector<SkeletonAnimation> animations;
  int32_t keyCount = 0;  // (slot, attachment name) pairs: the length of every skin's table

  // Indices by name, -1 when there is none.
  int32_t FindBone(std::string_view name) const;
  int32_t FindSlot(std::string_view name) const;
  int32_t FindSkin(std::string_view name) const;
  int32_t FindAnimation(std::string_view name) const;

  // The attachment a slot shows for its name index under a skin (the default
  // skin filling in), or null.
  const SkeletonAttachment* Attachment(int32_t skin, int32_t slot, int32_t nameIndex) const;

  // For the loaders of what uses a skeleton: "" when the name is known ("" itself
  // means the default skin, or no animation); otherwise a sentence naming the
  // unknown name and the ones there are.
  std::string CheckSkin(std::string_view name) const;
  std::string CheckAnimation(std::string_view name) const;
};

}  // namespace mamori
