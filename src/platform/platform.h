#pragma once
// The few things the core asks of the outside world. Each has a real implementation
// in the window layer and a headless one (platform/headless.h) for tests, benchmarks
// and the command-line tool.
#include <cstdint>
#include <string_view>

#include "numeric/numeric.h"

namespace fnav {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since midnight, with sub-second resolution.
  virtual Single Timer() = 0;
};

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Uniform in [0, 1).
  virtual Single Rnd() = 0;
  // Stirs the seed into the current state; the same state and seed give the same result.
  virtual void Randomize(double seed) = 0;
};

// The one generator used everywhere: a 24-bit linear congruential generator.
class LcgRandom final : public RandomSource {
 public:
  explicit LcgRandom(std::uint32_t state = 0x50000) : state_(state & 0xFFFFFF) {}
  Single Rnd() override;
  void Randomize(double seed) override;
  std::uint32_t State() const { return state_; }

 private:
  std::uint32_t state_;
};

class KeyState {
 public:
  virtual ~KeyState() = default;
  // Is the key with this virtual-key code held down now?
  virtual bool IsKeyDown(int virtualKey) const = 0;
};

class EventLoop {
 public:
  virtual ~EventLoop() = default;
  // Handles the events that are waiting, once (a yield).
  virtual void DoEvents() = 0;
  // Blocks until at least one event has been handled; never spins.
  virtual void WaitForEvents() = 0;
  // Shows what was drawn and pauses briefly without handling events.
  virtual void Pause(int milliseconds) = 0;
  // Ends the program at once: Ending() is true from now on and every loop of the core
  // returns at its next check.
  virtual void EndProgram() = 0;
  virtual bool Ending() const = 0;
};

enum class MsgBoxIcon { None, Critical, Information };

class Alerts {
 public:
  virtual ~Alerts() = default;
  virtual void Beep() = 0;
  // A modal message box with an OK button. An empty title means the application's.
  virtual void MsgBox(std::string_view text, std::string_view title, MsgBoxIcon icon) = 0;
};

// Windows that the main window's commands open; the window layer shows them modeless.
class WindowRequests {
 public:
  virtual ~WindowRequests() = default;
  virtual void ShowMembershipFunctions() = 0;   // Form2, the fuzzy sets editor
  virtual void ShowRobotAndObstacles() = 0;     // Form3
  virtual void ShowIntelligentMechanisms() = 0; // Form4
};

// Virtual-key codes used by the keyboard.
namespace vk {
constexpr int Back = 8, Control = 17, Escape = 27, Space = 32;
constexpr int Left = 37, Up = 38, Right = 39, Down = 40;
constexpr int B = 66, P = 80;
constexpr int F2 = 113, F3 = 114, F4 = 115, F6 = 117, F7 = 118, F8 = 119, F9 = 120, F10 = 121;
}  // namespace vk

}  // namespace fnav
