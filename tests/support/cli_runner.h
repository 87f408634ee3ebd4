#pragma once
// Runs fuzzynav-cli as a user would, capturing its status and both output streams.
#include <string>
#include <vector>

namespace fnav::testing {

struct CliResult {
  int Status = -1;
  std::string Out, Err;
};

// `args` is appended to the program's path as a shell command line.
CliResult RunCli(const std::string& args);

// The text's lines, without their line ends.
std::vector<std::string> Lines(const std::string& text);

}  // namespace fnav::testing
