#pragma once
#include "platform/platform.h"

namespace fnav {

// What the world objects take from the platform: random turns, the turning clock of
// the obstacles and the pause between the frames of the shot.
struct WorldContext {
  RandomSource* Random = nullptr;
  fnav::Clock* Clock = nullptr;
  EventLoop* Loop = nullptr;
};

}  // namespace fnav
