#pragma once
// Editing a fixture's text in tests.
#include <gtest/gtest.h>

#include <string>

namespace fnav::testing {

// Replaces the first occurrence of `from`; the test fails if there is none, so a
// fixture that drifts from the writer cannot pass silently.
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "fixture lacks: " << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace fnav::testing
