#pragma once
// The six kinds' loaded parameter assets, by kind, for whatever builds friend
// objects (friend buttons, placed friends, skill records). An engine service,
// filled when the content is registered; it owns the assets.
#include <array>
#include <memory>

#include "friends/ParamFriend.h"
#include "platform/core/Engine.h"

namespace mamori {

class ParamFriendTable : public EngineService {
 public:
  explicit ParamFriendTable(Engine&) {}

  void Set(std::shared_ptr<const ParamFriend> param) {
    if (param) kinds_[FriendIndex(param->m_id)] = std::move(param);
  }
  // Null for a kind whose file did not load.
  const std::shared_ptr<const ParamFriend>& Get(eFriendID id) const { return kinds_.at(FriendIndex(id)); }

 private:
  std::array<std::shared_ptr<const ParamFriend>, kFriendKindCount> kinds_;
};

}  // namespace mamori
