/*
 * Parses help text line by line into command names and HelpEntry records. A line starting in the
 * first column opens a section, and EntryColumn splits the indented lines below it into a first
 * column and a description. HelpEntries divides that column into Names and Type, from which the
 * HelpEntry methods work out what value an option takes.
 */
#include "support/help_text.h"

#include <regex>
#include <sstream>

namespace fnav::testing {

namespace {

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// An entry line is indented by two blanks; its first column ends at two blanks or the line end.
bool EntryColumn(const std::string& line, std::string& column, std::string& rest) {
  // A blank in third place marks a deeper indented line, such as a wrapped description; the size
  // test comes first so that line[2] exists.
  if (line.size() < 3 || !StartsWith(line, "  ") || line[2] == ' ') return false;
  // Single blanks stay in the column: "  -n,--num INT  Count" gives "-n,--num INT" and "Count".
  const auto end = line.find("  ", 2);
  column = line.substr(2, end == std::string::npos ? std::string::npos : end - 2);
  rest = end == std::string::npos ? "" : line.substr(line.find_first_not_of(' ', end));
  return true;
}

std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::istringstream list(text);
  for (std::string part; std::getline(list, part, by);) parts.push_back(part);
  return parts;
}

}  // namespace

// Braces are tried first: "INT:{3,5}" gives 3 and 5. Otherwise alternatives must open the type, as
// in "3|5"; a type like "TEXT REQUIRED" gives an empty list.
std::vector<std::string> HelpEntry::Choices() const {
  std::smatch m;
  std::vector<std::string> values;
  if (std::regex_search(Type, m, std::regex(R"(\{([^}]*)\})"))) {
    // A mapping shows "name->value"; the user types the name.
    for (const std::string& v : Split(m[1], ',')) values.push_back(v.substr(0, v.find("->")));
  } else if (std::regex_search(Type, m, std::regex(R"(^[\w.-]+(\|[\w.-]+)+)"))) {
    values = Split(m[0], '|');
  }
  return values;
}

// Just the start of Type is tested, so "INT Excludes: --other" still takes a value.
bool HelpEntry::TakesValue() const {
  return Positional || (!Type.empty() && !StartsWith(Type, "Excludes:") && !StartsWith(Type, "Needs:"));
}

// A closed set of choices rules a file out. The name test looks at the end of the last name, so
// "--logfile" matches as well as "--output".
bool HelpEntry::WantsFile() const {
  static const std::regex fileType("FILE|PATH|DIR"), fileName("(file|files|out|output|design|import|dir)$"),
      fileText("FILE|[Ff]ile");
  return TakesValue() && Choices().empty() &&
         (std::regex_search(Type, fileType) || std::regex_search(Names.back(), fileName) ||
          std::regex_search(Description, fileText));
}

std::vector<std::string> HelpCommands(const std::string& help) {
  std::vector<std::string> commands;
  bool in = false;
  std::istringstream lines(help);
  for (std::string line, column, rest; std::getline(lines, line);) {
    // Blank lines leave the section open; the next heading closes it.
    if (!line.empty() && line[0] != ' ') in = line == "Subcommands:";
    else if (in && EntryColumn(line, column, rest)) commands.push_back(column.substr(0, column.find(' ')));
  }
  return commands;
}

std::vector<HelpEntry> HelpEntries(const std::string& help) {
  std::vector<HelpEntry> entries;
  std::string section;
  std::istringstream lines(help);
  for (std::string line, column, rest; std::getline(lines, line);) {
    if (!line.empty() && line[0] != ' ') {
      section = line;
      continue;
    }
    if (section != "Options:" && section != "Positionals:") continue;
    // A continuation line is used just while the last entry has no description, so further wrapped
    // lines are dropped.
    if (!EntryColumn(line, column, rest)) {
      // A wide column puts the description on the next line.
      if (!entries.empty() && entries.back().Description.empty() && StartsWith(line, "   "))
        entries.back().Description = line.substr(line.find_first_not_of(' '));
      continue;
    }
    HelpEntry e;
    e.Positional = section == "Positionals:";
    const auto blank = column.find(' ');
    // "-n,--num INT" becomes the names "-n" and "--num" with type "INT"; without a blank, Type
    // stays empty.
    e.Names = Split(column.substr(0, blank), ',');
    if (blank != std::string::npos) e.Type = column.substr(blank + 1);
    e.Description = rest;
    entries.push_back(e);
  }
  return entries;
}

}  // namespace fnav::testing
