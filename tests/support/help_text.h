#pragma once
// What a command-line help text offers, read the way a user reads it: the commands under
// "Subcommands:" and the entries under "Options:" and "Positionals:".
#include <string>
#include <vector>

namespace fnav::testing {

struct HelpEntry {
  std::vector<std::string> Names;  // "-h", "--help"; a positional's one name
  std::string Type;                // what follows the names: "INT:{3,5}", "TEXT REQUIRED", ""
  bool Positional = false;
  std::vector<std::string> Choices() const;  // the values of a {a,b} set in Type
  bool TakesValue() const;                   // Type starts with a value's kind (INT, TEXT, ...)
};

std::vector<std::string> HelpCommands(const std::string& help);
std::vector<HelpEntry> HelpEntries(const std::string& help);

}  // namespace fnav::testing
