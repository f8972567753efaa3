/*
 * Turns a skeleton's JSON file into a SkeletonData in which bones, slots and attachment names
 * refer to each other by index. LoadSkeletonData parses the file and hands its root to
 * ReadSkeletonData, which reads bones, slots, skins, setup attachments and animations in that
 * order, since each step looks up names the earlier ones stored. Small helpers check ranges,
 * counts and names as they go and report a bad value through the DataReader it came from. The code
 * relies on Fail not returning: what follows a check uses the value as good.
 */
#include "platform/render/SkeletonLoader.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <system_error>

#include "platform/core/Quote.h"
#include "platform/render/Affine2.h"

namespace mamori {
namespace {

using Json = nlohmann::json;

// Bounds positions, and also rotations and animated angles in degrees, so a key may ask for many
// full turns.
constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxScale = 1e3;
constexpr double kMaxSize = 1e5;
constexpr double kMaxTime = 3600;
// Counts the skins named in the file. The default skin is always added, so a file that names 64
// others ends up with 65.
constexpr size_t kMaxSkins = 64;
constexpr size_t kMaxAnimations = 256;
constexpr size_t kMaxAttachmentsPerSlot = 256;  // per skin

// Only for messages; %g drops trailing zeros, so 1.5 reads "1.5 s" and 2 reads "2 s".
std::string Seconds(float t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g s", t);
  return buf;
}

// An object whose members are named things (skins, slots, animations).
void NamedMembers(const DataReader& r, size_t max, std::string_view what) {
  if (!r.node().is_object()) r.Fail("expected an object of " + std::string(what) + " by name");
  if (r.node().size() > max)
    r.Fail(std::to_string(r.node().size()) + " " + std::string(what) + ", more than allowed (at most " +
           std::to_string(max) + ")");
  // An empty string already has a meaning where names are used: the default skin, no animation, or
  // no setup attachment. A member called that could not be asked for.
  for (const auto& [key, value] : r.node().items())
    if (key.empty()) r.Fail("a member with an empty name");
}

std::string Name(const DataReader& r) {
  std::string name = r.String("name");
  if (name.empty()) r.Fail("must not be empty", "name");
  return name;
}

// The range given to Float includes 0, so zero is refused separately. Written as a negation, the
// test would turn away a NaN too.
float Positive(const DataReader& r, std::string_view key) {
  const float v = r.Float(key, 0, kMaxSize);
  if (!(v > 0)) r.Fail("must be above 0", key);
  return v;
}

Color ReadColor(const DataReader& r) {
  const size_t n = r.ArraySize();
  if (n != 3 && n != 4) r.Fail("expected 3 or 4 numbers (r, g, b, a), has " + std::to_string(n));
  // Alpha stays 1 when only three numbers are given: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < n; ++i) c[i] = r.Element(i).AsFloat(0, 1);
  return {c[0], c[1], c[2], c[3]};
}

// The index of the attachment name in `key` among the slot's, or -1 for null.
int32_t AttachmentIndex(const DataReader& r, std::string_view key, const SkeletonSlot& slot) {
  if (r.Child(key).node().is_null()) return -1;
  const std::string name = r.String(key);
  for (size_t i = 0; i < slot.attachmentNames.size(); ++i)
    if (slot.attachmentNames[i] == name) return static_cast<int32_t>(i);
  r.Fail("no skin gives slot " + Quote(slot.name) + " an attachment " + Quote(name), key);
}

SkeletonAttachment ReadAttachment(const DataReader& r, const ContentFolder& folder) {
  r.OnlyFields({"image", "width", "height", "x", "y", "rotation", "pivotX", "pivotY"});
  SkeletonAttachment a;
  a.image = r.ContentPath("image", folder, "");
  if (a.image.empty()) r.Fail("must name an image", "image");
  std::error_code ec;
  // With an error code, is_regular_file returns false instead of throwing, so an unreadable path
  // ends in the same message as a missing file.
  if (!std::filesystem::is_regular_file(folder.Resolve(a.image.str()).file, ec))
    r.Fail("no such file " + Quote(a.image.str()) + " in the content folder", "image");
  a.size = {Positive(r, "width"), Positive(r, "height")};
  a.offset = {r.Float("x", 0, -kMaxCoordinate, kMaxCoordinate), r.Float("y", 0, -kMaxCoordinate, kMaxCoordinate)};
  a.rotation = r.Float("rotation", 0, -kMaxCoordinate, kMaxCoordinate);
  a.pivot = {r.Float("pivotX", 0.5f, 0, 1), r.Float("pivotY", 0.5f, 0, 1)};
  const Affine2 m = Affine2::Make(a.offset.x, a.offset.y, a.rotation, 1, 1);
  // The rectangle is laid out with the pivot at the origin, so that the transform turns it about
  // the pivot and then moves the pivot to the offset. A 10 by 20 image with pivot (0.5, 0) spans x
  // from -5 to 5 and y from 0 to 20.
  const float left = -a.pivot.x * a.size.x, bottom = -a.pivot.y * a.size.y;
  const float right = left + a.size.x, top = bottom + a.size.y;
  // This order is the one SkeletonAttachment::corners promises: y is up here, so the picture's top
  // edge has the larger y before rotation.
  a.corners = {m({left, top}), m({right, top}), m({right, bottom}), m({left, bottom})};
  return a;
}

// The keys of one timeline; `read` fills a key's value from its object.
template <class ReadValue>
SkeletonTimeline ReadTimeline(const DataReader& r, SkeletonTimelineKind kind, int32_t target,
                              std::initializer_list<std::string_view> valueFields, ReadValue read) {
  SkeletonTimeline tl;
  tl.kind = kind;
  tl.target = target;
  const size_t n = r.ArraySize(kMaxSkeletonKeys, "keys");
  // ReadAnimation calls keys.back() on each timeline, which needs at least one key.
  if (n == 0) r.Fail("needs at least one key");
  tl.keys.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const DataReader k = r.Element(i);
    // Time and curve belong to every kind of timeline; valueFields adds those of this kind, so a
    // scale key may hold x and y but not angle.
    std::vector<std::string_view> fields{"time", "curve"};
    fields.insert(fields.end(), valueFields.begin(), valueFields.end());
    k.OnlyFields(fields);
    SkeletonKey key;
    key.time = k.Float("time", 0, kMaxTime);
    // Equal times are refused as well: after a key at 0.5 the next must be later than 0.5. The
    // last key therefore has the timeline's greatest time.
    if (!tl.keys.empty() && !(key.time > tl.keys.back().time))
      k.Fail("must come after the key before it (at " + Seconds(tl.keys.back().time) + ")", "time");
    const std::string curve = k.String("curve", "linear");
    // An attachment key holds an index, and blending has no meaning there: halfway between names 1
    // and 3 would be name 2. Such keys are stepped whatever their curve says.
    if (curve == "stepped" || kind == SkeletonTimelineKind::Attachment) {
      key.curve = SkeletonCurve::Stepped;
    } else if (curve != "linear") {
      k.Fail("must be \"linear\" or \"stepped\", is " + Quote(curve), "curve");
    }
    // The value starts as four zeros and `read` sets just the entries its kind uses, so a rotate
    // key leaves the last three at 0.
    read(k, key.value);
    tl.keys.push_back(key);
  }
  return tl;
}

// Needs the bones, slots and attachment names of `d` complete, as it turns the names in the file
// into indices. Each property present becomes a timeline of its own, so one bone can add up to
// three and one slot up to two.
SkeletonAnimation ReadAnimation(const DataReader& r, const std::string& name, const SkeletonData& d) {
  r.OnlyFields({"loop", "duration", "bones", "slots"});
  SkeletonAnimation a;
  a.name = name;
  a.loop = r.Bool("loop", true);
  const auto angle = [](const DataReader& k, std::array<float, 4>& v) {
    v[0] = k.Float("angle", 0, -kMaxCoordinate, kMaxCoordinate);
  };
  const auto offset = [](const DataReader& k, std::array<float, 4>& v) {
    v[0] = k.Float("x", 0, -kMaxCoordinate, kMaxCoordinate);
    v[1] = k.Float("y", 0, -kMaxCoordinate, kMaxCoordinate);
  };
  // A missing axis defaults to 1, not 0, because the value multiplies the setup scale: a key with
  // only x leaves y as authored. Negative values mirror.
  const auto scale = [](const DataReader& k, std::array<float, 4>& v) {
    v[0] = k.Float("x", 1, -kMaxScale, kMaxScale);
    v[1] = k.Float("y", 1, -kMaxScale, kMaxScale);
  };
  if (r.Has("bones")) {
    const DataReader bones = r.Child("bones");
    NamedMembers(bones, kMaxSkeletonBones, "bones");
    for (const auto& [boneName, value] : bones.node().items()) {
      const DataReader b = bones.Child(boneName);
      const int32_t bone = d.FindBone(boneName);
      if (bone < 0) b.Fail("no bone " + Quote(boneName) + " in the skeleton");
      b.OnlyFields({"rotate", "translate", "scale"});
      if (b.Has("rotate"))
        a.timelines.push_back(ReadTimeline(b.Child("rotate"), SkeletonTimelineKind::Rotate, bone, {"angle"}, angle));
      if (b.Has("translate"))
        a.timelines.push_back(
            ReadTimeline(b.Child("translate"), SkeletonTimelineKind::Translate, bone, {"x", "y"}, offset));
      if (b.Has("scale"))
        a.timelines.push_back(ReadTimeline(b.Child("scale"), SkeletonTimelineKind::Scale, bone, {"x", "y"}, scale));
    }
  }
  if (r.Has("slots")) {
    const DataReader slots = r.Child("slots");
    NamedMembers(slots, kMaxSkeletonSlots, "slots");
    for (const auto& [slotName, value] : slots.node().items()) {
      const DataReader s = slots.Child(slotName);
      const int32_t slot = d.FindSlot(slotName);
      if (slot < 0) s.Fail("no slot " + Quote(slotName) + " in the skeleton");
      s.OnlyFields({"color", "attachment"});
      if (s.Has("color"))
        a.timelines.push_back(ReadTimeline(s.Child("color"), SkeletonTimelineKind::Color, slot, {"color"},
                                           [](const DataReader& k, std::array<float, 4>& v) {
                                             const Color c = ReadColor(k.Child("color"));
                                             v = {c.r, c.g, c.b, c.a};
                                           }));
      if (s.Has("attachment")) {
        const SkeletonSlot& info = d.slots[slot];
        a.timelines.push_back(ReadTimeline(s.Child("attachment"), SkeletonTimelineKind::Attachment, slot, {"name"},
                                           [&info](const DataReader& k, std::array<float, 4>& v) {
                                             // The index shares the float array of the other
                                             // kinds. A slot has at most 64 * 256 = 16384 names,
                                             // which a float holds exactly, and -1 for nothing
                                             // fits too.
                                             v[0] = static_cast<float>(AttachmentIndex(k, "name", info));
                                           }));
      }
    }
  }
  // Keys are in increasing time, so looking at each timeline's last one is enough. With no
  // timelines this stays 0, which is then the default duration.
  float last = 0;
  for (const SkeletonTimeline& tl : a.timelines) last = std::max(last, tl.keys.back().time);
  a.duration = r.Float("duration", last, 0, kMaxTime);
  // A longer duration is fine, a shorter one would cut keys off: with the last key at 1.5, 2 is
  // accepted and 1 is not.
  if (a.duration < last)
    r.Fail("is shorter than the last key (at " + Seconds(last) + ")", "duration");
  return a;
}

}  // namespace

