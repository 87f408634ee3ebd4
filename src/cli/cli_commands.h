#pragma once
// Subcommands of fuzzynav-cli. Each registers itself on the app; a subcommand's
// callback validates all of its input before it prints anything, and reports bad
// input by throwing CLI::ValidationError (one line on standard error, status 2).
#include <CLI/CLI.hpp>

#include "cli/cli_parse.h"

namespace fnav::cli {

void RegisterFuzzyCommands(CLI::App& app);  // eval, surface, rules, demo
void RegisterRunCommand(CLI::App& app);     // run
void RegisterPassCommands(CLI::App& app);   // test-pass, calibrate
void RegisterDesignCommands(CLI::App& app); // design, export
void RegisterBatchCommands(CLI::App& app);  // batch, merge, compare
void RegisterTuneCommand(CLI::App& app);    // tune

}  // namespace fnav::cli
