// What fuzzynav-cli says about itself: its man page and the package are made from it.
#include <gtest/gtest.h>

#include <string>

#include "platform/version.h"
#include "support/cli_runner.h"

namespace fnav {
namespace {

TEST(CliVersionTest, NamesItselfAndTheProjectVersion) {
  struct Case {
    const char* args;
    std::string firstLine, secondLineStart;
  };
  // Run by its full path, it still calls itself by its installed name.
  const Case cases[] = {
      {"--version", std::string("fuzzynav-cli ") + VersionText, ""},
      {"--help", "fuzzynav-cli: the fuzzy navigator without its window", "Usage: fuzzynav-cli "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const testing::CliResult r = testing::RunCli(c.args);
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Err, "");
    const auto lines = testing::Lines(r.Out);
    ASSERT_GE(lines.size(), c.secondLineStart.empty() ? 1u : 2u);
    EXPECT_EQ(lines[0], c.firstLine);
    if (c.secondLineStart.empty())
      EXPECT_EQ(lines.size(), 1u);
    else
      EXPECT_EQ(lines[1].rfind(c.secondLineStart, 0), 0u) << lines[1];
  }
}

}  // namespace
}  // namespace fnav
