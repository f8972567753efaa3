#pragma once
// A digest of a battle's state, folded in frame after frame, so that two runs
// of a stage with the same seed can be compared by one number.
#include <cstdint>
#include <string>
#include <type_traits>

namespace mamori {

class Engine;

class BattleHash {
 public:
  // Folds in this frame: the controller's life, cost and counts, the waves
  // left, the beans, every UFO's and enemy's position, the enemies' HP, the
  // random generator's state and the game time.
  void AddFrame(Engine& engine);
  uint64_t value() const { return h_; }
  // 16 lower-case hex digits.
  std::string hex() const;

 private:
  void Mix(const void* data, size_t size);
  // Only values of one width on every machine: a count goes in as 64 bits
  // (size_t is 4 bytes in a 32-bit build), and a NaN as one pattern.
  template <class T>
    requires(std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> ||
             std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t> || std::is_same_v<T, double>)
  void Mix(T v) {
    Mix(&v, sizeof v);
  }
  void Mix(float v);
  void MixCount(size_t n) { Mix(static_cast<uint64_t>(n)); }
  uint64_t h_ = 0xcbf29ce484222325ull;  // FNV-1a offset basis
};

}  // namespace mamori
