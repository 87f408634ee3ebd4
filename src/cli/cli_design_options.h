#pragma once
// The design options every command that uses the navigator shares:
//
//   --famm 3|5            the built-in knowledge to start from (start-up, then the 5x5 menu)
//   --design FILE         a whole design in the native format, replacing that
//   --import SYSTEM=FILE  (repeatable) one system from an FLL or FIS file into slot 0..3
//
// applied in that order. A command adds them with AddDesignOptions and, once its own
// input is checked, calls LoadDesign before it prints anything. A file that cannot be
// used throws DesignError with the one line to show ("FILE: line N: what" or
// "FILE: field: what"); main prints it alone on standard error and exits with 2.
// Nothing is applied unless everything could be read.
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "design/design.h"
#include "design/system_spec.h"

namespace fnav::cli {

struct DesignOptions {
  int Famm = 3;
  std::string DesignFile;            // empty: none
  std::vector<std::string> Imports;  // "SYSTEM=FILE"
};

// Adds --design and --import, and --famm unless the command already has its own
// (then copy its value into options.Famm before LoadDesign).
void AddDesignOptions(CLI::App* command, DesignOptions& options, bool addFamm = true);

// True when a design file or an import was given, i.e. the design differs from the
// built-in knowledge that --famm alone selects.
bool HasDesignFiles(const DesignOptions& options);

// The design the options describe. Throws CLI::ValidationError for a malformed
// option and DesignError for a file that cannot be used.
Design LoadDesign(const DesignOptions& options);

}  // namespace fnav::cli
