#pragma once
// The native design file: versioned JSON holding the whole navigator (described in
// docs/design-format.md). Reading checks everything before it builds anything, so a
// bad file yields one DesignError and no design; writing what was read gives the
// same bytes.
#include <cstddef>
#include <string>
#include <string_view>

#include "design/design.h"
#include "design/system_spec.h"

namespace fnav {

constexpr int DesignFormatVersion = 1;
// Design and system files are a few kilobytes; anything beyond this is refused
// before it is read whole.
constexpr std::size_t MaxDesignFileBytes = 1 << 20;

// The settings a design may hold: what the robot and obstacle settings window can set
// (its bars' ranges) and the obstacles the world creates at start-up.
constexpr long MaxObstacleSpeedSetting = 150;
constexpr long MaxObstaclesInUse = 78;
constexpr long MaxAvoidanceRangeSetting = 10000;

// fileName only labels the messages.
Design ReadDesign(std::string_view text, const std::string& fileName);
std::string WriteDesign(const Design& design);

// The bytes of a file of at most MaxDesignFileBytes; throws DesignError("FILE: why").
std::string ReadBoundedFile(const std::string& path);

// The shortest text that reads back as the same Single.
std::string SingleToText(Single v);

}  // namespace fnav
