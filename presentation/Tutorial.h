#pragma once
// One step of the tutorial overlay: its message, where the message window and
// the hole go, whether touches in the hole reach the control beneath, and an
// extra picture. Authored data, read-only once loaded; mbTutorial shows it.
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace mamori {

class DataReader;

struct Tutorial {
  std::string m_msg;
  glm::vec2 m_msgWindowPos{0, -200};
  glm::vec2 m_unmaskPos{0, 0};
  glm::vec3 m_unmaskScale{4, 4, 4};
  bool m_isRaycast = false;
  std::string m_showImage;  // template path; empty: no picture
  glm::vec2 m_imagePos{0, 0};
};

// The record's members as they are named in data files.
inline constexpr std::string_view kTutorialFields[] = {"m_msg",       "m_msgWindowPos", "m_unmaskPos", "m_unmaskScale",
                                                       "m_isRaycast", "m_showImage",    "m_imagePos"};

// Reads a step from an object node: "m_msg" is required, the rest fall back
// to the defaults above. Throws DataError naming the file and the field.
Tutorial ReadTutorial(const DataReader& r);

}  // namespace mamori
