// design and export: the navigator's design as a file, whole or one system at a time.
#include <iostream>
#include <memory>

#include "cli/cli_commands.h"
#include "cli/cli_design_options.h"
#include "design/design_file.h"
#include "design/system_exchange.h"

namespace fnav::cli {

namespace {

// CLI11 writes into these fields while it parses, after RegisterDesignCommands has returned, so
// the struct lives behind a shared_ptr that the callback captures.
struct ExportArguments {
  int System = 0;
  std::string Format;
  DesignOptions Design;
};

}  // namespace

void RegisterDesignCommands(CLI::App& app) {
  auto designOptions = std::make_shared<DesignOptions>();
  CLI::App* design = app.add_subcommand(
      "design", "Write the whole design (four systems and the settings) in the native format to standard output");
  AddDesignOptions(design, *designOptions);
  // The captured pointer keeps the options alive until the command runs. LoadDesign throws before
  // anything is streamed, so a bad file leaves standard output empty.
  design->callback([designOptions] { std::cout << WriteDesign(LoadDesign(*designOptions)); });

  auto exportArgs = std::make_shared<ExportArguments>();
  CLI::App* exp = app.add_subcommand("export", "Write one system as FLL or FIS to standard output");
  exp->add_option("SYSTEM", exportArgs->System,
                  "0 obstacle avoidance, 1 target following, 2 seeking speed, 3 avoidance speed")
      ->required()
      ->check(CLI::Range(0, 3));
  exp->add_option("--format", exportArgs->Format, "fll or fis")->required()->check(CLI::IsMember({"fll", "fis"}));
  AddDesignOptions(exp, exportArgs->Design);
  exp->callback([exportArgs] {
    const Design d = LoadDesign(exportArgs->Design);
    // IsMember has already limited the text to fll or fis, so whatever is not fis is fll.
    const ExchangeFormat format = exportArgs->Format == "fis" ? ExchangeFormat::Fis : ExchangeFormat::Fll;
    // The index needs no check here because CLI::Range(0, 3) guards it. The text is complete
    // before the first byte is printed.
    const std::string text = ExportSystem(d.Systems[static_cast<std::size_t>(exportArgs->System)], format);
    std::cout << text;
  });
}

}  // namespace fnav::cli
