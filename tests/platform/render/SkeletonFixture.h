#pragma once
// A small skeleton for the skeleton tests: a body with an arm and a hand, eyes
// that a second skin replaces, a looping wave and a one-shot drop. Its images
// are the test pictures under tests/data.
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/ContentPath.h"
#include "platform/core/DataReader.h"
#include "platform/render/SkeletonLoader.h"

namespace mamori::test {

inline std::filesystem::path SkeletonTestContent() { return std::filesystem::path(MAMORI_SOURCE_DIR) / "tests" / "data"; }

// Bones: root at the origin; arm 10 to the right of it, turned a quarter
// (pointing up); hand 5 along the arm, twice as long as it is wide.
// Slots, back to front: body (root), hand (hand), eyes (root).
inline const char* kFixtureSkeleton = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "rotation": 90},
    {"name": "hand", "parent": "arm", "x": 5, "scaleX": 2}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hand", "bone": "hand", "attachment": "fist", "color": [1, 0.5, 0.5]},
    {"name": "eyes", "bone": "root", "attachment": "open"}
  ],
  "skins": {
    "default": {
      "body": {"body": {"image": "backend/halves.svg", "width": 20, "height": 10, "pivotY": 0}},
      "hand": {"fist": {"image": "backend/halves.svg", "width": 4, "height": 4}},
      "eyes": {"open": {"image": "backend/halves.svg", "width": 6, "height": 2, "y": 8}}
    },
    "happy": {
      "eyes": {"open": {"image": "backend/friend.svg", "width": 6, "height": 3, "y": 8}}
    }
  },
  "animations": {
    "wave": {
      "duration": 2,
      "bones": {
        "arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}, {"time": 2, "angle": 0}]},
        "hand": {"translate": [{"time": 0, "x": 0, "curve": "stepped"}, {"time": 1, "x": 3}]}
      },
      "slots": {
        "eyes": {"color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 2, "color": [1, 1, 1, 0]}],
                 "attachment": [{"time": 0, "name": "open"}, {"time": 1.5, "name": null}]}
      }
    },
    "drop": {
      "loop": false,
      "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": -90}],
                        "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 0.5, "y": 2}]}}
    }
  }
})";

inline std::shared_ptr<const SkeletonData> FixtureSkeleton() {
  const nlohmann::json json = nlohmann::json::parse(kFixtureSkeleton);
  const ContentFolder folder(SkeletonTestContent());
  return std::make_shared<const SkeletonData>(ReadSkeletonData(DataReader("fixture.json", json), folder));
}

}  // namespace mamori::test
