#pragma once
// Reads a skeleton file (our own JSON format, below) into SkeletonData. Every
// error is a DataError naming the file and the field ("FILE: field
// skins.happy.eyes.open.width: ..."). Content loaders call it once per file
// and share the result between characters.
//
// The format; units are the skeleton's own (one is a canvas unit in UI), y up,
// angles in degrees counter-clockwise. Fields with a default may be left out;
// any field not listed here is refused, so that a misspelt one is caught.
//
// {
//   "bones": [                      // parents before their children; 1 to 256
//     {"name": "root"},
//     {"name": "head", "parent": "root",
//      "x": 0, "y": 120, "rotation": 0, "scaleX": 1, "scaleY": 1}   // defaults 0, 0, 0, 1, 1
//   ],
//   "slots": [                      // drawing order, back to front; up to 256
//     {"name": "eyes", "bone": "head",
//      "attachment": "open",        // shown in the setup pose; default none
//      "color": [1, 1, 1, 1]}       // r, g, b[, a], 0 to 1; default white
//   ],
//   "skins": {                      // skin -> slot -> attachment name -> attachment
//     "default": {                  // always there (empty when not given); fills
//       "eyes": {                   // in what another skin lacks
//         "open": {"image": "art/skeletons/neko/eyes.svg",   // inside the content folder
//                  "width": 40, "height": 20,                // above 0
//                  "x": 0, "y": 0, "rotation": 0,            // the pivot's place on the bone
//                  "pivotX": 0.5, "pivotY": 0.5}             // 0 to 1, from the bottom-left
//       }
//     },
//     "happy": {"eyes": {"open": {...}}}
//   },
//   "animations": {
//     "idle": {
//       "loop": true,               // default true
//       "duration": 2,              // default: the last key's time; never less
//       "bones": {"head": {
//         "rotate":    [{"time": 0, "angle": 0}, {"time": 1, "angle": 5, "curve": "stepped"}],
//         "translate": [{"time": 0, "x": 0, "y": 0}],   // added to the setup position
//         "scale":     [{"time": 0, "x": 1, "y": 1}]}}, // multiplies the setup scale
//       "slots": {"eyes": {
//         "color":      [{"time": 0, "color": [1, 1, 1, 1]}],
//         "attachment": [{"time": 0, "name": "open"}, {"time": 1.8, "name": null}]}}
//     }
//   }
// }
//
// Key times are seconds from 0 to 3600, strictly increasing within a
// timeline; "curve" is "linear" (the default) or "stepped" and shapes the way
// to the next key. Rotation keys are added to the setup rotation. An
// attachment name in a slot or a key must be one that some skin gives that
// slot; null shows nothing.
#include <filesystem>
#include <memory>

#include "platform/core/ContentPath.h"
#include "platform/core/DataReader.h"
#include "platform/render/SkeletonData.h"

namespace mamori {

inline constexpr size_t kMaxSkeletonBones = 256;
inline constexpr size_t kMaxSkeletonSlots = 256;
inline constexpr size_t kMaxSkeletonKeys = 4096;  // per timeline

// Reads and checks the file; image paths are resolved in `folder`, and each
// image must be there.
std::shared_ptr<const SkeletonData> LoadSkeletonData(const std::filesystem::path& file, const ContentFolder& folder);
// The same from a document already parsed; `r` names the file in errors.
SkeletonData ReadSkeletonData(const DataReader& r, const ContentFolder& folder);

}  // namespace mamori
