/*
 * Converts a fuzzy system to and from the FLL and FIS text formats, with fuzzylite doing the
 * printing and parsing. Export describes the system as a SystemSpec, refuses shapes the formats
 * cannot hold, builds an engine from the spec and prints it. Import goes the other way: fuzzylite
 * parses the text, and the resulting engine is walked into a SystemSpec, with a DesignError for
 * whatever does not fit. Because the engine keeps no line numbers, the text is also indexed line
 * by line so that errors can name a place. Both directions first switch off fuzzylite's logging,
 * and export changes its process-wide decimals setting only while printing.
 */
#include "design/system_exchange.h"

#include <fl/Headers.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <vector>

#include "design/design_file.h"

namespace fnav {

namespace {

// Index 0 is the angle and index 1 the distance, here and in SystemSpec::Inputs. ExportSystem
// spells these names and the output's again inside its rule text, so a change here must be made
// there too, or the rules would name variables the engine does not have.
const char* const InputNames[2] = {"angle", "distance"};
const char* const OutputName = "output";
// The world is 220 by 180; no two points in it are farther apart.
const double WorldDiagonal = std::hypot(220.0, 180.0);

// fuzzylite logs parse trouble on standard output, where a command's data goes.
void QuietLibrary() {
  // The initialiser of a function-local static runs once, on the first call, even when threads
  // race for it. Later calls leave the setting alone.
  static const bool quiet = [] {
    fl::fuzzylite::setLogging(false);
    return true;
  }();
  (void)quiet;
}

// The position in the list is the set's number, and ExportSystem uses the same list for the terms
// and for the rules that refer to them. Names must stay single words, since rule text is split at
// spaces. Six sets, for example, become set0 to set5.
std::vector<std::string> TermNames(int n) {
  switch (n) {
    case 2: return {"low", "high"};
    case 3: return {"low", "medium", "high"};
    case 4: return {"very_low", "low", "high", "very_high"};
    case 5: return {"very_low", "low", "medium", "high", "very_high"};
    default: {
      std::vector<std::string> names;
      for (int s = 0; s < n; ++s) names.push_back("set" + std::to_string(s));
      return names;
    }
  }
}

// Turns free text into an identifier: each run of other characters becomes one underscore, and
// such runs at the start or end vanish. "Robot #2 (fast)" becomes "Robot_2_fast".
std::string ValidName(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      out += c;
    } else if (!out.empty() && out.back() != '_') {
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  // A name with nothing usable in it, such as "***", would otherwise leave the engine without a
  // name.
  return out.empty() ? "system" : out;
}

// fuzzylite writes a fixed number of decimals; enough of them spell out a Single's
// exact binary value, and the zeros after it are dropped ("180.0000" -> "180").
std::string TrimNumbers(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // A digit after a letter, digit or underscore belongs to a word, so "v1.50" is copied as it
    // stands. A minus sign is copied as ordinary text before the number it belongs to.
    const bool starts = std::isdigit(static_cast<unsigned char>(text[i])) &&
                        (i == 0 || !(std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_'));
    if (!starts) {
      out += text[i++];
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.')) ++j;
    std::string number = text.substr(i, j - i);
    // Only a token with exactly one point is a decimal; the zeros of a whole number such as "180"
    // count and must stay. "2.500" becomes "2.5", while "180.000" first becomes "180." and then
    // loses its point. The loop stops at the point at the latest, so the token cannot run empty.
    if (std::count(number.begin(), number.end(), '.') == 1 && number.back() != '.') {
      while (number.back() == '0') number.pop_back();
      if (number.back() == '.') number.pop_back();
    }
    out += number;
    i = j;
  }
  return out;
}

// A vertex is written as the Single's exact value (19.81 as 19.8099994659423828125):
// a rounder decimal moves the vertex by up to half a Single step, which changes the
// output by far more than that where every rule that fires is weak.
double Decimal(Single v) { return static_cast<double>(v); }
constexpr int ExactDecimals = 40;

[[noreturn]] void Refuse(const std::string& who, const std::string& what) { throw DesignError(who + ": " + what); }

std::string SetLabel(int input, int set) { return std::string(InputNames[input]) + " set " + std::to_string(set); }

// Throws for the first set that could not be written and read back unchanged. ExportSystem calls
// it before it builds anything.
void CheckExportable(const SystemSpec& spec) {
  for (int i = 0; i < 2; ++i)
    for (int s = 0; s < static_cast<int>(spec.Inputs[i].size()); ++s) {
      const SetSpec& m = spec.Inputs[i][s];
      // Only Tp 1 uses all four vertices; the other kinds are shoulders described by A and B
      // alone. Because the test is for being in order, a NaN vertex, which compares false with
      // everything, is refused as well.
      const bool ordered = m.Tp == 1 ? m.A <= m.B && m.B <= m.C && m.C <= m.D : m.A <= m.B;
      if (!ordered)
        Refuse(spec.Name, SetLabel(i, s) + " has its vertices out of order, which FLL and FIS cannot express");
      // B equal to C is allowed, since that is just a triangle. Refusing A == B and C == D also
      // keeps the FIS form unambiguous: there, a doubled vertex at an end of the range stands for
      // a shoulder, so no real trapezoid may have one.
      const bool vertical = m.A == m.B || (m.Tp == 1 && m.C == m.D);
      if (vertical)
        Refuse(spec.Name, SetLabel(i, s) + " has a vertical edge (two equal vertices), which FLL and FIS cannot express "
                                           "exactly; move one of them apart");
    }
}

}  // namespace

// Starts from 0 to 180 for the angle or 0 to 285 for the distance (the diagonal is about 284.25,
// rounded up) and only ever widens. A distance vertex at 300 gives 0 to 300. Every vertex
// therefore lies inside the range, which the FIS shoulders in ExportSystem rely on.
InputRange ExportRange(const SystemSpec& spec, int input) {
  InputRange r{0, input == 0 ? 180.0 : std::ceil(WorldDiagonal)};
  for (const SetSpec& m : spec.Inputs[input]) {
    const Single used[4] = {m.A, m.B, m.C, m.D};
    // C and D mean nothing for a shoulder, so they must not stretch the range.
    for (int k = 0; k < (m.Tp == 1 ? 4 : 2); ++k) {
      r.Min = std::min(r.Min, Decimal(used[k]));
      r.Max = std::max(r.Max, Decimal(used[k]));
    }
  }
  return r;
}

// Returns the file's whole text, ending in a newline, and throws DesignError for a system the
// format cannot express. The settings given to the engine are the ones Convert insists on when
// reading: WeightedAverage, Minimum and General. Change them in both places or exported files will
// no longer import.
std::string ExportSystem(const FuzzyClass& system, ExchangeFormat format) {
  QuietLibrary();
  const SystemSpec spec = DescribeSystem(system);
  CheckExportable(spec);
  auto engine = std::make_unique<fl::Engine>();
  // The FLL name has to be an identifier, so the full name also goes into the description, which
  // Convert reads in preference to the name. FIS keeps the name as it is.
  engine->setName(format == ExchangeFormat::Fll ? ValidName(spec.Name) : spec.Name);
  engine->setDescription(spec.Name);
  const std::vector<std::string> names = TermNames(spec.SetsPerInput);
  for (int i = 0; i < 2; ++i) {
    const InputRange range = ExportRange(spec, i);
    // The engine takes ownership of each variable and rule block added to it, and a variable of
    // its terms, so these raw pointers are not deleted here.
    auto* variable = new fl::InputVariable(InputNames[i], range.Min, range.Max);
    engine->addInputVariable(variable);
    for (int s = 0; s < spec.SetsPerInput; ++s) {
      const SetSpec& m = spec.Inputs[i][s];
      const double a = Decimal(m.A), b = Decimal(m.B), c = Decimal(m.C), d = Decimal(m.D);
      fl::Term* term = nullptr;
      if (format == ExchangeFormat::Fll) {
        // A Ramp whose start lies above its end falls, which is why Tp 0 passes its vertices
        // swapped. With A = 10 and B = 30, Ramp(30, 10) is 1 up to 10, 0.5 at 20 and 0 from 30 on.
        if (m.Tp == 0) term = new fl::Ramp(names[s], b, a);
        else if (m.Tp == 2) term = new fl::Ramp(names[s], a, b);
        else term = new fl::Trapezoid(names[s], a, b, c, d);
      } else {
        // FIS has no ramp, so a shoulder becomes a trapezoid with two vertices on the end of the
        // range. In a range from 0 to 180, a Tp 0 set with A = 10 and B = 30 is written as 0 0 10
        // 30, which ConvertInput turns back into the same shoulder.
        if (m.Tp == 0) term = new fl::Trapezoid(names[s], range.Min, range.Min, a, b);
        else if (m.Tp == 2) term = new fl::Trapezoid(names[s], a, b, range.Max, range.Max);
        else term = new fl::Trapezoid(names[s], a, b, c, d);
      }
      variable->addTerm(term);
    }
  }
  // Needs at least one output, since front() of an empty list is undefined.
  double low = Decimal(spec.Outputs.front()), high = low;
  for (Single v : spec.Outputs) {
    low = std::min(low, Decimal(v));
    high = std::max(high, Decimal(v));
  }
  // Outputs that are all the same would give a range of no width; if all are 5, the range becomes
  // 5 to 6.
  if (low == high) high = low + 1;
  auto* output = new fl::OutputVariable(OutputName, low, high);
  // With Constant terms the result is the average of the constants, weighted by how strongly their
  // rules fire.
  output->setDefuzzifier(new fl::WeightedAverage("Automatic"));
  output->setAggregation(fl::null);
  // When no rule fires the output is 0: the previous value is not held over, and results are not
  // clipped to the range.
  output->setDefaultValue(0.0);
  output->setLockPreviousValue(false);
  output->setLockValueInRange(false);
  for (std::size_t o = 0; o < spec.Outputs.size(); ++o)
    output->addTerm(new fl::Constant("out" + std::to_string(o), Decimal(spec.Outputs[o])));
  engine->addOutputVariable(output);

  auto* rules = new fl::RuleBlock("rules");
  rules->setConjunction(new fl::Minimum);
  rules->setDisjunction(fl::null);
  rules->setImplication(fl::null);
  rules->setActivation(new fl::General);
  // Parsing looks the names up in the engine, so the inputs, the output and all their terms must
  // have been added by now. With three sets, X = 0, Y = 2 and Output = 4 give "if angle is low and
  // distance is high then output is out4".
  for (const RuleSpec& r : spec.Rules)
    rules->addRule(fl::Rule::parse("if angle is " + names[r.X] + " and distance is " + names[r.Y] +
                                       " then output is out" + std::to_string(r.Output),
                                   engine.get()));
  engine->addRuleBlock(rules);

  // The number of decimals is a setting of the whole library, so it is put back on both ways out,
  // including when the exporter throws.
  const int decimals = fl::fuzzylite::decimals();
  fl::fuzzylite::setDecimals(ExactDecimals);
  std::string text;
  try {
    text = format == ExchangeFormat::Fll ? fl::FllExporter().toString(engine.get())
                                         : fl::FisExporter().toString(engine.get());
  } catch (...) {
    fl::fuzzylite::setDecimals(decimals);
    throw;
  }
  fl::fuzzylite::setDecimals(decimals);
  text = TrimNumbers(text);
  if (text.empty() || text.back() != '\n') text += '\n';
  return text;
}

// The extension decides if it is a known one, whatever its case and whatever the text holds.
// Otherwise a "[System]" heading means FIS, and anything else is tried as FLL.
ExchangeFormat DetectFormat(std::string_view text, const std::string& fileName) {
  std::string lower = fileName;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto ends = [&lower](const char* ext) {
    const std::string e = ext;
    return lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
  };
  if (ends(".fll")) return ExchangeFormat::Fll;
  if (ends(".fis")) return ExchangeFormat::Fis;
  return text.find("[System]") != std::string_view::npos ? ExchangeFormat::Fis : ExchangeFormat::Fll;
}

namespace {

// Dropping '\r' lets files with Windows line ends match the exact headings that Locator looks for.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Finds the line of the file that a finding is about, since fuzzylite reports none.
// Lines are 1-based; 0 means not found.
class Locator {
 public:
  // Blank lines are kept, because a line's number is its index plus one. The loop runs up to and
  // including text.size(), so "a\nb\n" gives three entries, the last one empty, and an empty text
  // gives one.
  Locator(std::string_view text, ExchangeFormat format) : format_(format) {
    std::size_t start = 0;
    while (start <= text.size()) {
      const auto end = text.find('\n', start);
      lines_.push_back(Trim(std::string(text.substr(start, end == std::string_view::npos ? text.npos : end - start))));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  }

  // k counts from 0. FLL headers carry no number, so the k-th one is counted off, while FIS
  // numbers its own from 1: Input(1) looks for "[Input2]".
  int Input(int k) const { return format_ == ExchangeFormat::Fll ? Nth("InputVariable:", k) : Header("[Input", k); }
  int Output(int k) const { return format_ == ExchangeFormat::Fll ? Nth("OutputVariable:", k) : Header("[Output", k); }
  int Block(int k) const { return format_ == ExchangeFormat::Fll ? Nth("RuleBlock:", k) : Exact("[Rules]"); }
  int System() const { return format_ == ExchangeFormat::Fll ? Nth("Engine:", 0) : Exact("[System]"); }

  // Falls back to the section's own line when the term is not found, and to 0 when the section
  // itself was not. FLL terms are found by name and the space after it, so "low" does not match
  // "lowest"; FIS terms are found by number, index 0 being "MF1=".
  int Term(int section, int index, const std::string& name) const {
    // A 1-based line number used as a 0-based index points at the line after it, so the scan
    // starts just below the header.
    for (int l = section; section > 0 && l < End(section); ++l) {
      const std::string& s = lines_[l];
      if (format_ == ExchangeFormat::Fll) {
        if (StartsWith(s, "term:") && Trim(s.substr(5)).compare(0, name.size() + 1, name + " ") == 0) return l + 1;
      } else if (StartsWith(s, "MF" + std::to_string(index + 1) + "=")) {
        return l + 1;
      }
    }
    return section;
  }
  int Key(int section, const std::string& fllKey, const std::string& fisKey) const {
    const std::string key = format_ == ExchangeFormat::Fll ? fllKey + ":" : fisKey + "=";
    for (int l = section; section > 0 && l < End(section); ++l)
      if (StartsWith(lines_[l], key)) return l + 1;
    return section;
  }
  int Rule(int block, int index) const {
    int seen = 0;
    for (int l = block; block > 0 && l < End(block); ++l) {
      const std::string& s = lines_[l];
      // FIS rules have no keyword, so each line of the section that is neither blank nor a '#'
      // comment counts as one.
      const bool isRule = format_ == ExchangeFormat::Fll ? StartsWith(s, "rule:") : !s.empty() && s[0] != '#';
      if (isRule && seen++ == index) return l + 1;
    }
    return block;
  }
  // The line holding a fragment that fuzzylite quoted in its message.
  int Containing(const std::string& fragment) const {
    // An empty fragment would be found in the first line and blame it wrongly.
    if (Trim(fragment).empty()) return 0;
    for (std::size_t l = 0; l < lines_.size(); ++l)
      if (lines_[l].find(Trim(fragment)) != std::string::npos) return static_cast<int>(l) + 1;
    return 0;
  }

 private:
  bool IsHeader(const std::string& s) const {
    if (format_ == ExchangeFormat::Fis) return !s.empty() && s[0] == '[';
    return StartsWith(s, "Engine:") || StartsWith(s, "InputVariable:") || StartsWith(s, "OutputVariable:") ||
           StartsWith(s, "RuleBlock:");
  }
  // One past the last line of the section that starts at (1-based) line `section`.
  int End(int section) const {
    int l = section;
    while (l < static_cast<int>(lines_.size()) && !IsHeader(lines_[l])) ++l;
    return l;
  }
  int Nth(const std::string& prefix, int k) const {
    int seen = 0;
    for (std::size_t l = 0; l < lines_.size(); ++l)
      if (StartsWith(lines_[l], prefix) && seen++ == k) return static_cast<int>(l) + 1;
    return 0;
  }
  int Header(const std::string& prefix, int k) const { return Exact(prefix + std::to_string(k + 1) + "]"); }
  int Exact(const std::string& line) const {
    for (std::size_t l = 0; l < lines_.size(); ++l)
      if (lines_[l] == line) return static_cast<int>(l) + 1;
    return 0;
  }

  std::vector<std::string> lines_;
  ExchangeFormat format_;
};

// Turns a parsed engine into a SystemSpec. Every refusal of its own ends in Fail, which does not
// return, so code after a check may rely on what was checked.
class Importer {
 public:
  Importer(std::string_view text, const std::string& file, ExchangeFormat format)
      : file_(file), format_(format), where_(text, format) {}

  [[noreturn]] void Fail(int line, const std::string& what) const {
    throw DesignError(file_ + ": line " + std::to_string(line > 0 ? line : 1) + ": " + what);
  }

  // fuzzylite's message without its bracketed tag and the source location it appends.
  [[noreturn]] void FailFromLibrary(const std::string& message) const {
    // A message such as "[syntax error] unknown key: foo" loses its tag, and the text after the
    // last ": ", here "foo", is searched for in the file to find the line. If a message opens with
    // '[' but has no ']', npos + 1 wraps to 0 and the message stays whole.
    std::string m = message.substr(0, message.find("\n{at"));
    m = Trim(m.substr(0, m.find('\n')));
    if (StartsWith(m, "[")) m = Trim(m.substr(m.find(']') + 1));
    const auto here = m.rfind(": ");
    const int line = here == std::string::npos ? 0 : where_.Containing(m.substr(here + 2));
    Fail(line, m.empty() ? "not a readable file" : m);
  }

  SystemSpec Convert(const fl::Engine& engine) const {
    SystemSpec spec;
    spec.Name = engine.getDescription().empty() ? engine.getName() : engine.getDescription();
    // These counts come first because everything below fetches inputs 0 and 1, output 0 and rule
    // block 0 without asking again. With too many, the error points at the first surplus one; with
    // too few there is nothing to point at but the system's own line.
    if (engine.numberOfInputVariables() != 2)
      Fail(engine.numberOfInputVariables() > 2 ? where_.Input(2) : where_.System(),
           std::to_string(engine.numberOfInputVariables()) +
               " input variables; a system has two, the angle and then the distance");
    if (engine.numberOfOutputVariables() != 1)
      Fail(engine.numberOfOutputVariables() > 1 ? where_.Output(1) : where_.System(),
           std::to_string(engine.numberOfOutputVariables()) + " output variables; a system has one");
    if (engine.numberOfRuleBlocks() != 1)
      Fail(engine.numberOfRuleBlocks() > 1 ? where_.Block(1) : where_.System(),
           std::to_string(engine.numberOfRuleBlocks()) + " rule blocks; a system has one");

    for (int i = 0; i < 2; ++i) ConvertInput(*engine.getInputVariable(i), i, spec);
    if (spec.Inputs[0].size() != spec.Inputs[1].size())
      Fail(where_.Input(1), "both inputs need the same number of terms, but '" + engine.getInputVariable(0)->getName() +
                                "' has " + std::to_string(spec.Inputs[0].size()) + " and '" +
                                engine.getInputVariable(1)->getName() + "' " + std::to_string(spec.Inputs[1].size()));
    spec.SetsPerInput = static_cast<int>(spec.Inputs[0].size());
    ConvertOutput(*engine.getOutputVariable(0), spec);
    ConvertRules(engine, *engine.getRuleBlock(0), spec);

    // Lets CheckSystemSpec name lines of this file in its messages. The functions refer to this
    // importer and to the engine, so they must not be called once either is gone. An index beyond
    // the existing terms gives the line of the variable's header.
    SpecPlaces places;
    places.Name = [this] { return "line " + std::to_string(std::max(where_.System(), 1)); };
    places.Set = [this, &engine](int i, int s) {
      const fl::InputVariable& v = *engine.getInputVariable(i);
      const int line = s < static_cast<int>(v.numberOfTerms()) ? where_.Term(where_.Input(i), s, v.getTerm(s)->getName())
                                                               : where_.Input(i);
      return "line " + std::to_string(std::max(line, 1));
    };
    places.Output = [this, &engine](int o) {
      const fl::OutputVariable& v = *engine.getOutputVariable(0);
      const int line = o < static_cast<int>(v.numberOfTerms()) ? where_.Term(where_.Output(0), o, v.getTerm(o)->getName())
                                                               : where_.Output(0);
      return "line " + std::to_string(std::max(line, 1));
    };
    places.Rule = [this](int r) { return "line " + std::to_string(std::max(where_.Rule(where_.Block(0), r), 1)); };
    // The check has to run before the sort: until then rule r is still the r-th rule of the file,
    // which is how places.Rule finds its line.
    CheckSystemSpec(spec, file_, places, true);
    SortRulesByCell(spec);
    return spec;
  }

 private:
  int TermLine(int section, int index, const fl::Term& term) const {
    return where_.Term(section, index, term.getName());
  }

  void ConvertInput(const fl::InputVariable& v, int i, SystemSpec& spec) const {
    const int section = where_.Input(i);
    if (!v.isEnabled()) Fail(section, "input '" + v.getName() + "' is disabled");
    if (format_ == ExchangeFormat::Fll && v.isLockValueInRange())
      Fail(where_.Key(section, "lock-range", ""), "input '" + v.getName() +
                                                      "' locks its value in its range; the navigator feeds values "
                                                      "beyond it, so lock-range must be false");
    // Index MaxSets is the first term too many, so that is the line named. Outputs and rules are
    // handled the same way.
    if (v.numberOfTerms() > static_cast<std::size_t>(MaxSets))
      Fail(TermLine(section, MaxSets, *v.getTerm(MaxSets)),
           "input '" + v.getName() + "' has " + std::to_string(v.numberOfTerms()) + " terms; at most " +
               std::to_string(MaxSets) + " can be imported");
    for (std::size_t s = 0; s < v.numberOfTerms(); ++s) {
      const fl::Term& term = *v.getTerm(s);
      const int line = TermLine(section, static_cast<int>(s), term);
      if (term.getHeight() != 1.0) Fail(line, "term '" + term.getName() + "' has a height other than 1");
      SetSpec m;
      if (const auto* ramp = dynamic_cast<const fl::Ramp*>(&term)) {
        if (!(ramp->getStart() != ramp->getEnd()))
          Fail(line, "term '" + term.getName() + "' is a Ramp whose start and end are equal");
        // The opposite of the export: a rising ramp is Tp 2, and a falling one is Tp 0 with its
        // ends swapped so that A is below B. Ramp 30 10 becomes A = 10, B = 30.
        if (ramp->getStart() < ramp->getEnd()) m = {2, ToSingle(ramp->getStart()), ToSingle(ramp->getEnd()), 0, 0};
        else m = {0, ToSingle(ramp->getEnd()), ToSingle(ramp->getStart()), 0, 0};
      } else if (const auto* tri = dynamic_cast<const fl::Triangle*>(&term)) {
        // A triangle is a trapezoid whose top is a single point, so 10 20 30 becomes 10 20 20 30.
        m = {1, ToSingle(tri->getVertexA()), ToSingle(tri->getVertexB()), ToSingle(tri->getVertexB()),
             ToSingle(tri->getVertexC())};
      } else if (const auto* trap = dynamic_cast<const fl::Trapezoid*>(&term)) {
        // The tests against the range use these unrounded values, since the range's bounds are not
        // rounded to Single either. In a range from 0 to 180, 0 0 10 30 becomes a Tp 0 shoulder
        // with 10 and 30, and 150 170 180 180 a Tp 2 shoulder with 150 and 170.
        const double a = trap->getVertexA(), b = trap->getVertexB(), c = trap->getVertexC(), d = trap->getVertexD();
        m = {1, ToSingle(a), ToSingle(b), ToSingle(c), ToSingle(d)};
        // A trapezoid that reaches the edge of its range is how the toolbox, which has no
        // ramp, and the FLL files converted from it write a shoulder; as a trapezoid it
        // would give 0 on that edge (an angle of exactly 0), where they give 1.
        if (a == v.getMinimum() && b == v.getMinimum() && c < d)
          m = {0, ToSingle(c), ToSingle(d), 0, 0};
        else if (c == v.getMaximum() && d == v.getMaximum() && a < b)
          m = {2, ToSingle(a), ToSingle(b), 0, 0};
      } else {
        Fail(line, "term '" + term.getName() + "' is " + (term.className().empty() ? "unknown" : term.className()) +
                       "; only Ramp, Triangle and Trapezoid can be imported");
      }
      spec.Inputs[i].push_back(m);
    }
  }

  void ConvertOutput(const fl::OutputVariable& v, SystemSpec& spec) const {
    const int section = where_.Output(0);
    if (!v.isEnabled()) Fail(section, "output '" + v.getName() + "' is disabled");
    // Casting a null pointer gives null, so a missing defuzzifier is refused here too and reported
    // as "none". The conjunction check in ConvertRules works the same way.
    if (dynamic_cast<const fl::WeightedAverage*>(v.getDefuzzifier()) == nullptr)
      Fail(format_ == ExchangeFormat::Fll ? where_.Key(section, "defuzzifier", "") : where_.Key(where_.System(), "", "DefuzzMethod"),
           "the defuzzifier is " + (v.getDefuzzifier() ? v.getDefuzzifier()->className() : std::string("none")) +
               "; only WeightedAverage can be imported");
    if (v.numberOfTerms() > static_cast<std::size_t>(MaxOutputs))
      Fail(TermLine(section, MaxOutputs, *v.getTerm(MaxOutputs)),
           "output '" + v.getName() + "' has " + std::to_string(v.numberOfTerms()) + " terms; at most " +
               std::to_string(MaxOutputs) + " can be imported");
    // Each term adds exactly one output, so a term's index is also its index in spec.Outputs,
    // which the rules depend on.
    for (std::size_t o = 0; o < v.numberOfTerms(); ++o) {
      const fl::Term& term = *v.getTerm(o);
      const auto* constant = dynamic_cast<const fl::Constant*>(&term);
      if (constant == nullptr)
        Fail(TermLine(section, static_cast<int>(o), term),
             "output term '" + term.getName() + "' is " + term.className() + "; only Constant outputs can be imported");
      spec.Outputs.push_back(ToSingle(constant->getValue()));
    }
  }

  // The index of `term` among the variable's terms.
  static int TermIndex(const fl::Variable& v, const fl::Term* term) {
    // Compares addresses, not names: a parsed rule points at the variable's own term objects.
    for (std::size_t k = 0; k < v.numberOfTerms(); ++k)
      if (v.getTerm(k) == term) return static_cast<int>(k);
    return -1;
  }

  void ConvertRules(const fl::Engine& engine, const fl::RuleBlock& block, SystemSpec& spec) const {
    const int section = where_.Block(0);
    if (!block.isEnabled()) Fail(section, "the rule block is disabled");
    if (dynamic_cast<const fl::Minimum*>(block.getConjunction()) == nullptr)
      Fail(format_ == ExchangeFormat::Fll ? where_.Key(section, "conjunction", "") : where_.Key(where_.System(), "", "AndMethod"),
           "the conjunction is " + (block.getConjunction() ? block.getConjunction()->className() : std::string("none")) +
               "; only Minimum can be imported");
    // A block with no activation at all is accepted; only a different method is refused.
    if (block.getActivation() != nullptr && dynamic_cast<const fl::General*>(block.getActivation()) == nullptr)
      Fail(where_.Key(section, "activation", ""),
           "the activation is " + block.getActivation()->className() + "; only General can be imported");
    if (block.numberOfRules() > static_cast<std::size_t>(MaxSets * MaxSets))
      Fail(where_.Rule(section, MaxSets * MaxSets),
           std::to_string(block.numberOfRules()) + " rules; at most " + std::to_string(MaxSets * MaxSets) +
               " can be imported");
    for (std::size_t r = 0; r < block.numberOfRules(); ++r) {
      const fl::Rule& rule = *block.getRule(r);
      const int line = where_.Rule(section, static_cast<int>(r));
      const std::string quoted = "rule '" + rule.getText() + "'";
      // The import can leave a rule unloaded without saying why. Parsing its text again makes
      // fuzzylite throw the reason, which is then reported with the rule's line.
      if (!rule.isLoaded()) {
        try {
          std::unique_ptr<fl::Rule> parsed(fl::Rule::parse(rule.getText(), &engine));
        } catch (const std::exception& e) {
          std::string m = e.what();
          m = Trim(m.substr(0, m.find("\n{at")));
          if (StartsWith(m, "[")) m = Trim(m.substr(m.find(']') + 1));
          Fail(line, quoted + ": " + m);
        }
        Fail(line, quoted + " could not be read");
      }
      if (!rule.isEnabled()) Fail(line, quoted + " is disabled");
      if (rule.getWeight() != 1.0) Fail(line, quoted + " has a weight other than 1");
      const std::string shape = " must read 'if " + engine.getInputVariable(0)->getName() + " is <term> and " +
                                engine.getInputVariable(1)->getName() + " is <term> then " +
                                engine.getOutputVariable(0)->getName() + " is <term>'";
      const fl::Expression* e = rule.getAntecedent() ? rule.getAntecedent()->getExpression() : nullptr;
      const auto* op = dynamic_cast<const fl::Operator*>(e);
      // The condition is a tree with its operator at the root. A single test has no operator
      // there, and a third test makes one side another operator, which fails the casts below.
      if (op == nullptr || op->name != fl::Rule::andKeyword()) Fail(line, quoted + shape);
      const auto* left = dynamic_cast<const fl::Proposition*>(op->left);
      const auto* right = dynamic_cast<const fl::Proposition*>(op->right);
      if (left == nullptr || right == nullptr || !left->hedges.empty() || !right->hedges.empty() ||
          left->term == nullptr || right->term == nullptr)
        Fail(line, quoted + shape);
      const fl::Variable* x = engine.getInputVariable(0);
      const fl::Variable* y = engine.getInputVariable(1);
      // The two tests may come in either order: for "if distance is high and angle is low", px is
      // the right side and py the left. Testing the angle twice leaves py null and is refused.
      const fl::Proposition* px = left->variable == x ? left : right->variable == x ? right : nullptr;
      const fl::Proposition* py = left->variable == y ? left : right->variable == y ? right : nullptr;
      if (px == nullptr || py == nullptr || px == py) Fail(line, quoted + " must test both inputs once each");
      const auto& conclusions = rule.getConsequent()->conclusions();
      if (conclusions.size() != 1 || !conclusions[0]->hedges.empty() || conclusions[0]->term == nullptr ||
          conclusions[0]->variable != engine.getOutputVariable(0))
        Fail(line, quoted + " must conclude one output term");
      spec.Rules.push_back(RuleSpec{TermIndex(*x, px->term), TermIndex(*y, py->term),
                                    TermIndex(*engine.getOutputVariable(0), conclusions[0]->term)});
    }
  }

  // Only a reference, so the string given to the constructor must outlive the importer.
  const std::string& file_;
  ExchangeFormat format_;
  Locator where_;
};

}  // namespace

// Throws DesignError on every refusal and returns only a spec that has passed CheckSystemSpec. The
// size is tested first, before the text is split into lines or copied.
SystemSpec ImportSystemSpec(std::string_view text, const std::string& fileName) {
  QuietLibrary();
  if (text.size() > MaxDesignFileBytes)
    throw DesignError(fileName + ": size: larger than " + std::to_string(MaxDesignFileBytes) + " bytes");
  const ExchangeFormat format = DetectFormat(text, fileName);
  // Created before the parse because the checks below and the parser's own errors are all reported
  // through it.
  const Importer importer(text, fileName, format);
  if (text.find('\0') != std::string_view::npos) importer.Fail(1, "not a text file (it holds NUL bytes)");
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) importer.Fail(1, "the file is empty");
  std::unique_ptr<fl::Engine> engine;
  try {
    const std::string copy(text);
    engine.reset(format == ExchangeFormat::Fll ? fl::FllImporter().fromString(copy)
                                               : fl::FisImporter().fromString(copy));
  } catch (const std::exception& e) {
    importer.FailFromLibrary(e.what());
  }
  if (!engine) importer.Fail(1, "not a readable file");
  return importer.Convert(*engine);
}

// The spec is complete and checked before BuildSystem sees it, so a bad file is refused before any
// system is built.
FuzzyClass ImportSystem(std::string_view text, const std::string& fileName) {
  return BuildSystem(ImportSystemSpec(text, fileName));
}

}  // namespace fnav
