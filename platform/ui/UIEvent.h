#pragma once
// A list of handlers that widgets call (a button's click, a slider's new
// value). Handlers are added in code; each widget owns its events.
#include <functional>
#include <utility>
#include <vector>

namespace mamori {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // Calls every handler in the order added. Works on a copy, so a handler may
  // add or remove handlers (or destroy the widget) without upsetting the loop.
  void Invoke(Args... args) const {
    if (listeners_.empty()) return;
    std::vector<Listener> copy = listeners_;
    for (auto& f : copy) f(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace mamori
