#pragma once
// The points of a line strip, in the world or on the screen: two (a gauge, a
// laser) are kept inside the renderer or the draw command, so a crowd's
// gauges move and are drawn without touching the heap; more go to a vector.
// Used like a vector of points.
#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace mamori {

template <class Point>
class BasicLinePoints {
 public:
  static constexpr size_t kInline = 2;

  BasicLinePoints() = default;
  BasicLinePoints(std::initializer_list<Point> points) { assign(points.begin(), points.end()); }
  BasicLinePoints& operator=(std::initializer_list<Point> points) {
    assign(points.begin(), points.end());
    return *this;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Point* data() { return size_ <= kInline ? inline_.data() : more_.data(); }
  const Point* data() const { return size_ <= kInline ? inline_.data() : more_.data(); }
  Point& operator[](size_t i) { return data()[i]; }
  const Point& operator[](size_t i) const { return data()[i]; }
  const Point& at(size_t i) const {
    if (i >= size_) throw std::out_of_range("line point " + std::to_string(i) + " of " + std::to_string(size_));
    return data()[i];
  }
  Point* begin() { return data(); }
  Point* end() { return data() + size_; }
  const Point* begin() const { return data(); }
  const Point* end() const { return data() + size_; }

  void clear() {
    size_ = 0;
    more_.clear();
  }
  void push_back(const Point& p) { resize(size_ + 1, p); }
  // New points (past the old end) are `fill`.
  void resize(size_t n, const Point& fill = Point(0)) {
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
    const size_t n = static_cast<size_t>(std::distance(first, last));
    if (n <= kInline) {
      std::copy(first, last, inline_.begin());
      more_.clear();
    } else {
      more_.assign(first, last);
    }
    size_ = n;
  }

 private:
  // The size first, next to the inline points a short strip reads with it.
  size_t size_ = 0;
  std::array<Point, kInline> inline_{};
  std::vector<Point> more_;  // all of them, when there are more than kInline
};

using LinePoints = BasicLinePoints<glm::vec3>;        // world space
using ScreenLinePoints = BasicLinePoints<glm::vec2>;  // screen pixels

}  // namespace mamori
