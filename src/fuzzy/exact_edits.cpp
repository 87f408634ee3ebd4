/*
 * Turns typed text into changes to one fuzzy system, and clamps the vertex moves that come from a
 * drag. A typed entry passes its checks in a fixed order: indices, then the number, then the order
 * of the corners, and the system is written only after the last of them. Each check answers with a
 * string that is empty on success, so the first non-empty one is returned as the refusal. A direct
 * call to SetVertexByIndex gets no order check, only the clamp.
 */
#include "fuzzy/exact_edits.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace fnav {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Shown(Single v) { return SingleText(v); }

}  // namespace

const char* VertexName(int vertex) {
  static const char* const names[] = {"A", "B", "C", "D"};
  return vertex >= 0 && vertex < 4 ? names[vertex] : "?";
}

std::string ParseSingle(const std::string& text, Single& value) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && Blank(text[begin])) ++begin;
  while (end > begin && Blank(text[end - 1])) --end;
  if (begin == end) return "no number was typed";
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  if (*first == '+') ++first;  // from_chars takes no plus sign
  double d = 0;
  const auto [ptr, ec] = std::from_chars(first, last, d);
  // The number must use up the trimmed text: "1.5x" stops at the x and is refused, not read as
  // 1.5.
  if (ec != std::errc() || ptr != last || first == last)
    return "'" + text.substr(begin, end - begin) + "' is not a number";
  const Single s = ToSingle(d);
  // from_chars accepts "inf" and "nan", and 1e39 fits a double but not a Single. NaN has to stop
  // here, since it would pass the magnitude comparison below.
  if (!std::isfinite(d) || !std::isfinite(s))
    return "'" + text.substr(begin, end - begin) + "' is not a finite number";
  if (std::fabs(d) > MaxMagnitude) return "'" + text.substr(begin, end - begin) + "' is beyond ±1000000";
  value = s;
  return {};
}

std::string CheckVertexOrder(const TrapzMemFcn& set, int vertex, Single value) {
  if (vertex < 0 || vertex > 3) return "no such vertex";
  const bool shoulder = set.Tp == 0 || set.Tp == 2;
  if (set.Tp < 0 || set.Tp > 2) return "the set has no known shape";
  const int used = shoulder ? 2 : 4;
  if (vertex >= used) return std::string("a shoulder uses only the vertices A and B, not ") + VertexName(vertex);
  std::array<Single, 4> v{set.A, set.B, set.C, set.D};
  v[vertex] = value;
  // Equal neighbours pass, giving a vertical edge. With corners 0, 10, 20, 30, moving B to 25
  // fails at k = 1 because 25 > 20. The negated test also refuses NaN.
  for (int k = 0; k + 1 < used; ++k) {
    if (!(v[k] <= v[k + 1])) {
      return std::string(VertexName(vertex)) + " = " + Shown(value) + " would put " + VertexName(k) + " (" +
             Shown(v[k]) + ") after " + VertexName(k + 1) + " (" + Shown(v[k + 1]) + ")";
    }
  }
  return {};
}

void SetVertexByIndex(FuzzyClass& system, Integer input, Integer set, int vertex, Single value) {
  // A drag beyond the plot's margin, repeated, walks a vertex outward without end; a design
  // must still save and open.
  const Single most = static_cast<Single>(MaxMagnitude);
  value = std::clamp(value, -most, most);
  switch (vertex) {
    case 0: system.Set_VertexA(input, set, value); break;
    case 1: system.Set_VertexB(input, set, value); break;
    case 2: system.Set_VertexC(input, set, value); break;
    case 3: system.Set_VertexD(input, set, value); break;
    default: break;
  }
}

std::string EnterVertex(FuzzyClass& system, Integer input, Integer set, int vertex, const std::string& text) {
  if (input < 0 || input >= system.NumOfInputs() || set < 0 || set >= system.Get_No_Of_Inp_Regions())
    return "the system has no such set";
  Single value = 0;
  if (std::string why = ParseSingle(text, value); !why.empty()) return why;
  if (std::string why = CheckVertexOrder(system.InputMemFcn(input, set), vertex, value); !why.empty()) return why;
  SetVertexByIndex(system, input, set, vertex, value);
  return {};
}

std::string EnterSingleton(FuzzyClass& system, Integer index, const std::string& text) {
  // Init stores the output count without a bound, so MaxOutputs is tested too; LoadOutputVariable
  // ignores an index beyond it.
  if (index < 0 || index >= system.NumOfOutputs() || index >= MaxOutputs) return "the system has no such singleton";
  Single value = 0;
  if (std::string why = ParseSingle(text, value); !why.empty()) return why;
  system.LoadOutputVariable(index, value);
  return {};
}

std::string ChooseRuleOutput(FuzzyClass& system, Integer rule, Integer output) {
  if (rule < 0 || rule >= system.NumOfRules()) return "the system has no such rule";
  if (output < 0 || output >= system.NumOfOutputs() || output >= MaxOutputs) return "the system has no such singleton";
  const FuzzyRule& r = system.Rule(rule);
  // LoadRule replaces the whole rule, so its present sets are passed back and only the consequent
  // changes.
  system.LoadRule(rule, static_cast<Integer>(r.SetIndex[0]), static_cast<Integer>(r.SetIndex[1]), output);
  return {};
}

}  // namespace fnav
