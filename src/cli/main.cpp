// fuzzynav-cli: the navigator's fuzzy systems, headless runs and test passes as data.
#include <iostream>
#include <string>

#include "cli/cli_commands.h"
#include "platform/version.h"

namespace fnav::cli {

void ParsePoint(const std::string& option, const std::string& text, float& x, float& y) {
  const auto comma = text.find(',');
  if (comma == std::string::npos) throw CLI::ValidationError(option, "expected X,Y but got '" + text + "'");
  try {
    std::size_t used = 0;
    const std::string xs = text.substr(0, comma), ys = text.substr(comma + 1);
    x = std::stof(xs, &used);
    if (used != xs.size()) throw std::invalid_argument(xs);
    y = std::stof(ys, &used);
    if (used != ys.size()) throw std::invalid_argument(ys);
  } catch (const std::logic_error&) {
    throw CLI::ValidationError(option, "expected two numbers X,Y but got '" + text + "'");
  }
}

}  // namespace fnav::cli

int main(int argc, char** argv) {
  // Named here, not from argv[0], so that help and man pages show the installed name.
  CLI::App app{"fuzzynav-cli: the fuzzy navigator without its window", "fuzzynav-cli"};
  app.set_version_flag("--version", std::string("fuzzynav-cli ") + fnav::VersionText, "Print the version and exit");
  app.require_subcommand(1);
  fnav::cli::RegisterFuzzyCommands(app);
  fnav::cli::RegisterRunCommand(app);
  fnav::cli::RegisterPassCommands(app);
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
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << "\n";
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    std::cout << app.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::ParseError& e) {
    std::string message = e.what();
    for (char& c : message)
      if (c == '\n') c = ' ';
    std::cerr << "fuzzynav-cli: " << message << "\n";
    return 2;
  }
  return 0;
}
