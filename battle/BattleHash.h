#pragma once
// A digest of a battle's state, folded in frame after frame, so that two runs
// of a stage with the same seed can be compared by one number.
#include <cstdint>
#include <string>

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
  template <class T>
  void Mix(const T& v) {
    Mix(&v, sizeof v);
  }
  uint64_t h_ = 0xcbf29ce484222325ull;  // FNV-1a offset basis
};

}  // namespace mamori
