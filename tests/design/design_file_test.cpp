// The native design file: exact round trips, and one clear refusal for every kind of
// bad file, without a partial design.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "design/design_file.h"
#include "support/fixture_text.h"
#include "support/scratch_dir.h"
#include "fuzzy/exact_edits.h"
#include "simulation/startup_design.h"

namespace fnav {
namespace {

using testing::Replace;

// A design unlike the startup one in vertices and settings. The values 33.123457 and 0.1 have no
// exact binary form, so they show whether the writer prints enough digits. Set 4 of system 1
// exists only because the design starts from the 5x5 tables; system 3 has sets 0 to 2.
Design EditedDesign() {
  Design d = StartupDesign(5);
  d.Systems[0].Set_VertexB(0, 1, 33.123457f);
  d.Systems[1].Set_VertexA(1, 4, -2.5f);
  d.Systems[3].Set_VertexC(0, 1, 0.1f);
  // The editor may cross vertices; such a design must still save and open.
  d.Systems[2].Set_VertexB(0, 1, 50.0f);
  d.Settings.MaxSpeed = 7;
  d.Settings.NumOfObstacles = 3;
  d.Settings.StopWhenHitFlag = true;
  d.Settings.SeekSpeedFlag = false;
  return d;
}

TEST(DesignFile, WriteThenReadGivesTheSameBitsAndTheSameBytes) {
  for (const Design& d : {StartupDesign(3), StartupDesign(5), EditedDesign()}) {
    const std::string text = WriteDesign(d);
    const Design back = ReadDesign(text, "d.json");
    EXPECT_TRUE(SameDesign(d, back)) << text;
    // Writing the design again must give the same text, so that opening and saving a file without
    // edits leaves it unchanged.
    EXPECT_EQ(WriteDesign(back), text);
  }
}

// Negating a singleton or a vertex of 0 gives -0, which the inference tells from +0 only
// by its sign, yet a bitwise comparison and a save -> open must keep it.
TEST(DesignFile, NegativeZeroSurvivesARoundTrip) {
  // Edit is a plain function pointer, so the lambdas in the table must not capture anything.
  struct Place {
    const char* Where;
    void (*Edit)(Design&);
  };
  const Place places[] = {
      {"singleton", [](Design& d) { d.Systems[0].LoadOutputVariable(6, -0.0f); }},
      {"vertex", [](Design& d) { d.Systems[1].Set_VertexA(1, 0, -0.0f); }},
      {"shoulder's unused corner", [](Design& d) { d.Systems[0].Set_VertexC(0, 0, -0.0f); }},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.Where);
    Design d = StartupDesign(3);
    place.Edit(d);
    // Shows that SameDesign tells -0 from +0. If it compared with ==, the two would be equal and
    // the checks below would pass even when the sign was lost.
    ASSERT_FALSE(SameDesign(d, StartupDesign(3))) << "the fixture must hold a -0 where +0 was";
    const std::string text = WriteDesign(d);
    const Design back = ReadDesign(text, "d.fuzzynav");
    EXPECT_TRUE(SameDesign(d, back));
    EXPECT_EQ(WriteDesign(back), text);
  }
  // A -0 typed by hand as a real reads as written (a bare -0 is JSON's integer 0).
  const std::string base = WriteDesign(StartupDesign(3));
  // Only the last of the seven singletons is replaced, the one with index 6. The fraction or the
  // exponent is what makes each of these texts a real number.
  for (const char* written : {"-0.0", "-0e0", "-0.000"}) {
    const Design d = ReadDesign(Replace(base, "\"outputs\": [80, 60, 35, 25, 10, 3, 0]",
                                        std::string("\"outputs\": [80, 60, 35, 25, 10, 3, ") + written + "]"),
                                "d.fuzzynav");
    // The sign has to be read with signbit, because -0 == 0 is true.
    EXPECT_TRUE(std::signbit(d.Systems[0].OutputValue(6))) << written;
  }
}

// Whatever the editor and the rules window make of a design, saved, must open again.
TEST(DesignFile, TheMostTheEditorCanMakeSavesAndOpens) {
  // An empty string from EnterSingleton or EnterVertex means that the value was accepted. The
  // entries lie exactly on the limits of ±1000000, so both ends belong to the range. The two calls
  // to SetVertexByIndex use values beyond it, and the test needs the design to open whatever that
  // function stores for them.
  Design d = StartupDesign(3);
  ASSERT_EQ(EnterSingleton(d.Systems[0], 0, "1e6"), "");
  ASSERT_EQ(EnterSingleton(d.Systems[1], 6, "-1e6"), "");
  ASSERT_EQ(EnterVertex(d.Systems[0], 0, 2, 1, "1000000"), "");  // B of the right shoulder
  ASSERT_EQ(EnterVertex(d.Systems[2], 1, 0, 0, "-1e6"), "");     // A of the left shoulder
  // The editor's drag goes where the pointer is, and the plot reaches past the outermost vertex.
  SetVertexByIndex(d.Systems[1], 1, 2, 1, 1.5e6f);
  SetVertexByIndex(d.Systems[1], 1, 0, 0, -3e38f);
  const std::string text = WriteDesign(d);
  // Declared outside the macro, since a variable declared inside ASSERT_NO_THROW would not be
  // visible after it.
  Design back;
  ASSERT_NO_THROW(back = ReadDesign(text, "d.fuzzynav"));
  EXPECT_TRUE(SameDesign(d, back));
}

// The 3x3 and 5x5 designs differ in system 0 but share system 2 bit for bit. The setting values
// are those that the bad file texts search for, such as 78 obstacles and an avoidance range of 19.
TEST(DesignFile, StartupDesignIsWhatTheProgramLoads) {
  const Design three = StartupDesign(3), five = StartupDesign(5);
  EXPECT_EQ(three.Famm, 3);
  EXPECT_EQ(five.Famm, 5);
  EXPECT_EQ(three.Systems[0].Get_No_Of_Inp_Regions(), 3);
  EXPECT_EQ(five.Systems[0].Get_No_Of_Inp_Regions(), 5);
  EXPECT_EQ(five.Systems[2].Get_No_Of_Inp_Regions(), 3);  // the speed systems stay 3x3
  EXPECT_EQ(three.Settings.NumOfObstacles, 78);
  EXPECT_EQ(three.Settings.MaxDistFrmObstacles, 19);
  EXPECT_TRUE(SameSystem(three.Systems[2], five.Systems[2]));
}

// The value is compared exactly with 19.81f, so another spelling of the same decimal must round to
// the same Single.
TEST(DesignFile, ReadsHandWrittenNumbersAsSingles) {
  const std::string base = WriteDesign(StartupDesign(3));
  const Design d = ReadDesign(Replace(base, "\"a\": 19.81,", "\"a\": 1.981e1,"), "d.json");
  EXPECT_EQ(d.Systems[0].InputMemFcn(0, 0).A, 19.81f);
}

// One damaged design. Name only labels the failure, and Text is what ReadDesign is given.
struct BadFile {
  const char* Name;
  std::string Text;
  const char* Expected;  // the message must contain this
};

// Each entry based on a design has a single edit, so the expected message can come only from that
// edit. The edits search for pieces of the text that WriteDesign makes, with its spacing and line
// breaks, so a change to the layout or to the startup values has to be followed here.
std::vector<BadFile> BadFiles() {
  // Some edits aim at a boundary. 79 obstacles is one more than the 78 allowed, and nine
  // singletons is one more than eight. 18446744073709551615 is 2^64 - 1, which would become -1 if
  // it were forced into a signed 64-bit integer; it has to be refused as out of range.
  const std::string g = WriteDesign(StartupDesign(3));
  // Angle set 0 and distance set 2 lead to singleton 3, which is 25 in the list of outputs.
  // Removing this rule leaves eight, so the gap is reported at rules[8], just past the last one.
  // Changing the next rule from [1, 2, 4] to [0, 2, 4] repeats this pair and is reported as a
  // duplicate.
  const std::string firstRule = "[0, 2, 3],\n";
  return {
      {"empty", "", "d.json: line 1: the file is empty"},
      {"blank", "  \n\t\n", "d.json: line 1: the file is empty"},
      {"truncated", g.substr(0, g.size() / 2), "d.json: line "},
      {"binary", std::string("\x7f" "ELF\x01\x00\xff\xfe", 8), "d.json: line 1: "},
      {"not an object", "[1, 2]", "d.json: (top level): expected an object"},
      {"nan literal", Replace(g, "\"a\": 19.81,", "\"a\": NaN,"), "d.json: line 21: syntax error while parsing value - invalid literal"},
      {"beyond a single", Replace(g, "\"a\": 19.81,", "\"a\": 1e39,"),
       "systems[0].angle[0].a: not a finite single-precision number"},
      {"huge vertex", Replace(g, "\"b\": 32,", "\"b\": 2e6,"), "systems[0].angle[0]: angle set 0: vertex B is beyond ±1000000"},
      {"huge singleton", Replace(g, "[80, 60,", "[8e37, 60,"),
       "systems[0].outputs[0]: output singleton 0 is beyond ±1000000"},
      {"string for a number", Replace(g, "\"b\": 32,", "\"b\": \"32\","), "systems[0].angle[0].b: expected a number"},
      {"other format", Replace(g, "fuzzynav-design", "something-else"), "d.json: format: not a fuzzynav design"},
      {"newer version", Replace(g, "\"version\": 1", "\"version\": 2"),
       "d.json: version: 2 is newer than this program reads (1)"},
      {"no version", Replace(g, "\"version\": 1,", ""), "d.json: version: missing"},
      {"famm 4", Replace(g, "\"famm\": 3", "\"famm\": 4"), "d.json: famm: must be 3 or 5"},
      {"unknown field", Replace(g, "\"famm\": 3", "\"famm\": 3, \"colour\": 1"), "d.json: colour: unknown field"},
      {"too many obstacles", Replace(g, "\"obstacles_in_use\": 78", "\"obstacles_in_use\": 79"),
       "settings.obstacles_in_use: must be from 0 to 78"},
      {"negative speed", Replace(g, "\"max_obstacle_speed\": 25", "\"max_obstacle_speed\": -1"),
       "settings.max_obstacle_speed: must be from 0 to 150"},
      {"huge whole number", Replace(g, "\"avoidance_range\": 19", "\"avoidance_range\": 18446744073709551615"),
       "settings.avoidance_range: must be from 1 to 10000"},
      {"flag as number", Replace(g, "\"stop_when_hit\": false", "\"stop_when_hit\": 0"),
       "settings.stop_when_hit: expected true or false"},
      {"three systems", Replace(g, "\"systems\": [\n    {", "\"systems\": [\n    {\"x\": 1}, {"), "d.json: systems: "},
      {"unknown shape", Replace(g, "\"shape\": \"left\"", "\"shape\": \"gauss\""),
       "systems[0].angle[0].shape: 'gauss' is not left, trapezoid or right"},
      {"shoulder with d", Replace(g, "\"c\": 0}", "\"c\": 0, \"d\": 1}"), "systems[0].angle[0].d: unknown field"},
      {"trapezoid without d", Replace(g, ", \"d\": 45}", "}"), "systems[0].angle[1].d: missing"},
      {"missing rule", Replace(g, firstRule, ""), "systems[0].rules[8]: no rule for angle set 0 and distance set 2"},
      {"duplicate rule", Replace(g, "[1, 2, 4],", "[0, 2, 4],"),
       "systems[0].rules[1]: a second rule for angle set 0 and distance set 2 (the first is rule 0)"},
      {"rule names a missing set", Replace(g, firstRule, "[3, 2, 3],\n"),
       "systems[0].rules[0]: rule 0 names a set that does not exist"},
      {"rule names a missing singleton", Replace(g, firstRule, "[0, 2, 7],\n"),
       "systems[0].rules[0]: rule 0 names an output singleton that does not exist"},
      {"short rule", Replace(g, firstRule, "[0, 2],\n"), "systems[0].rules[0]: a rule is [angle set, distance set, output]"},
      {"sets differ", Replace(g, "        {\"shape\": \"right\", \"a\": 36, \"b\": 48, \"c\": 76}\n",
                              "        {\"shape\": \"right\", \"a\": 36, \"b\": 48, \"c\": 76},\n"
                              "        {\"shape\": \"right\", \"a\": 50, \"b\": 60, \"c\": 76}\n"),
       "both inputs need the same number of sets, but angle has 4 and distance 3"},
      {"one set", Replace(g, "0},\n        {\"shape\": \"trapezoid\", \"a\": 19, \"b\": 30, \"c\": 34, \"d\": 45},\n"
                             "        {\"shape\": \"right\", \"a\": 36, \"b\": 48, \"c\": 76}", "0}"),
       "the angle input has 1 sets; from 2 to 6 are possible"},
      {"no outputs", Replace(g, "\"outputs\": [80, 60, 35, 25, 10, 3, 0]", "\"outputs\": []"),
       "systems[0].outputs[0]: 0 output singletons; from 1 to 8 are possible"},
      {"nine outputs", Replace(g, "[80, 60, 35, 25, 10, 3, 0]", "[80, 60, 35, 25, 10, 3, 0, 1, 2]"),
       "systems[0].outputs: more than 8 entries"},
      {"control character in a name", Replace(g, "OBSTACLE: Angle", "OBSTACLE:\\u0007Angle"),
       "systems[0].name: the name contains a control character"},
      {"name too long", Replace(g, "OBSTACLE: Angle", std::string(300, 'x')),
       "systems[0].name: the name is longer than 200 characters"},
  };
}

TEST(DesignFile, RefusesEveryKindOfBadFileWithOneClearLine) {
  for (const BadFile& bad : BadFiles()) {
    SCOPED_TRACE(bad.Name);
    try {
      // Reaching the next line means that the file was accepted, which is a failure. Only
      // DesignError is caught, so an exception of another type, such as one from the JSON library,
      // also fails the test.
      ReadDesign(bad.Text, "d.json");
      ADD_FAILURE() << "accepted";
    } catch (const DesignError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(bad.Expected), std::string::npos) << message;
      // The message must stay on one line even when the bad text itself contains line breaks.
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
      // The name passed to ReadDesign has to open every message.
      EXPECT_EQ(message.rfind("d.json: ", 0), 0u) << message;
    }
  }
}

