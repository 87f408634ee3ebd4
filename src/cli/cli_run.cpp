#include "cli/cli_commands.h"

namespace fnav::cli {

void RegisterRunCommand(CLI::App&) {}

}  // namespace fnav::cli