// The order of the steps matters. Slots look up bones, skins look up slots and give them their
// attachment names, and setup attachments and animations look up those names.
SkeletonData ReadSkeletonData(const DataReader& r, const ContentFolder& folder) {
  r.OnlyFields({"bones", "slots", "skins", "animations"});
  SkeletonData d;
  d.file = r.file();

  const DataReader bones = r.Child("bones");
  const size_t boneCount = bones.ArraySize(kMaxSkeletonBones, "bones");
  if (boneCount == 0) bones.Fail("needs at least one bone");
  for (size_t i = 0; i < boneCount; ++i) {
    const DataReader b = bones.Element(i);
    b.OnlyFields({"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"});
    SkeletonBone bone;
    bone.name = Name(b);
    if (d.FindBone(bone.name) >= 0) b.Fail("a second bone named " + Quote(bone.name), "name");
    if (b.Has("parent") && !b.Child("parent").node().is_null()) {
      const std::string parent = b.String("parent");
      // The bone itself is not in the list yet, so only earlier ones can be found. That rules out
      // cycles and a bone being its own parent, and keeps each parent ahead of its children.
      bone.parent = d.FindBone(parent);
      if (bone.parent < 0) b.Fail("no bone " + Quote(parent) + " before this one", "parent");
    }
    bone.x = b.Float("x", 0, -kMaxCoordinate, kMaxCoordinate);
    bone.y = b.Float("y", 0, -kMaxCoordinate, kMaxCoordinate);
    bone.rotation = b.Float("rotation", 0, -kMaxCoordinate, kMaxCoordinate);
    bone.scaleX = b.Float("scaleX", 1, -kMaxScale, kMaxScale);
    bone.scaleY = b.Float("scaleY", 1, -kMaxScale, kMaxScale);
    d.bones.push_back(std::move(bone));
  }

  // Setup attachment names wait here, one per slot in the same order, because a slot's names are
  // known only after the skins are read.
  std::vector<std::string> setupNames;
  if (r.Has("slots")) {
    const DataReader slots = r.Child("slots");
    const size_t n = slots.ArraySize(kMaxSkeletonSlots, "slots");
    for (size_t i = 0; i < n; ++i) {
      const DataReader s = slots.Element(i);
      s.OnlyFields({"name", "bone", "attachment", "color"});
      SkeletonSlot slot;
      slot.name = Name(s);
      if (d.FindSlot(slot.name) >= 0) s.Fail("a second slot named " + Quote(slot.name), "name");
      const std::string bone = s.String("bone");
      slot.bone = d.FindBone(bone);
      if (slot.bone < 0) s.Fail("no bone " + Quote(bone) + " in the skeleton", "bone");
      if (s.Has("color")) slot.color = ReadColor(s.Child("color"));
      setupNames.push_back(s.String("attachment", ""));
      d.slots.push_back(std::move(slot));
    }
  }

  // Skins: the default first, then every (slot, name) pair given a place in
  // the tables that all skins share.
  d.skins.push_back(SkeletonSkin{std::string(SkeletonData::kDefaultSkin), {}});
  // A skin's table cannot be filled while reading: where a slot's entries start depends on how
  // many names the slots before it end up with. These records hold the indices until then.
  struct Given {
    int32_t skin, slot, name, attachment;
  };
  std::vector<Given> given;
  if (r.Has("skins")) {
    const DataReader skins = r.Child("skins");
    NamedMembers(skins, kMaxSkins, "skins");
    for (const auto& [skinName, skinValue] : skins.node().items()) {
      // A skin called "default" fills the entry made above instead of adding a second one, so
      // index 0 is the default skin wherever the file lists it.
      int32_t skin = 0;
      if (skinName != SkeletonData::kDefaultSkin) {
        skin = static_cast<int32_t>(d.skins.size());
        d.skins.push_back(SkeletonSkin{skinName, {}});
      }
      const DataReader sk = skins.Child(skinName);
      NamedMembers(sk, kMaxSkeletonSlots, "slots");
      for (const auto& [slotName, slotValue] : sk.node().items()) {
        const DataReader sl = sk.Child(slotName);
        const int32_t slot = d.FindSlot(slotName);
        if (slot < 0) sl.Fail("no slot " + Quote(slotName) + " in the skeleton");
        NamedMembers(sl, kMaxAttachmentsPerSlot, "attachments");
        auto& names = d.slots[slot].attachmentNames;
        for (const auto& [attachmentName, value] : sl.node().items()) {
          // Skins giving a slot the same name share one index, which lets a slot keep its index
          // when the skin changes. If two skins both have "smile", it is listed once but has two
          // attachments.
          auto at = std::find(names.begin(), names.end(), attachmentName);
          if (at == names.end()) at = names.insert(names.end(), attachmentName);
          d.attachments.push_back(ReadAttachment(sl.Child(attachmentName), folder));
          given.push_back({skin, slot, static_cast<int32_t>(at - names.begin()),
                           static_cast<int32_t>(d.attachments.size() - 1)});
        }
      }
    }
  }
  // Slots with 2, 0 and 3 names get firstKey 0, 2 and 2, and keyCount ends at 5.
  for (SkeletonSlot& slot : d.slots) {
    slot.firstKey = d.keyCount;
    d.keyCount += static_cast<int32_t>(slot.attachmentNames.size());
  }
  // Every table gets its full length first, with -1 meaning the skin lacks that name. In the same
  // example, name 1 of the third slot is then entry 2 + 1 = 3.
  for (SkeletonSkin& skin : d.skins) skin.attachments.assign(d.keyCount, -1);
  for (const Given& g : given) d.skins[g.skin].attachments[d.slots[g.slot].firstKey + g.name] = g.attachment;

  for (size_t i = 0; i < d.slots.size(); ++i) {
    if (setupNames[i].empty()) continue;
    // Each slot was pushed for one array element in order, so element i is slot i; reading it
    // again lets an unknown name be reported at its own field.
    const DataReader s = r.Child("slots").Element(i);
    d.slots[i].attachment = AttachmentIndex(s, "attachment", d.slots[i]);
  }

  if (r.Has("animations")) {
    const DataReader animations = r.Child("animations");
    NamedMembers(animations, kMaxAnimations, "animations");
    for (const auto& [name, value] : animations.node().items())
      d.animations.push_back(ReadAnimation(animations.Child(name), name, d));
  }
  return d;
}

std::shared_ptr<const SkeletonData> LoadSkeletonData(const std::filesystem::path& file, const ContentFolder& folder) {
  // The parsed document is held in a local so that it outlives the readers walking it.
  const Json json = DataReader::ParseFile(file);
  return std::make_shared<const SkeletonData>(ReadSkeletonData(DataReader(file.string(), json), folder));
}

}  // namespace mamori
