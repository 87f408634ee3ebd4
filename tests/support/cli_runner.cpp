/*
 * Runs shell commands through std::system and collects their results by way of temporary files,
 * which are read back and then removed. RunCli is RunShell with the program's quoted path in
 * front. RunCliInto goes through a script instead, because its output belongs to the sink and its
 * status has to be saved separately.
 */
#include "support/cli_runner.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fnav::testing {

namespace {
// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

CliResult RunCli(const std::string& args) { return RunShell(std::string("'") + FUZZYNAV_CLI_PATH + "' " + args); }

CliResult RunShell(const std::string& command) {
  // ctest runs tests in parallel processes: each call writes files of its own.
  static std::atomic<int> calls{0};
  const std::string stem = ::testing::TempDir() + "fuzzynav_cli_" + std::to_string(::getpid()) + "_" +
                           std::to_string(calls++);
  const std::string out = stem + ".out", err = stem + ".err";
  // The braces redirect the whole command line, not just its last command; the newline ends the
  // command before the closing brace.
  const std::string redirected = "{ " + command + "\n} >'" + out + "' 2>'" + err + "'";
  const int raw = std::system(redirected.c_str());
  CliResult r;
  // -1 means the shell itself did not exit normally.
  r.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.Out = ReadFile(out);
  r.Err = ReadFile(err);
  std::remove(out.c_str());
  std::remove(err.c_str());
  return r;
}

CliResult RunCliInto(const std::string& args, const std::string& sink, bool ignoreSigpipe, int seconds) {
  static std::atomic<int> calls{0};
  const std::string stem = ::testing::TempDir() + "fuzzynav_cli_into_" + std::to_string(::getpid()) + "_" +
                           std::to_string(calls++);
  const std::string err = stem + ".err", status = stem + ".status", script = stem + ".sh";
  {
    // A script file, so that the trap and the pipeline are read by sh as written.
    std::ofstream s(script);
    if (ignoreSigpipe) s << "trap '' PIPE\n";
    // The status goes to a file from inside the braces, since a pipeline would otherwise report
    // the status of the sink's last command.
    s << "{ timeout " << seconds << " '" << FUZZYNAV_CLI_PATH << "' " << args << " 2>'" << err << "'; echo $? >'"
      << status << "'; } " << sink << "\n";
  }
  const std::string command = "sh '" + script + "'";
  (void)std::system(command.c_str());
  CliResult r;
  // With an empty status file the extraction fails and Status keeps its -1.
  std::istringstream(ReadFile(status)) >> r.Status;
  r.Err = ReadFile(err);
  for (const std::string& f : {err, status, script}) std::remove(f.c_str());
  return r;
}

// A final line end adds no empty line, but blank lines in between are kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace fnav::testing
