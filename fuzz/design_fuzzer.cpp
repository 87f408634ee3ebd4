// libFuzzer target for everything that reads a design or a system from a file: the
// native reader and the FLL and FIS imports with their checks. Whatever they accept must
// survive a round trip and give finite outputs; anything else must be a DesignError.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "design/design_file.h"
#include "design/system_exchange.h"

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

// Finite everywhere the simulator can feed a system, and beyond.
void CheckOutputs(fnav::FuzzyClass& system) {
  for (fnav::Single a : {-1e30f, -10.0f, 0.0f, 17.5f, 45.0f, 90.0f, 180.0f, 1e30f})
    for (fnav::Single d : {-1e30f, 0.0f, 9.0f, 20.0f, 300.0f, 1e30f}) {
      const std::array<fnav::Single, 2> in{a, d};
      Require(std::isfinite(system.Fuzzy_System(in)));
    }
}

void FuzzDesign(std::string_view text) {
  fnav::Design design;
  try {
    design = fnav::ReadDesign(text, "fuzz.json");
  } catch (const fnav::DesignError&) {
    return;
  }
  const std::string written = fnav::WriteDesign(design);
  const fnav::Design again = fnav::ReadDesign(written, "fuzz.json");
  Require(fnav::SameDesign(design, again));
  Require(fnav::WriteDesign(again) == written);
  for (auto& system : design.Systems) CheckOutputs(system);
}

void FuzzSystem(std::string_view text) {
  fnav::FuzzyClass system;
  try {
    system = fnav::ImportSystem(text, "fuzz");
  } catch (const fnav::DesignError&) {
    return;
  }
  CheckOutputs(system);
  for (fnav::ExchangeFormat format : {fnav::ExchangeFormat::Fll, fnav::ExchangeFormat::Fis}) {
    std::string exported;
    try {
      exported = fnav::ExportSystem(system, format);
    } catch (const fnav::DesignError&) {
      continue;  // a vertical edge has no exact equivalent there
    }
    // What we write we read back as the same system.
    fnav::FuzzyClass back = fnav::ImportSystem(exported, format == fnav::ExchangeFormat::Fll ? "f.fll" : "f.fis");
    for (fnav::Single a : {0.0f, 30.0f, 60.0f, 120.0f, 180.0f})
      for (fnav::Single d : {0.0f, 10.0f, 20.0f, 100.0f}) {
        const std::array<fnav::Single, 2> in{a, d};
        const double x = system.Fuzzy_System(in), y = back.Fuzzy_System(in);
        Require(std::fabs(x - y) <= 1e-6 * std::max({std::fabs(x), std::fabs(y), 1.0}));
      }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && text[first] == '{')
    FuzzDesign(text);
  else
    FuzzSystem(text);
  return 0;
}
