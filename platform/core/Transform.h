#pragma once
// Position, rotation and scale of a game object within its parent, with the
// world matrix cached and recomputed when something above it moved.
// Every GameObject owns exactly one (a RectTransform for UI objects).
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LayoutCheck.h"

namespace mamori {

class alignas(64) Transform : public Component {
 public:
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  // Setting the value a transform already has moves nothing: it marks
  // nothing, so the world matrices below stay valid.
  void SetLocalPosition(const glm::vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkDirty();
  }
  void SetLocalRotation(const glm::quat& q) {
    if (q == localRotation_) return;
    localRotation_ = q;
    MarkDirty();
  }
  void SetLocalScale(const glm::vec3& s);
  // Degrees, applied as Z, then X, then Y (yaw last), like the editor shows them.
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 localEulerAngles() const;

  // A root's world values are its local ones: those cases stay inline, a
  // crowd of walkers asks for them every frame.
  glm::vec3 position() const { return parent_ ? ChildPosition() : localPosition_; }
  void SetPosition(const glm::vec3& worldPosition) {
    if (parent_) SetChildPosition(worldPosition);
    else SetLocalPosition(worldPosition);
  }
  glm::quat rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
  void SetRotation(const glm::quat& worldRotation) {
    if (parent_) SetChildRotation(worldRotation);
    else SetLocalRotation(worldRotation);
  }
  glm::vec3 lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

  const glm::mat4& localToWorld() const;
  glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  glm::vec3 TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1)); }
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const { return glm::vec3(worldToLocal() * glm::vec4(p, 1)); }

  Transform* parent() const { return parent_; }
  // Keeps the world position, rotation and scale unless told otherwise. Under
  // a parent marked for destruction it goes with it; taken out from under one
  // it is rescued (see Component.h). A parent of another engine is refused.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t i) const { return children_[i]; }
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names joined by '/'.
  Transform* Find(std::string_view path) const;
  // Depth-first search of all descendants by name.
  Transform* FindDeep(std::string_view name) const;
  bool IsChildOf(const Transform* ancestor) const;
  void SetAsLastSibling();
  void SetAsFirstSibling();
  size_t GetSiblingIndex() const;

 protected:
  // Called after a change that moves this transform (and all below it), on
  // the kinds that asked for it with WantTransformChanges.
  virtual void OnTransformChanged() {}
  void WantTransformChanges() { notifies_ = true; }

 private:
  friend class World;
  void MarkDirty();
  void MarkBelowDirty();
  glm::vec3 ChildPosition() const;
  void SetChildPosition(const glm::vec3& worldPosition);
  void SetChildRotation(const glm::quat& worldRotation);

  // What a walker's every frame reads and writes comes first, in one cache
  // line after the component's own fields (the class is aligned to lines).
  Transform* parent_ = nullptr;
  mutable bool dirty_ = true;
  bool notifies_ = false;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::vector<Transform*> children_;
  mutable glm::mat4 localToWorld_{1.0f};

  // Checked below, where the class is complete.
  static void CheckLayout();
};

inline void Transform::CheckLayout() {
  MAMORI_LAYOUT_CHECKS_BEGIN
  MAMORI_LAYOUT_ASSERT(offsetof(Transform, parent_) >= 64 && offsetof(Transform, localScale_) + sizeof(glm::vec3) <= 128,
                "what a walker's frame reads of its transform lies in one cache line after the component's fields");
  MAMORI_LAYOUT_CHECKS_END
}

}  // namespace mamori
