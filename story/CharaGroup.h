#pragma once
// A character that is several standing together (all the friends at once).
// A page names its skin and animation for the first skeleton in a
// character's hierarchy; the group gives the same to every other one, so the
// whole group smiles or speaks as the page says. On the group's root.
#include "platform/core/Component.h"

namespace mamori {

class CharaGroup : public Component {
 public:
  // The player has set the first skeleton's names by the time this runs.
  void Start() override;
};

}  // namespace mamori
