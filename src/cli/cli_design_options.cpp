/*
 * Turns the shared design options into one Design. AddDesignOptions binds the options to the
 * caller's struct, which has to outlive parsing, and LoadDesign reads that struct later: it checks
 * the option texts, picks the base design and then replaces single systems with imported ones.
 */
#include "cli/cli_design_options.h"

#include "cli/cli_parse.h"

#include "design/design_file.h"
#include "design/system_exchange.h"
#include "simulation/startup_design.h"

namespace fnav::cli {

void AddDesignOptions(CLI::App* command, DesignOptions& options, bool addFamm) {
  if (addFamm)
    AddFammOption(*command, options.Famm, "Built-in rule matrix size to start from, 3 or 5 (default 3)");
  command->add_option("--design", options.DesignFile, "Design file (native format) to use instead of the built-in one");
  command->add_option("--import", options.Imports,
                      "SYSTEM=FILE: put the system in an FLL or FIS file into slot SYSTEM (0 obstacle avoidance, "
                      "1 target following, 2 seeking speed, 3 avoidance speed); repeatable, applied after --design")
      // One file per --import, so that a positional argument after it stays one.
      ->allow_extra_args(false);
}

bool HasDesignFiles(const DesignOptions& options) { return !options.DesignFile.empty() || !options.Imports.empty(); }

Design LoadDesign(const DesignOptions& options) {
  // Needed although AddFammOption checks too: a command that passes addFamm = false sets Famm
  // itself.
  if (options.Famm != 3 && options.Famm != 5)
    throw CLI::ValidationError("--famm", "expected 3 or 5 but got " + std::to_string(options.Famm));
  struct Import {
    int Slot;
    std::string File;
  };
  // All imports are parsed before a file is opened, so a malformed second one is reported first.
  std::vector<Import> imports;
  for (const std::string& text : options.Imports) {
    const auto eq = text.find('=');
    const std::string slot = eq == std::string::npos ? "" : text.substr(0, eq);
    // The size test comes first, so eq is a real position in eq + 1. "2=a.fis" gives slot 2; "2="
    // and "12=a.fis" are refused.
    if (slot.size() != 1 || slot[0] < '0' || slot[0] > '3' || eq + 1 >= text.size())
      throw CLI::ValidationError("--import", "expected SYSTEM=FILE with SYSTEM 0 to 3 but got '" + text + "'");
    imports.push_back({slot[0] - '0', text.substr(eq + 1)});
  }
  Design design = options.DesignFile.empty()
                      ? StartupDesign(options.Famm)
                      : ReadDesign(ReadBoundedFile(options.DesignFile), options.DesignFile);
  // Applied in the order given, so the last import for a slot wins.
  for (const Import& i : imports) design.Systems[i.Slot] = ImportSystem(ReadBoundedFile(i.File), i.File);
  return design;
}

}  // namespace fnav::cli
