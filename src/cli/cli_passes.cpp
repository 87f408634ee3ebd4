#include "cli/cli_commands.h"

namespace fnav::cli {

void RegisterPassCommands(CLI::App&) {}

}  // namespace fnav::cli
