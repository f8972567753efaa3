#pragma once
// The points of a line strip: two (a gauge, a laser) are kept inside the
// renderer, so a crowd's gauges move without touching the heap; more go to
// a vector. Used like a vector of points.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include <glm/vec3.hpp>

namespace mamori {

class LinePoints {
 public:
  static constexpr size_t kInline = 2;

  LinePoints() = default;
  LinePoints(std::initializer_list<glm::vec3> points) { assign(points.begin(), points.end()); }
  LinePoints& operator=(std::initializer_list<glm::vec3> points) {
    assign(points.begin(), points.end());
    return *this;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  glm::vec3* data() { return size_ <= kInline ? inline_.data() : more_.data(); }
  const glm::vec3* data() const { return size_ <= kInline ? inline_.data() : more_.data(); }
  glm::vec3& operator[](size_t i) { return data()[i]; }
  const glm::vec3& operator[](size_t i) const { return data()[i]; }
  glm::vec3* begin() { return data(); }
  glm::vec3* end() { return data() + size_; }
  const glm::vec3* begin() const { return data(); }
  const glm::vec3* end() const { return data() + size_; }

  void clear() { resize(0); }
  void push_back(const glm::vec3& p) { resize(size_ + 1, p); }
  // New points (past the old end) are `fill`.
  void resize(size_t n, const glm::vec3& fill = glm::vec3(0)) {
    if (n <= kInline) {
      if (size_ > kInline)
        for (size_t i = 0; i < n; ++i) inline_[i] = more_[i];
      for (size_t i = size_; i < n; ++i) inline_[i] = fill;
      more_.clear();
    } else {
      if (size_ <= kInline) more_.assign(inline_.begin(), inline_.begin() + static_cast<std::ptrdiff_t>(size_));
      more_.resize(n, fill);
    }
    size_ = n;
  }
  template <class It>
  void assign(It first, It last) {
    resize(0);
    for (; first != last; ++first) push_back(*first);
  }

 private:
  // The size first, next to the inline points a short strip reads with it.
  size_t size_ = 0;
  std::array<glm::vec3, kInline> inline_{};
  std::vector<glm::vec3> more_;  // all of them, when there are more than kInline
};

}  // namespace mamori
