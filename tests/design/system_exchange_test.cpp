// FLL and FIS exchange: what we export gives fuzzylite our outputs, what we import
// gives ours back, and whatever cannot be mapped exactly is refused at its line.
#include <gtest/gtest.h>

#include <fl/Headers.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "design/design_file.h"
#include "support/fixture_text.h"
#include "design/system_exchange.h"
#include "simulation/startup_design.h"

namespace fnav {
namespace {

using testing::Replace;

// Name labels failures through SCOPED_TRACE. The FLL output test also compares it with "edited
// with a gap", so that label must stay the same in both places.
struct Named {
  std::string Name;
  FuzzyClass System;
};

// Every built-in system of both FAMM sizes, and one edited so that a band of angles
// fires no rule (the output is then 0).
std::vector<Named> Systems() {
  std::vector<Named> all;
  for (int famm : {3, 5}) {
    const Design d = StartupDesign(famm);
    for (int k = 0; k < 4; ++k) all.push_back({"famm " + std::to_string(famm) + " system " + std::to_string(k), d.Systems[k]});
  }
  // Starting from the angle sets of system 0, the trapezoid now ends at 44 and the right shoulder
  // starts at 46, while the left shoulder already reaches 0 at 32. Angles between 44 and 46
  // therefore belong to no set.
  FuzzyClass gap = StartupDesign(3).Systems[0];
  gap.Set_VertexD(0, 1, 44.0f);  // trapezoid 19 30 34 44, then the right shoulder from 46
  gap.Set_VertexA(0, 2, 46.0f);
  gap.Set_VertexB(0, 2, 58.0f);
  all.push_back({"edited with a gap", gap});
  return all;
}

// Inputs in and out of every set and range: a grid, every vertex and points near it.
// fuzzylite takes values within 1e-6 as equal and ignores a rule that fires below
// 1e-6, so the nearest probes stay 1e-3 away: closer than that, where only such weak
// rules fire, its tolerance and not the mapping decides.
std::vector<Single> Probes(const FuzzyClass& s, int input, double from, double to, int count) {
  std::vector<Single> v;
  // The division by count - 1 puts the last probe exactly on the upper end, so count must be at
  // least 2. From -40 to 260 with 61 probes the step is 300 / 60 = 5.
  for (int i = 0; i < count; ++i) v.push_back(ToSingle(from + (to - from) * i / (count - 1)));
  for (Integer k = 0; k < s.Get_No_Of_Inp_Regions(); ++k) {
    const TrapzMemFcn& m = s.InputMemFcn(static_cast<Integer>(input), k);
    // Each set adds 4 vertices times 5 offsets, 20 probes. With three sets the angle gets 61 + 60
    // = 121 probes and the distance 45 + 60 = 105, which makes 12705 pairs for one system.
    for (Single c : {m.A, m.B, m.C, m.D})
      for (double offset : {0.0, -1e-3, 1e-3, -0.01, 0.01}) v.push_back(ToSingle(c + offset));
  }
  return v;
}

// Input 0 is the angle and input 1 the distance, the same order as the variables set in Theirs.
double Ours(FuzzyClass& s, Single a, Single d) {
  const std::array<Single, 2> in{a, d};
  return s.Fuzzy_System(in);
}

// process() computes the output from the two values just set. Reading the output before it would
// return the result of the previous probe.
double Theirs(fl::Engine& e, Single a, Single d) {
  e.getInputVariable(0)->setValue(a);
  e.getInputVariable(1)->setValue(d);
  e.process();
  return e.getOutputVariable(0)->getValue();
}

// Relative to the larger output, or to the system's output scale (its largest
// singleton) where both are near 0: a weighted average of singletons 0 and 80 is
// 1.3e-5 in one engine and 0 in the other when fuzzylite's comparisons, which treat
// values within 1e-6 as equal, put a vertex's next Single on the vertex.
double Scale(const FuzzyClass& s) {
  // The floor keeps the scale above 0 for a system whose singletons are all 0, so the tolerance
  // never collapses to nothing.
  double scale = 1e-3;
  for (Integer o = 0; o < s.NumOfOutputs(); ++o) scale = std::max(scale, std::fabs(double(s.OutputValue(o))));
  return scale;
}

// With scale 80 and relative 1e-4, outputs near 0 may differ by 0.008. With scale 0 the test is
// purely relative, and 0 then matches only 0. A NaN on either side makes the comparison false, so
// it counts as a mismatch.
bool Close(double a, double b, double relative, double scale) {
  return std::fabs(a - b) <= relative * std::max({std::fabs(a), std::fabs(b), scale});
}

// Runs each system through both engines over the full grid of probes. The ASSERT inside the loops
// ends the test at the first mismatch instead of reporting thousands of them.
TEST(SystemExchange, FuzzyliteGivesOurOutputsForTheExportedFll) {
  for (Named& n : Systems()) {
    SCOPED_TRACE(n.Name);
    const std::string fll = ExportSystem(n.System, ExchangeFormat::Fll);
    // fromString returns a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<fl::Engine> engine(fl::FllImporter().fromString(fll));
    ASSERT_TRUE(engine->isReady()) << fll;
    int compared = 0, zeros = 0;
    // Beyond the sets on both sides: the shoulders stay at 1.
    for (Single a : Probes(n.System, 0, -40, 260, 61))
      for (Single d : Probes(n.System, 1, -20, 420, 45)) {
        const double ours = Ours(n.System, a, d), theirs = Theirs(*engine, a, d);
        ASSERT_TRUE(Close(ours, theirs, 1e-4, Scale(n.System))) << "angle " << a << " distance " << d << ": " << ours << " vs " << theirs;
        ++compared;
        // Counts exact zeros, which the edited system gives where no rule fires.
        zeros += ours == 0;
      }
    // Guards against a probe list that has shrunk until the loops compare next to nothing.
    EXPECT_GT(compared, 1000);
    if (n.Name == "edited with a gap") {
      // Shows that the probes really landed in the band without rules, so the agreement there has
      // been tested and not just assumed.
      EXPECT_GT(zeros, 0);
    }
  }
}

// A FIS file has no ramp, so a shoulder has to be written as a shape that matches only within the
// input's range. The comparison is therefore limited to the exported ranges, unlike the FLL one.
TEST(SystemExchange, FuzzyliteGivesOurOutputsForTheExportedFisInsideItsRanges) {
  for (Named& n : Systems()) {
    SCOPED_TRACE(n.Name);
    const SystemSpec spec = DescribeSystem(n.System);
    const InputRange ra = ExportRange(spec, 0), rd = ExportRange(spec, 1);
    EXPECT_EQ(ra.Min, 0);
    EXPECT_EQ(ra.Max, 180);
    // The distance range has to cover the diagonal of the 220 by 180 world, about 284.3, or the
    // shoulder could be wrong for distances that can occur.
    EXPECT_GE(rd.Max, std::hypot(220.0, 180.0));
    const std::string fis = ExportSystem(n.System, ExchangeFormat::Fis);
    EXPECT_EQ(fis.find("rampmf"), std::string::npos) << "the toolbox has no ramp";
    std::unique_ptr<fl::Engine> engine(fl::FisImporter().fromString(fis));
    for (Single a : Probes(n.System, 0, ra.Min, ra.Max, 61))
      for (Single d : Probes(n.System, 1, rd.Min, rd.Max, 45)) {
        // The grid stays within the range, but a probe placed around a vertex can fall outside it.
        if (a < ra.Min || a > ra.Max || d < rd.Min || d > rd.Max) continue;
        const double ours = Ours(n.System, a, d), theirs = Theirs(*engine, a, d);
        // The toolbox has no default output; where no rule fires it gives none.
        if (ours == 0 && std::isnan(theirs)) continue;
        // If fuzzylite gives NaN while our output is not 0, the skip above does not apply and
        // Close rejects the NaN, so a rule lost in the export still fails here.
        ASSERT_TRUE(Close(ours, theirs, 1e-4, Scale(n.System))) << "angle " << a << " distance " << d << ": " << ours << " vs " << theirs;
      }
  }
}

// Exports, imports and compares the copy with its source, then exports the copy again. Matching
// text on the second pass shows that vertices and rule order settle after one trip.
TEST(SystemExchange, ExportThenImportGivesTheSameOutputs) {
  for (ExchangeFormat format : {ExchangeFormat::Fll, ExchangeFormat::Fis}) {
    for (Named& n : Systems()) {
      SCOPED_TRACE(n.Name + (format == ExchangeFormat::Fll ? " fll" : " fis"));
      const std::string text = ExportSystem(n.System, format);
      // The file name's extension tells ImportSystem which format to read.
      FuzzyClass back = ImportSystem(text, format == ExchangeFormat::Fll ? "s.fll" : "s.fis");
      EXPECT_EQ(back.SystemName(), n.System.SystemName());
      EXPECT_EQ(back.Get_No_Of_Inp_Regions(), n.System.Get_No_Of_Inp_Regions());
      const SystemSpec spec = DescribeSystem(n.System);
      const InputRange ra = ExportRange(spec, 0), rd = ExportRange(spec, 1);
      // 181 angles by 121 distances. For FLL that is -50 to 310 and -30 to 450, well past the
      // ranges; for FIS the same counts are spread from Min to Max with both ends included.
      for (int i = 0; i <= 180; ++i)
        for (int j = 0; j <= 120; ++j) {
          // FIS shoulders are exact inside the ranges; FLL ones everywhere.
          const double a = format == ExchangeFormat::Fll ? -50 + 2.0 * i : ra.Min + (ra.Max - ra.Min) * i / 180;
          const double d = format == ExchangeFormat::Fll ? -30 + 4.0 * j : rd.Min + (rd.Max - rd.Min) * j / 120;
          const double ours = Ours(n.System, ToSingle(a), ToSingle(d));
          const double again = Ours(back, ToSingle(a), ToSingle(d));
          // Scale 0 leaves no slack near 0: where one system answers 0 the other must as well.
          ASSERT_TRUE(Close(ours, again, 1e-6, 0)) << a << ", " << d << ": " << ours << " vs " << again;
        }
      // Written again, the imported system gives the same text.
      EXPECT_EQ(ExportSystem(back, format), text);
    }
  }
}

// Rewrites an exported FLL into another valid spelling of nearly the same system, then checks that
// the import brings rules and sets back to the navigator's own layout.
TEST(SystemExchange, ImportsTrianglesAsTrapezoidsAndRulesInAnyOrder) {
  const FuzzyClass original = StartupDesign(3).Systems[1];
  std::string fll = ExportSystem(original, ExchangeFormat::Fll);
  // The rules reversed, one with its antecedents swapped.
  const auto first = fll.find("  rule:");
  std::vector<std::string> rules;
  // Collects each rule line with its newline. After the last rule find returns npos, which ends
  // the loop.
  for (auto at = first; at != std::string::npos;) {
    const auto end = fll.find('\n', at);
    rules.push_back(fll.substr(at, end - at + 1));
    at = fll.find("  rule:", end);
  }
  std::string reversed;
  for (auto it = rules.rbegin(); it != rules.rend(); ++it) reversed += *it;
  // Everything from the first rule onwards is replaced, which works because the rules are the last
  // thing in the exported text.
  fll = fll.substr(0, first) + reversed;
  fll = Replace(fll, "if angle is low and distance is low", "if distance is low and angle is low");
  // The text must match the exported vertices digit for digit, so a change to this built-in set
  // needs the same change here.
  fll = Replace(fll, "term: medium Trapezoid 16 24.5799999237060546875 30.56999969482421875 38", "term: medium Triangle 16 27 38");
  FuzzyClass back = ImportSystem(fll, "t.fll");
  const TrapzMemFcn& m = back.InputMemFcn(0, 1);
  // A triangle becomes an ordinary trapezoid whose top has no width: the peak of 16 27 38 is
  // stored as both B and C.
  EXPECT_EQ(m.Tp, 1);
  EXPECT_EQ(m.B, 27.0f);
  EXPECT_EQ(m.C, 27.0f);
  // Rule r must test the same pair of sets as in the original although the file listed the rules
  // backwards, so the import orders rules by their sets and not by their position in the text.
  for (Integer r = 0; r < back.NumOfRules(); ++r) {
    EXPECT_EQ(back.Rule(r).SetIndex, original.Rule(r).SetIndex) << r;
    EXPECT_EQ(back.Rule(r).OutputIndex, original.Rule(r).OutputIndex) << r;
  }
}

TEST(SystemExchange, AnFllConvertedFromFisKeepsItsShoulders) {
  // fuzzylite's own conversion of our FIS file: the shoulders arrive as trapezoids that
  // reach the edge of the range, and must still give 1 there (an angle of exactly 0).
  FuzzyClass original = StartupDesign(3).Systems[0];
  // Two conversions in a row: our FIS text becomes a fuzzylite engine, which then writes its own
  // FLL. The engine only has to live until toString has returned.
  std::unique_ptr<fl::Engine> fis(fl::FisImporter().fromString(ExportSystem(original, ExchangeFormat::Fis)));
  const std::string fll = fl::FllExporter().toString(fis.get());
  // Checks the premise. If fuzzylite stopped writing the left shoulder as a trapezoid with two
  // vertices at 0, the rest would pass without testing the case.
  ASSERT_NE(fll.find("Trapezoid 0.000 0.000"), std::string::npos) << fll;
  FuzzyClass back = ImportSystem(fll, "converted.fll");
  // Tp 0 is the left shoulder and Tp 2 the right one, so the import has to turn these trapezoids
  // back into shoulders. Otherwise an input on or beyond the edge would lose its full membership.
  EXPECT_EQ(back.InputMemFcn(0, 0).Tp, 0);
  EXPECT_EQ(back.InputMemFcn(0, 2).Tp, 2);
  for (Single a : {0.0f, 10.0f, 25.0f, 40.0f, 180.0f})
    for (Single d : {0.0f, 16.0f, 21.0f, 285.0f}) {
      const double ours = Ours(original, a, d), again = Ours(back, a, d);
      // fuzzylite wrote three decimals, so the vertices moved a little.
      EXPECT_TRUE(Close(ours, again, 1e-2, Scale(original))) << a << ", " << d << ": " << ours << " vs " << again;
    }
}

// Export has to fail rather than write a file that another program would evaluate differently.
// Both formats must refuse the same two sets.
TEST(SystemExchange, RefusesSetsWithoutAnExactEquivalent) {
  FuzzyClass crossed = StartupDesign(3).Systems[0];
  // B at 36 lies beyond C at 34, so the rising edge ends after the falling one has begun.
  crossed.Set_VertexB(0, 1, 36.0f);  // trapezoid 19 36 34 45
  FuzzyClass vertical = StartupDesign(3).Systems[0];
  // A now equals B, which turns the slope of the shoulder into a step of no width.
  vertical.Set_VertexA(1, 2, 22.76f);  // right shoulder 22.76 22.76
  for (ExchangeFormat f : {ExchangeFormat::Fll, ExchangeFormat::Fis}) {
    // The inner catch checks the message and then rethrows. Without the rethrow EXPECT_THROW would
    // see no exception and fail.
    EXPECT_THROW(
        try { ExportSystem(crossed, f); } catch (const DesignError& e) {
          EXPECT_STREQ(e.what(),
                       "OBSTACLE: Angle and Distance: angle set 1 has its vertices out of order, which FLL and FIS "
                       "cannot express");
          throw;
        },
        DesignError);
    EXPECT_THROW(
        try { ExportSystem(vertical, f); } catch (const DesignError& e) {
          EXPECT_NE(std::string(e.what()).find("distance set 2 has a vertical edge"), std::string::npos) << e.what();
          throw;
        },
        DesignError);
  }
}

struct BadImport {
  const char* Name;
  // A std::string and not a C string, because the binary case holds a NUL byte that would cut the
  // text short.
  std::string Text;
  const char* Expected;  // the whole message after "FILE: "
};

std::vector<BadImport> BadFll() {
  const std::string g = ExportSystem(StartupDesign(3).Systems[0], ExchangeFormat::Fll);
  const std::string firstRule = "  rule: if angle is low and distance is high then output is out3\n";
  const std::string lastRule = "  rule: if angle is high and distance is low then output is out2\n";
  return {
      {"empty", "", "line 1: the file is empty"},
      {"binary", std::string("\x7f" "ELF\x02\x00\x01", 7), "line 1: not a text file (it holds NUL bytes)"},
      {"not fll", "hello there\n", "line 1: expected a colon here: hello there"},
      {"gaussian", Replace(g, "term: medium Trapezoid 19 30 34 45", "term: medium Gaussian 30 8"),
       "line 8: term 'medium' is Gaussian; only Ramp, Triangle and Trapezoid can be imported"},
      {"rectangle", Replace(g, "term: high Ramp 36 48", "term: high Rectangle 36 180"),
       "line 9: term 'high' is Rectangle; only Ramp, Triangle and Trapezoid can be imported"},
      {"nan", Replace(g, "Trapezoid 19 30 34 45", "Trapezoid 19 nan 34 45"),
       "line 8: angle set 1: vertex B is not a finite number"},
      {"infinite", Replace(g, "Trapezoid 19 30 34 45", "Trapezoid -inf 30 34 45"),
       "line 8: angle set 1: vertex A is not a finite number"},
      {"beyond a single", Replace(g, "Trapezoid 19 30 34 45", "Trapezoid 19 30 34 1e39"),
       "line 8: angle set 1: vertex D is not a finite number"},
      {"huge", Replace(g, "Trapezoid 19 30 34 45", "Trapezoid 19 30 34 1e7"),
       "line 8: angle set 1: vertex D is beyond ±1000000"},
      {"not utf-8", Replace(g, "description: OBSTACLE", "description: \xff\xfeOBSTACLE"),
       "line 1: the name is not valid UTF-8"},
      {"out of order", Replace(g, "Trapezoid 19 30 34 45", "Trapezoid 19 35 34 45"),
       "line 8: angle set 1: vertices out of order (B > C)"},
      {"flat ramp", Replace(g, "Ramp 32 19.8099994659423828125", "Ramp 32 32"), "line 7: term 'low' is a Ramp whose start and end are equal"},
      {"height", Replace(g, "Ramp 32 19.8099994659423828125", "Ramp 32 19.8099994659423828125 0.5"), "line 7: term 'low' has a height other than 1"},
      {"locked range", Replace(g, "  lock-range: false\n  term: low Ramp 32", "  lock-range: true\n  term: low Ramp 32"),
       "line 6: input 'angle' locks its value in its range; the navigator feeds values beyond it, so lock-range must be "
       "false"},
      {"three inputs", Replace(g, "OutputVariable:", "InputVariable: heading\n  term: a Ramp 0 1\nOutputVariable:"),
       "line 17: 3 input variables; a system has two, the angle and then the distance"},
      {"sets differ", Replace(g, "  term: high Ramp 20.5100002288818359375 22.7600002288818359375\n", ""),
       "line 10: both inputs need the same number of terms, but 'angle' has 3 and 'distance' 2"},
      {"seven sets", Replace(g, "  term: high Ramp 36 48\n", "  term: high Ramp 36 48\n  term: a Ramp 1 2\n  term: b Ramp 1 2\n"
                                                              "  term: c Ramp 1 2\n  term: d Ramp 1 2\n"),
       "line 13: input 'angle' has 7 terms; at most 6 can be imported"},
      {"linear output", Replace(g, "term: out0 Constant 80", "term: out0 Linear 1 2 3"),
       "line 25: output term 'out0' is Linear; only Constant outputs can be imported"},
      {"nine outputs", Replace(g, "  term: out6 Constant 0\n", "  term: out6 Constant 0\n  term: o7 Constant 1\n  term: o8 Constant 2\n"),
       "line 33: output 'output' has 9 terms; at most 8 can be imported"},
      {"centroid", Replace(g, "defuzzifier: WeightedAverage Automatic", "defuzzifier: Centroid 100"),
       "line 22: the defuzzifier is Centroid; only WeightedAverage can be imported"},
      {"product", Replace(g, "conjunction: Minimum", "conjunction: AlgebraicProduct"),
       "line 34: the conjunction is AlgebraicProduct; only Minimum can be imported"},
      {"missing rule", Replace(g, lastRule, ""),
       "line 32: no rule for angle set 2 and distance set 0; 9 rules are needed, one for each pair of sets"},
      {"duplicate rule", Replace(g, "if angle is medium and distance is high", "if angle is low and distance is high"),
       "line 39: a second rule for angle set 0 and distance set 2 (the first is rule 0)"},
      {"unknown term", Replace(g, firstRule, "  rule: if angle is huge and distance is high then output is out3\n"),
       "line 38: rule 'if angle is huge and distance is high then output is out3': antecedent expected hedge or term, "
       "but found <huge>"},
      {"unknown output term", Replace(g, "then output is out3", "then output is out9"),
       "line 38: rule 'if angle is low and distance is high then output is out9': consequent expected hedge or term, but "
       "found <out9>"},
      {"hedge", Replace(g, "if angle is low and", "if angle is very low and"),
       "line 38: rule 'if angle is very low and distance is high then output is out3' must read 'if angle is <term> and "
       "distance is <term> then output is <term>'"},
      {"or", Replace(g, "if angle is low and", "if angle is low or"),
       "line 38: rule 'if angle is low or distance is high then output is out3' must read 'if angle is <term> and "
       "distance is <term> then output is <term>'"},
      {"one input twice", Replace(g, "if angle is low and distance is high", "if angle is low and angle is high"),
       "line 38: rule 'if angle is low and angle is high then output is out3' must test both inputs once each"},
      {"weight", Replace(g, "then output is out3", "then output is out3 with 0.5"),
       "line 38: rule 'if angle is low and distance is high then output is out3 with 0.5' has a weight other than 1"},
  };
}

// The same kinds of refusal through the FIS reader. Line numbers refer to the FIS text, although
// the messages quote rules in their FLL wording.
std::vector<BadImport> BadFis() {
  const std::string g = ExportSystem(StartupDesign(3).Systems[0], ExchangeFormat::Fis);
  // FIS rules number terms from 1, so "3 1 , 3" is angle set 2, distance set 0 and output out2. A
  // 0 means that the input is not tested, which leaves a rule with one antecedent.
  return {
      {"gaussmf", Replace(g, "MF2='medium':'trapmf',[19 30 34 45]", "MF2='medium':'gaussmf',[5 30]"),
       "line 21: term 'medium' is Gaussian; only Ramp, Triangle and Trapezoid can be imported"},
      {"prod", Replace(g, "AndMethod='min'", "AndMethod='prod'"),
       "line 10: the conjunction is AlgebraicProduct; only Minimum can be imported"},
      {"wtsum", Replace(g, "DefuzzMethod='wtaver'", "DefuzzMethod='wtsum'"),
       "line 14: the defuzzifier is WeightedSum; only WeightedAverage can be imported"},
      {"don't care", Replace(g, "\n1 3 , 4 (1) : 1", "\n1 0 , 4 (1) : 1"),
       "line 45: rule 'if angle is low then output is out3' must read 'if angle is <term> and distance is <term> then "
       "output is <term>'"},
      {"missing rule", Replace(g, "\n3 1 , 3 (1) : 1", ""),
       "line 44: no rule for angle set 2 and distance set 0; 9 rules are needed, one for each pair of sets"},
  };
}

TEST(SystemExchange, RefusesWhatCannotBeImportedAtItsLine) {
  // The file name also selects the reader and is the prefix of each expected message.
  for (const auto& [file, cases] : {std::pair{"obstacle.fll", BadFll()}, std::pair{"obstacle.fis", BadFis()}})
    for (const BadImport& bad : cases) {
      SCOPED_TRACE(std::string(file) + ": " + bad.Name);
      try {
        ImportSystem(bad.Text, file);
        // Reached only when the import accepted the text. Without it such a case would pass
        // silently, since nothing would be thrown for the catch to check.
        ADD_FAILURE() << "accepted";
      } catch (const DesignError& e) {
        EXPECT_EQ(std::string(e.what()), std::string(file) + ": " + bad.Expected);
      }
    }
}

// A known extension wins even over contrary content, and its case does not matter. Only a name
// such as speed.txt, or one without an extension, leaves the choice to the text.
TEST(SystemExchange, ChoosesTheFormatByNameThenByContent) {
  const FuzzyClass s = StartupDesign(3).Systems[2];
  const std::string fll = ExportSystem(s, ExchangeFormat::Fll), fis = ExportSystem(s, ExchangeFormat::Fis);
  EXPECT_EQ(DetectFormat(fis, "speed.txt"), ExchangeFormat::Fis);
  EXPECT_EQ(DetectFormat(fll, "speed.txt"), ExchangeFormat::Fll);
  EXPECT_EQ(DetectFormat(fis, "SPEED.FLL"), ExchangeFormat::Fll);
  EXPECT_EQ(DetectFormat(fll, "speed.Fis"), ExchangeFormat::Fis);
  EXPECT_TRUE(SameSystem(ImportSystem(fis, "speed"), ImportSystem(fis, "speed.fis")));
}

}  // namespace
}  // namespace fnav
