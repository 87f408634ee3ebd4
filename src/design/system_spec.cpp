/*
 * Validates a two-input fuzzy system held as plain data and converts it to and from the FuzzyClass
 * that runs it. CheckSystemSpec stops at the first problem and throws a DesignError whose place
 * text comes from the caller's callbacks, so one set of checks serves several file formats.
 * BuildSystem does no checking of its own and expects a spec that has already passed.
 * DescribeSystem goes the other way, and SortRulesByCell only reorders the rules.
 */
#include "design/system_spec.h"

#include <algorithm>
#include <cmath>

namespace fnav {

namespace {

const char* const InputNames[2] = {"angle", "distance"};
const char* const VertexNames[4] = {"A", "B", "C", "D"};

[[noreturn]] void Fail(const std::string& file, const std::string& place, const std::string& what) {
  throw DesignError(file + ": " + place + ": " + what);
}

bool ValidUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many continuation bytes follow; 4 marks a byte that cannot start a
    // sequence, such as a stray 0x80. The length test then refuses a cut-off tail: 0xE2 needs two
    // more bytes, so with only one left, 2 <= 2 fails the name before s[i + k] could pass the end.
    const std::size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
    if (extra == 4 || s.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

bool Sane(Single v) { return std::isfinite(v) && std::fabs(static_cast<double>(v)) <= MaxMagnitude; }

std::string SetLabel(int input, int set) {
  return std::string(InputNames[input]) + " set " + std::to_string(set);
}

}  // namespace

void CheckSystemSpec(const SystemSpec& spec, const std::string& file, const SpecPlaces& places,
                     bool orderedVertices) {
  const int n = spec.SetsPerInput;
  if (spec.Name.size() > MaxNameLength)
    Fail(file, places.Name(), "the name is longer than " + std::to_string(MaxNameLength) + " characters");
  // The cast matters where char is signed: the bytes of a non-ASCII letter would be negative there
  // and be taken for control characters.
  for (char c : spec.Name)
    if (static_cast<unsigned char>(c) < 0x20) Fail(file, places.Name(), "the name contains a control character");
  if (!ValidUtf8(spec.Name)) Fail(file, places.Name(), "the name is not valid UTF-8");
  for (int i = 0; i < 2; ++i) {
    const int count = static_cast<int>(spec.Inputs[i].size());
    if (count < MinSetsPerInput || count > MaxSets)
      Fail(file, places.Set(i, 0),
           "the " + std::string(InputNames[i]) + " input has " + std::to_string(count) + " sets; from " +
               std::to_string(MinSetsPerInput) + " to " + std::to_string(MaxSets) + " are possible");
  }
  // Once this passes, n matches both vectors, so the loops below may index Inputs[i][s] up to n.
  if (static_cast<int>(spec.Inputs[0].size()) != n || static_cast<int>(spec.Inputs[1].size()) != n)
    Fail(file, places.Set(1, 0),
         "both inputs need the same number of sets, but angle has " + std::to_string(spec.Inputs[0].size()) +
             " and distance " + std::to_string(spec.Inputs[1].size()));
  for (int i = 0; i < 2; ++i)
    for (int s = 0; s < n; ++s) {
      const SetSpec& m = spec.Inputs[i][s];
      if (m.Tp < 0 || m.Tp > 2) Fail(file, places.Set(i, s), SetLabel(i, s) + " has an unknown shape");
      const Single v[4] = {m.A, m.B, m.C, m.D};
      for (int k = 0; k < 4; ++k)
        if (!std::isfinite(v[k]))
          Fail(file, places.Set(i, s), SetLabel(i, s) + ": vertex " + VertexNames[k] + " is not a finite number");
        else if (!Sane(v[k]))
          Fail(file, places.Set(i, s), SetLabel(i, s) + ": vertex " + VertexNames[k] + " is beyond ±1000000");
      // The finite test has to come first, since a comparison with NaN is false and would pass as
      // ordered.
      if (!orderedVertices) continue;
      // A shoulder is ordered by A and B alone, although its C and D still had to be finite above.
      const int used = m.Tp == 1 ? 4 : 2;
      for (int k = 1; k < used; ++k)
        if (v[k - 1] > v[k])
          Fail(file, places.Set(i, s),
               SetLabel(i, s) + ": vertices out of order (" + VertexNames[k - 1] + " > " + VertexNames[k] + ")");
    }
  const int outputs = static_cast<int>(spec.Outputs.size());
  if (outputs < 1 || outputs > MaxOutputs)
    Fail(file, places.Output(0),
         std::to_string(outputs) + " output singletons; from 1 to " + std::to_string(MaxOutputs) + " are possible");
  for (int o = 0; o < outputs; ++o)
    if (!std::isfinite(spec.Outputs[o]))
      Fail(file, places.Output(o), "output singleton " + std::to_string(o) + " is not a finite number");
    else if (!Sane(spec.Outputs[o]))
      Fail(file, places.Output(o), "output singleton " + std::to_string(o) + " is beyond ±1000000");

  // Maps each cell, at Y * n + X, to the rule that fills it, or -1 for none; with n = 5, X = 2 and
  // Y = 1 is entry 7. It catches duplicates while it is filled and gaps afterwards.
  std::vector<int> ruleOfCell(static_cast<std::size_t>(n * n), -1);
  for (int r = 0; r < static_cast<int>(spec.Rules.size()); ++r) {
    const RuleSpec& rule = spec.Rules[r];
    // Must precede the table access below, which uses X and Y as an index.
    if (rule.X < 0 || rule.X >= n || rule.Y < 0 || rule.Y >= n)
      Fail(file, places.Rule(r), "rule " + std::to_string(r) + " names a set that does not exist");
    if (rule.Output < 0 || rule.Output >= outputs)
      Fail(file, places.Rule(r), "rule " + std::to_string(r) + " names an output singleton that does not exist");
    int& owner = ruleOfCell[static_cast<std::size_t>(rule.Y * n + rule.X)];
    if (owner >= 0)
      Fail(file, places.Rule(r),
           "a second rule for angle set " + std::to_string(rule.X) + " and distance set " + std::to_string(rule.Y) +
               " (the first is rule " + std::to_string(owner) + ")");
    owner = r;
  }
  // The place asked for here is one past the last rule, so places.Rule must accept that index,
  // just as places.Set and places.Output must accept 0 for an empty list.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (ruleOfCell[static_cast<std::size_t>(y * n + x)] < 0)
        Fail(file, places.Rule(static_cast<int>(spec.Rules.size())),
             "no rule for angle set " + std::to_string(x) + " and distance set " + std::to_string(y) + "; " +
                 std::to_string(n * n) + " rules are needed, one for each pair of sets");
}

FuzzyClass BuildSystem(const SystemSpec& spec) {
  FuzzyClass system;
  const Integer n = static_cast<Integer>(spec.SetsPerInput);
  // Init gets the counts before anything is loaded by index. Rules keep their position in the
  // spec, because that is the order inference sums them.
  system.Init(spec.Name, 0, 1, 2, n, static_cast<Integer>(spec.Outputs.size()));
  for (std::size_t o = 0; o < spec.Outputs.size(); ++o)
    system.LoadOutputVariable(static_cast<Integer>(o), spec.Outputs[o]);
  for (Integer i = 0; i < 2; ++i)
    for (Integer s = 0; s < n; ++s) {
      const SetSpec& m = spec.Inputs[i][s];
      system.LoadInputMemFcn(i, s, m.A, m.B, m.C, m.D, m.Tp);
    }
  for (std::size_t r = 0; r < spec.Rules.size(); ++r) {
    const RuleSpec& rule = spec.Rules[r];
    system.LoadRule(static_cast<Integer>(r), static_cast<Integer>(rule.X), static_cast<Integer>(rule.Y),
                    static_cast<Integer>(rule.Output));
  }
  return system;
}

SystemSpec DescribeSystem(const FuzzyClass& system) {
  SystemSpec spec;
  spec.Name = system.SystemName();
  spec.SetsPerInput = system.Get_No_Of_Inp_Regions();
  for (Integer i = 0; i < 2; ++i)
    for (Integer s = 0; s < spec.SetsPerInput; ++s) {
      const TrapzMemFcn& m = system.InputMemFcn(i, s);
      spec.Inputs[i].push_back(SetSpec{m.Tp, m.A, m.B, m.C, m.D});
    }
  for (Integer o = 0; o < system.NumOfOutputs(); ++o) spec.Outputs.push_back(system.OutputValue(o));
  for (Integer r = 0; r < system.NumOfRules(); ++r) {
    const FuzzyRule& rule = system.Rule(r);
    spec.Rules.push_back(RuleSpec{rule.SetIndex[0], rule.SetIndex[1], rule.OutputIndex});
  }
  return spec;
}

void SortRulesByCell(SystemSpec& spec) {
  const int n = spec.SetsPerInput;
  // The highest Y leads and X rises within a row: with n = 5, X = 0, Y = 4 gets key 0 and X = 4, Y
  // = 0 gets 24. This is not the Y * n + X numbering of CheckSystemSpec.
  std::stable_sort(spec.Rules.begin(), spec.Rules.end(), [n](const RuleSpec& a, const RuleSpec& b) {
    return n * (n - 1 - a.Y) + a.X < n * (n - 1 - b.Y) + b.X;
  });
}

}  // namespace fnav
