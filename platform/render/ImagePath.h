#pragma once
// An image's path as given to the image cache, shared: copies share one
// string that never changes, so a crowd's sprites and the draw commands made
// from them copy a pointer instead of the path (each copy of a long path was
// a heap block of its own to read and to write, every frame). The count is
// not atomic: like all that the scene draws, paths stay on the main thread.
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace mamori {

class ImagePath {
 public:
  ImagePath() = default;
  ImagePath(std::string path) {  // NOLINT: implicit on purpose, like assigning a string
    if (!path.empty()) shared_ = new Shared{1, std::move(path)};
  }
  ImagePath(std::string_view path) : ImagePath(std::string(path)) {}  // NOLINT
  ImagePath(const char* path) : ImagePath(std::string(path)) {}       // NOLINT
  ImagePath(const ImagePath& other) : shared_(other.shared_) {
    if (shared_) ++shared_->refs;
  }
  ImagePath(ImagePath&& other) noexcept : shared_(std::exchange(other.shared_, nullptr)) {}
  ImagePath& operator=(const ImagePath& other) {
    if (other.shared_ != shared_) ImagePath(other).swap(*this);
    return *this;
  }
  ImagePath& operator=(ImagePath&& other) noexcept {
    ImagePath(std::move(other)).swap(*this);
    return *this;
  }
  ~ImagePath() { clear(); }

  const std::string& str() const { return shared_ ? shared_->path : Empty(); }
  operator const std::string&() const { return str(); }  // NOLINT: reads like the string it is
  bool empty() const { return !shared_; }
  void clear() {
    if (shared_ && --shared_->refs == 0) Free(shared_);
    shared_ = nullptr;
  }
  void swap(ImagePath& other) noexcept { std::swap(shared_, other.shared_); }

  friend bool operator==(const ImagePath& a, const ImagePath& b) {
    return a.shared_ == b.shared_ || a.str() == b.str();
  }
  friend bool operator==(const ImagePath& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const ImagePath& a, const char* b) { return a.str() == b; }
  friend std::ostream& operator<<(std::ostream& out, const ImagePath& p) { return out << p.str(); }

 private:
  struct Shared {
    size_t refs;
    std::string path;
  };
  // Out of line: the compiler, seeing the delete next to a copy's count, took
  // the copy for a use after the free.
  static void Free(Shared* shared);
  static const std::string& Empty() {
    static const std::string empty;
    return empty;
  }
  Shared* shared_ = nullptr;
};

}  // namespace mamori