class TempDir : public testing::ScratchDirTest {
 protected:
  TempDir() : ScratchDirTest("fuzzynav-design-") {}
};

using DesignFileOnDisk = TempDir;

TEST_F(DesignFileOnDisk, RefusesAHugeFileWithoutReadingItAll) {
  const std::string path = Path("huge.json");
  // resize_file needs a file that exists. The temporary stream on the left of the comma creates
  // it, and the path on the right is the argument. The size is 100 * 1048576 = 104857600 bytes, a
  // hundred times the limit.
  std::filesystem::resize_file((std::ofstream(path), path), 100u << 20);  // sparse 100 MB
  try {
    ReadBoundedFile(path);
    ADD_FAILURE() << "accepted";
  } catch (const DesignError& e) {
    EXPECT_EQ(std::string(e.what()), path + ": size: larger than 1048576 bytes; a design is a few kilobytes");
  }
}

// Each inner catch checks the exact text and throws again, so that EXPECT_THROW still sees the
// exception. If nothing is thrown, the inner check never runs and EXPECT_THROW reports the
// failure.
TEST_F(DesignFileOnDisk, NamesTheFileThatCannotBeOpenedOrRead) {
  const std::string missing = Path("missing.json");
  EXPECT_THROW(
      {
        try {
          ReadBoundedFile(missing);
        } catch (const DesignError& e) {
          EXPECT_EQ(std::string(e.what()), missing + ": cannot open: No such file or directory");
          throw;
        }
      },
      DesignError);
  // A directory can be opened for reading on Linux, and the error comes only with the first read.
  // This case therefore reaches the message for a failed read, not the one for a failed open.
  const std::string dir = dir_.string();
  EXPECT_THROW(
      {
        try {
          ReadBoundedFile(dir);
        } catch (const DesignError& e) {
          EXPECT_EQ(std::string(e.what()), dir + ": cannot read: Is a directory");
          throw;
        }
      },
      DesignError);
}

TEST_F(DesignFileOnDisk, ReadsWhatWasWritten) {
  const std::string path = Path("d.json");
  const std::string text = WriteDesign(EditedDesign());
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read.
  std::ofstream(path) << text;
  EXPECT_EQ(ReadBoundedFile(path), text);
}

}  // namespace
}  // namespace fnav
