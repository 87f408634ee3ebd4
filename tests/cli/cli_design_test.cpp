// fuzzynav-cli design and export, and --design/--import on the other commands, run as
// a user runs them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/cli_runner.h"
#include "support/scratch_dir.h"

namespace {

using fnav::testing::CliResult;
using fnav::testing::RunCli;

// Write puts a file into the scratch directory and returns its path for use in a command line. Ok
// runs a command that has to succeed and returns its output, so most tests are plain comparisons
// of two outputs.
class CliDesign : public fnav::testing::ScratchDirTest {
 protected:
  CliDesign() : ScratchDirTest("fuzzynav-cli-design-") {}
  std::string Write(const char* name, const std::string& text) const {
    const std::string path = Path(name);
    std::ofstream(path) << text;
    return path;
  }
  // Uses EXPECT because ASSERT cannot return from a function that gives back a value. After a
  // failure the output is still returned and the test goes on.
  static std::string Ok(const std::string& args) {
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.Status, 0) << args << "\n" << r.Err;
    return r.Out;
  }
};

TEST_F(CliDesign, WritingWhatWasReadGivesTheSameBytes) {
  for (const char* famm : {"3", "5"}) {
    const std::string design = Ok(std::string("design --famm ") + famm);
    const std::string path = Write("d.json", design);
    // Reading and writing back must lose nothing, neither digits nor the order of the fields.
    EXPECT_EQ(Ok("design --design " + path), design);
    // The file replaces what --famm chose.
    EXPECT_EQ(Ok("design --famm 5 --design " + path), design);
  }
}

TEST_F(CliDesign, EveryCommandUsesTheDesignItIsGiven) {
  const std::string startup = Ok("design");
  const std::string five = Write("five.json", Ok("design --famm 5"));
  // The 5x5 knowledge from a file gives the numbers of --famm 5, bit for bit.
  const char* commands[] = {"eval 0 30 18", "surface 1 --angle 0:180:7 --distance 0:60:5",
                            "test-pass --obstacle 123,45 --target 120,90",
                            "calibrate --obstacle 123,45 --target 120,90 --slot 100", "run --ticks 40 --still"};
  for (const char* c : commands) {
    SCOPED_TRACE(c);
    const std::string viaFamm = Ok(std::string(c) + " --famm 5");
    EXPECT_EQ(Ok(std::string(c) + " --design " + five), viaFamm);
    // Shows that the command depends on the design at all; otherwise the equality above would hold
    // even if the file were ignored.
    EXPECT_NE(Ok(c), viaFamm);
  }
  // An edited vertex changes what the systems give.
  const std::string edited = Write("edited.json", [&] {
    std::string t = startup;
    // 7 is the length of the text replaced, and only its first occurrence changes. If it is not
    // found, replace throws and the test fails instead of comparing two equal designs.
    t.replace(t.find("\"b\": 32"), 7, "\"b\": 40");
    return t;
  }());
  EXPECT_NE(Ok("eval 0 30 18 --design " + edited), Ok("eval 0 30 18"));
}

TEST_F(CliDesign, ExportedSystemsImportIntoAnySlot) {
  for (const char* format : {"fll", "fis"}) {
    SCOPED_TRACE(format);
    // The second letter tells the formats apart, 'l' in fll and 'i' in fis, and picks the matching
    // file extension.
    const std::string target = Write(format[1] == 'l' ? "target.fll" : "target.fis",
                                     Ok(std::string("export 1 --format ") + format));
    // The target-following system in slot 0 gives slot 1's numbers.
    EXPECT_EQ(Ok("eval 0 25 14 --import 0=" + target), Ok("eval 1 25 14"));
    // The grid covers more than the single point above, so an error in one part of the imported
    // system shows as well.
    EXPECT_EQ(Ok("surface 0 --angle 0:180:13 --distance 0:300:13 --import 0=" + target),
              Ok("surface 1 --angle 0:180:13 --distance 0:300:13"));
    // One file per --import: the argument after it is the command's own.
    EXPECT_EQ(Ok("export --import 0=" + target + " 0 --format " + format), Ok(std::string("export 1 --format ") + format));
  }
}

TEST_F(CliDesign, SettingsInTheDesignReachTheRun) {
  std::string design = Ok("design");
  // 22 is the length of the replaced text, up to and including 78.
  design.replace(design.find("\"obstacles_in_use\": 78"), 22, "\"obstacles_in_use\": 0");
  const std::string none = Write("none.json", design);
  // With no obstacle in use the run sees only the border; the explicit option still wins.
  EXPECT_NE(Ok("run --ticks 60 --design " + none), Ok("run --ticks 60"));
  // The same setting must act alike from the file and from the option.
  EXPECT_EQ(Ok("run --ticks 60 --design " + none), Ok("run --ticks 60 --obstacles 0"));
  // The option wins although --design comes after it, so the order on the command line does not
  // decide.
  EXPECT_EQ(Ok("run --ticks 60 --obstacles 78 --design " + none), Ok("run --ticks 60"));
}

TEST_F(CliDesign, ABadFileGivesOneLineAndNoOutput) {
  const std::string bad = Write("bad.json", "{\"format\": \"fuzzynav-design\", \"version\": 9}");
  std::string system = Ok("export 0 --format fll");
  // Swaps one term of a valid export for a Gaussian one, 34 being the length of the old text, so
  // this term is the only reason to refuse the file.
  system.replace(system.find("term: medium Trapezoid 19 30 34 45"), 34, "term: wide Gaussian 30 8");
  const std::string gauss = Write("g.fll", system);
  struct Case {
    std::string Args, Error;
  } cases[] = {
      {"design --design " + bad, bad + ": version: 9 is newer than this program reads (1); open it with a newer fuzzynav\n"},
      {"eval 0 1 1 --design " + bad, bad + ": version: 9 is newer than this program reads (1); open it with a newer fuzzynav\n"},
      {"export 0 --format fll --import 2=" + gauss,
       gauss + ": line 8: term 'wide' is Gaussian; only Ramp, Triangle and Trapezoid can be imported\n"},
      {"run --ticks 5 --import 1=" + gauss,
       gauss + ": line 8: term 'wide' is Gaussian; only Ramp, Triangle and Trapezoid can be imported\n"},
      {"test-pass --obstacle 1,1 --target 2,2 --design " + (dir_ / "missing.json").string(),
       (dir_ / "missing.json").string() + ": cannot open: No such file or directory\n"},
      {"eval 0 1 1 --import 4=" + gauss,
       "fuzzynav-cli: --import: expected SYSTEM=FILE with SYSTEM 0 to 3 but got '4=" + gauss + "'\n"},
  };
  for (const Case& c : cases) {
    const CliResult r = RunCli(c.Args);
    EXPECT_EQ(r.Status, 2) << c.Args;
    EXPECT_EQ(r.Out, "") << c.Args;
    // The whole message is compared. It starts with the file's path when the file is at fault, and
    // with the program's name when the option itself is wrong.
    EXPECT_EQ(r.Err, c.Error) << c.Args;
  }
}

}  // namespace
