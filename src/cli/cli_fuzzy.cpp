#include "cli/cli_commands.h"

namespace fnav::cli {

void RegisterFuzzyCommands(CLI::App&) {}

}  // namespace fnav::cli
