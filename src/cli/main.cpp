// fuzzynav-cli: the navigator's fuzzy systems, headless runs and test passes as data.
#include <iostream>
#include <string>

#include "cli/cli_commands.h"
#include "design/system_spec.h"
#include "evaluation/shards.h"
#include "platform/standard_output.h"
#include "platform/version.h"

namespace {

// Help and version texts; a failure is reported by the output's guard.
void WriteHelp(const std::string& text) {
  try {
    std::cout << text;
  } catch (const std::ios_base::failure&) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Standard output is the result: a write that fails is a failure of the command.
  fnav::GuardedStandardOutput out;
  // Named here, not from argv[0], so that help and man pages show the installed name.
  CLI::App app{"fuzzynav-cli: the fuzzy navigator without its window", "fuzzynav-cli"};
  app.set_version_flag("--version", std::string("fuzzynav-cli ") + fnav::VersionText, "Print the version and exit");
  app.require_subcommand(1);
  fnav::cli::RegisterFuzzyCommands(app);
  fnav::cli::RegisterRunCommand(app);
  fnav::cli::RegisterPassCommands(app);
  fnav::cli::RegisterDesignCommands(app);
  fnav::cli::RegisterBatchCommands(app);
  fnav::cli::RegisterTuneCommand(app);
  // CLI11 would only say that a command is required; name the one it did not know.
  if (argc > 1 && argv[1][0] != '-') {
    bool known = false;
    for (const CLI::App* sub : app.get_subcommands({}))
      if (sub->check_name(argv[1])) known = true;
    if (!known) {
      std::cerr << "fuzzynav-cli: unknown command '" << argv[1] << "' (see fuzzynav-cli --help)\n";
      return 2;
    }
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    WriteHelp(app.help());
  } catch (const CLI::CallForVersion& e) {
    WriteHelp(std::string(e.what()) + "\n");
  } catch (const CLI::CallForAllHelp&) {
    WriteHelp(app.help("", CLI::AppFormatMode::All));
  } catch (const std::ios_base::failure&) {
    if (!out.Failed()) throw;
  } catch (const fnav::DesignError& e) {
    // Already "FILE: line N: what"; nothing has been written to standard output.
    std::cerr << e.what() << "\n";
    return 2;
  } catch (const fnav::MergeError& e) {
    std::cerr << "fuzzynav-cli: " << e.what() << "\n";
    return 2;
  } catch (const CLI::RuntimeError& e) {
    // The command has said what happened; only its status is left.
    return e.get_exit_code();
  } catch (const CLI::ParseError& e) {
    std::string message = e.what();
    for (char& c : message)
      if (c == '\n') c = ' ';
    std::cerr << "fuzzynav-cli: " << message << "\n";
    return 2;
  }
  return out.Finish("fuzzynav-cli");
}
