#include "support/help_text.h"

#include <cctype>
#include <sstream>

namespace fnav::testing {

namespace {

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// An entry line is indented by two blanks; its first column ends at two blanks or the line end.
bool EntryColumn(const std::string& line, std::string& column) {
  if (line.size() < 3 || !StartsWith(line, "  ") || line[2] == ' ') return false;
  const auto end = line.find("  ", 2);
  column = line.substr(2, end == std::string::npos ? std::string::npos : end - 2);
  return true;
}

}  // namespace

std::vector<std::string> HelpEntry::Choices() const {
  std::vector<std::string> values;
  const auto open = Type.find('{'), close = Type.find('}');
  if (open == std::string::npos || close == std::string::npos || close < open) return values;
  std::istringstream list(Type.substr(open + 1, close - open - 1));
  // A mapping shows "name->value"; the user types the name.
  for (std::string v; std::getline(list, v, ',');) values.push_back(v.substr(0, v.find("->")));
  return values;
}

bool HelpEntry::TakesValue() const {
  std::size_t n = 0;
  while (n < Type.size() && std::isupper(static_cast<unsigned char>(Type[n]))) ++n;
  return n > 0 && (n == Type.size() || Type[n] == ':' || Type[n] == ' ' || Type[n] == '=');
}

std::vector<std::string> HelpCommands(const std::string& help) {
  std::vector<std::string> commands;
  bool in = false;
  std::istringstream lines(help);
  for (std::string line, column; std::getline(lines, line);) {
    if (!line.empty() && line[0] != ' ') in = line == "Subcommands:";
    else if (in && EntryColumn(line, column)) commands.push_back(column.substr(0, column.find(' ')));
  }
  return commands;
}

std::vector<HelpEntry> HelpEntries(const std::string& help) {
  std::vector<HelpEntry> entries;
  std::string section;
  std::istringstream lines(help);
  for (std::string line, column; std::getline(lines, line);) {
    if (!line.empty() && line[0] != ' ') {
      section = line;
      continue;
    }
    if ((section != "Options:" && section != "Positionals:") || !EntryColumn(line, column)) continue;
    HelpEntry e;
    e.Positional = section == "Positionals:";
    const auto blank = column.find(' ');
    std::istringstream names(column.substr(0, blank));
    for (std::string name; std::getline(names, name, ',');) e.Names.push_back(name);
    if (blank != std::string::npos) e.Type = column.substr(blank + 1);
    entries.push_back(e);
  }
  return entries;
}

}  // namespace fnav::testing
