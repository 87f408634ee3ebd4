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

// Runs `args` with standard output sent to `sink`, shell text such as ">/dev/full",
// ">&-" or "| head -c 1 >/dev/null"; with `ignoreSigpipe` the program starts with
// SIGPIPE ignored. Out stays empty; a program still running after `seconds` is
// stopped and reports status 124.
CliResult RunCliInto(const std::string& args, const std::string& sink, bool ignoreSigpipe, int seconds = 60);

// Any shell command line, with its status and both output streams.
CliResult RunShell(const std::string& command);

// The text's lines, without their line ends.
std::vector<std::string> Lines(const std::string& text);

}  // namespace fnav::testing
