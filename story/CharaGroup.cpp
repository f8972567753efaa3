/*
 * Copies the first skeleton's skin and animation names to the other skeletons of the group, once,
 * at Start, and initializes again only those whose names differed.
 */
#include "story/CharaGroup.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/SkeletonGraphic.h"

namespace mamori {

void CharaGroup::Start() {
  std::vector<SkeletonGraphic*> members;
  gameObject().GetComponentsInChildren(members);
  // A lone skeleton has nothing to copy to, and front() on an empty list would be undefined.
  if (members.size() < 2) return;
  const SkeletonGraphic& lead = *members.front();
  for (size_t i = 1; i < members.size(); ++i) {
    SkeletonGraphic& member = *members[i];
    if (member.initialSkinName == lead.initialSkinName && member.startingAnimation == lead.startingAnimation) continue;
    member.initialSkinName = lead.initialSkinName;
    member.startingAnimation = lead.startingAnimation;
    (void)member.Initialize();  // an unknown name is logged by the skeleton
  }
}

}  // namespace mamori
