#pragma once
// What a command-line help text offers, read the way a user reads it: the commands under
// "Subcommands:" and the entries under "Options:" and "Positionals:".
#include <string>
#include <vector>

namespace fnav::testing {

struct HelpEntry {
  std::vector<std::string> Names;  // "-h", "--help"; a positional's one name
  std::string Type;                // what follows the names: "INT:{3,5}", "3|5", "TEXT REQUIRED", ""
  std::string Description;         // beside the names or on the line below them
  bool Positional = false;

  // The values of a {a,b} set or an a|b alternative in Type, as a user types them.
  std::vector<std::string> Choices() const;
  // Type names a value, not only notes such as "Excludes: --other".
  bool TakesValue() const;
  // The value is a file by its type, its name or its description.
  bool WantsFile() const;
};

std::vector<std::string> HelpCommands(const std::string& help);
std::vector<HelpEntry> HelpEntries(const std::string& help);

}  // namespace fnav::testing
