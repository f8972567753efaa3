/*
 * Keeps a tree of positions, rotations and scales and works out world matrices only when asked.
 * Setters mark the transform and everything below it dirty; localToWorld then rebuilds from the
 * parent down and caches the result. A clean transform therefore has clean ancestors, and a dirty
 * one has only dirty descendants. Code that writes the local fields directly must call MarkDirty
 * afterwards, as SetParent does.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Maths.h"
#include "platform/core/Quote.h"
#include "platform/core/World.h"

namespace mamori {

void Transform::MarkDirty() {
  if (World* w = worldOrNull()) w->NoteTransformChange();
  MarkBelowDirty();
}

// Stops at a transform that is already dirty, because everything below it is dirty too. The
// notification is outside that test, so a dirty transform is still told of each change that
// reaches it.
void Transform::MarkBelowDirty() {
  if (!dirty_) {
    dirty_ = true;
    for (Transform* c : children_) c->MarkBelowDirty();
  }
  if (notifies_) OnTransformChanged();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  if (s == localScale_) return;
  localScale_ = s;
  MarkDirty();
}

void Transform::SetLocalEulerAngles(const glm::vec3& deg) {
  glm::vec3 r = glm::radians(deg);
  glm::quat qx = maths::AngleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = maths::AngleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = maths::AngleAxis(r.z, glm::vec3(0, 0, 1));
  // Applied to a vector, this turns about Z first, then X, then Y. localEulerAngles depends on
  // this order.
  SetLocalRotation(qy * qx * qz);
}

glm::vec3 Transform::localEulerAngles() const {
  // Inverse of the Y*X*Z composition above.
  const glm::quat& q = localRotation_;
  glm::mat3 m = glm::mat3_cast(q);
  float sx = -m[2][1];
  // Rounding can push the sine just past 1, outside the arcsine's domain.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = maths::Asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = maths::Atan2(m[2][0], m[2][2]);
    z = maths::Atan2(m[0][1], m[1][1]);
  } else {
    // With X near 90 degrees either way, Y and Z turn about the same axis and can't be told apart,
    // so Y takes the whole turn: (90, 20, 5) reads back as about (90, 15, 0).
    y = maths::Atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i)
    if (d[i] < 0) d[i] += 360.0f;
  return d;
}

const glm::mat4& Transform::localToWorld() const {
  if (dirty_) {
    // A child that is not turned (a sprite or gauge on its character) takes
    // its parent's axes scaled by its own; the full product would only add zeros.
    if (parent_ && localRotation_ == glm::quat(1, 0, 0, 0)) {
      const glm::mat4& p = parent_->localToWorld();
      localToWorld_[0] = p[0] * localScale_.x;
      localToWorld_[1] = p[1] * localScale_.y;
      localToWorld_[2] = p[2] * localScale_.z;
      // A parent at x = 10 with scale 2 puts a child at local x = 3 at 3 * 2 + 10 = 16.
      localToWorld_[3] = p[0] * localPosition_.x + p[1] * localPosition_.y + p[2] * localPosition_.z + p[3];
      dirty_ = false;
      return localToWorld_;
    }
    if (!parent_ && localRotation_ == glm::quat(1, 0, 0, 0)) {  // a walker on the field: no turn
      localToWorld_ = glm::mat4(localScale_.x, 0, 0, 0, 0, localScale_.y, 0, 0, 0, 0, localScale_.z, 0,
                                localPosition_.x, localPosition_.y, localPosition_.z, 1);
      dirty_ = false;
      return localToWorld_;
    }
    // Translation * rotation * scale, written out: the rotation's columns scaled.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    glm::mat4 local;
    local[0] = glm::vec4(r[0] * localScale_.x, 0);
    local[1] = glm::vec4(r[1] * localScale_.y, 0);
    local[2] = glm::vec4(r[2] * localScale_.z, 0);
    local[3] = glm::vec4(localPosition_, 1);
    localToWorld_ = parent_ ? parent_->localToWorld() * local : local;
    dirty_ = false;
  }
  return localToWorld_;
}

// Needs a parent. The short cut leaves dirty_ set, since no matrix was built; a clean transform
// reads its cached one.
glm::vec3 Transform::ChildPosition() const {
  const Transform& p = *parent_;
  if (dirty_ && !p.parent_ && p.localRotation_ == glm::quat(1, 0, 0, 0)) {
    // Under an unturned root (a gauge on its walker): the last column of the
    // matrix product, in the same order, without building either matrix.
    const glm::vec3& s = p.localScale_;
    const glm::vec3& l = localPosition_;
    return {((s.x * l.x + 0.0f * l.y) + 0.0f * l.z) + p.localPosition_.x,
            ((0.0f * l.x + s.y * l.y) + 0.0f * l.z) + p.localPosition_.y,
            ((0.0f * l.x + 0.0f * l.y) + s.z * l.z) + p.localPosition_.z};
  }
  return glm::vec3(localToWorld()[3]);
}

void Transform::SetChildPosition(const glm::vec3& p) {
  SetLocalPosition(glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1)));
}

// World rotation is parent * local, so the parent's inverse goes on the left.
void Transform::SetChildRotation(const glm::quat& q) { SetLocalRotation(glm::inverse(parent_->rotation()) * q); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // Going under itself or a descendant would make a cycle, and the walks up and down the tree
  // would never end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  if (parent && &parent->gameObject().world() != &gameObject().world()) {
    gameObject().engine().log().Error("SetParent of " + Quote(gameObject().name()) + " was given a parent of another engine, " +
                                      Quote(parent->gameObject().name()) + "; it stays where it is");
    return;
  }
  // Read before relinking, while the old parent still defines them.
  glm::vec3 wp = position();
  glm::quat wr = rotation();
  glm::vec3 ws = lossyScale();
  if (parent_) {
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
  }
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  if (worldPositionStays) {
    localPosition_ = parent ? glm::vec3(parent->worldToLocal() * glm::vec4(wp, 1)) : wp;
    localRotation_ = parent ? glm::inverse(parent->rotation()) * wr : wr;
    glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1);
    // A world scale of 6 under a parent scaled 2 becomes 3. An axis the parent flattens to 0 can't
    // be divided, so it takes the world scale as it is.
    for (int i = 0; i < 3; ++i) localScale_[i] = ps[i] != 0 ? ws[i] / ps[i] : ws[i];
  }
  // Cleared so that the marking walk doesn't stop here: the children are reached even if this
  // transform was dirty already.
  dirty_ = false;
  MarkDirty();
  // Under a dying parent it goes with it; taken out from under one it lives on.
  GameObject& go = gameObject();
  go.world().AfterReparent(&go);
}

// Follows one name per level through direct children. An empty path gives this transform. The
// first sibling with a matching name is taken without going back, so "a/b" fails if the first "a"
// has no "b", even when a second one does.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->gameObject().name() == head) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

// Depth first: a child's whole subtree is searched before its next sibling. This transform's own
// name isn't tested.
Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->gameObject().name() == name) return c;
    if (Transform* t = c->FindDeep(name)) return t;
  }
  return nullptr;
}

// True at any depth below the ancestor, but false for the transform itself and for null.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = parent_; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

// Sibling order doesn't enter the matrices, so nothing is marked dirty. A root has no sibling list
// and is left alone.
void Transform::SetAsLastSibling() {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  s.push_back(this);
}

void Transform::SetAsFirstSibling() {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  s.insert(s.begin(), this);
}

size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace mamori
