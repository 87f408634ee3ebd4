#include "fuzzy/fuzzy_class.h"

#include <cassert>
#include <cmath>

#include "platform/platform.h"

namespace fnav {

namespace {

bool IsInput(int variable) { return variable >= 0 && variable < MaxInputs; }
bool IsSet(int set) { return set >= 0 && set < MaxSets; }
bool IsOutput(int output) { return output >= 0 && output < MaxOutputs; }

// The Single difference of two vertices.
Single Difference(Single a, Single b) { return ToSingle(static_cast<double>(a) - static_cast<double>(b)); }

// The slope of an edge whose width is `width`. An edge of zero width (or one so narrow
// that its reciprocal overflows a Single) is stored as 0: with the evaluation order
// that edge becomes a vertical step instead of an infinity or a NaN.
Single Reciprocal(Single width) {
  if (width == 0) return 0;
  const Single r = ToSingle(1.0 / static_cast<double>(width));
  return std::isfinite(r) ? r : 0;
}

Single Degree(Single x, Single vertex, Single slope) {
  return ToSingle((static_cast<double>(x) - static_cast<double>(vertex)) * static_cast<double>(slope));
}

const Single NoOutputLimit = ToSingle(0.000001);

}  // namespace

void FuzzyClass::Init(const std::string& NameStr, Integer X_AxisIndex, Integer Y_AxisIndex, Integer NumOfInputs,
                      Integer NumOfInputRegions, Integer NumOfOutputs) {
  assert(NumOfInputs >= 0 && NumOfInputs <= MaxInputs);
  assert(IsInput(X_AxisIndex) && IsInput(Y_AxisIndex));
  SystemName_ = NameStr;
  NumOfInputs_ = NumOfInputs;
  NumOfInputRegions_ = NumOfInputRegions;
  NumOfOutputs_ = NumOfOutputs;
  NumOfRules_ = CInt(std::pow(static_cast<double>(NumOfInputRegions), static_cast<double>(NumOfInputs)));
  assert(NumOfRules_ >= 0);
  Rules_.assign(NumOfRules_ > 0 ? NumOfRules_ : 0, FuzzyRule{});
  // An axis index the arrays cannot hold would send inference outside them; such
  // an antecedent tests input 0 instead.
  const Long x = IsInput(X_AxisIndex) ? X_AxisIndex : 0;
  const Long y = IsInput(Y_AxisIndex) ? Y_AxisIndex : 0;
  for (FuzzyRule& rule : Rules_) {
    rule.InputIndex[0] = x;
    rule.InputIndex[1] = y;
  }
}

void FuzzyClass::LoadInputMemFcn(Integer InputFuzzyVariable, Integer InputFuzzySet, Single A, Single B, Single C,
                                 Single D, Long TrapzTp) {
  assert(IsInput(InputFuzzyVariable) && IsSet(InputFuzzySet));
  if (!IsInput(InputFuzzyVariable) || !IsSet(InputFuzzySet)) return;
  InputMemFcns_[InputFuzzyVariable][InputFuzzySet] = BuildTrapzMemFcn(A, B, C, D, TrapzTp);
}

void FuzzyClass::LoadOutputVariable(Integer OutputVariableIndex, Single OutputValue) {
  assert(IsOutput(OutputVariableIndex));
  if (!IsOutput(OutputVariableIndex)) return;
  OutputValues_[OutputVariableIndex] = OutputValue;
}

void FuzzyClass::LoadRule(Integer RuleNum, Integer X_AxisFuzzySetIndex, Integer Y_AxisFuzzySetIndex,
                          Integer OutputFuzzyVariableIndex) {
  const bool valid = RuleNum >= 0 && RuleNum < static_cast<int>(Rules_.size()) && IsSet(X_AxisFuzzySetIndex) &&
                     IsSet(Y_AxisFuzzySetIndex) && IsOutput(OutputFuzzyVariableIndex);
  assert(valid);
  if (!valid) return;
  FuzzyRule& rule = Rules_[RuleNum];
  rule.SetIndex[0] = X_AxisFuzzySetIndex;
  rule.SetIndex[1] = Y_AxisFuzzySetIndex;
  rule.OutputIndex = OutputFuzzyVariableIndex;
}

void FuzzyClass::Set_VertexA(Integer FuzzyVariable, Integer Region, Single NewValue) {
  SetVertex(FuzzyVariable, Region, 0, NewValue);
}
void FuzzyClass::Set_VertexB(Integer FuzzyVariable, Integer Region, Single NewValue) {
  SetVertex(FuzzyVariable, Region, 1, NewValue);
}
void FuzzyClass::Set_VertexC(Integer FuzzyVariable, Integer Region, Single NewValue) {
  SetVertex(FuzzyVariable, Region, 2, NewValue);
}
void FuzzyClass::Set_VertexD(Integer FuzzyVariable, Integer Region, Single NewValue) {
  SetVertex(FuzzyVariable, Region, 3, NewValue);
}

void FuzzyClass::SetVertex(Integer FuzzyVariable, Integer Region, int vertex, Single NewValue) {
  assert(IsInput(FuzzyVariable) && IsSet(Region));
  if (!IsInput(FuzzyVariable) || !IsSet(Region)) return;
  TrapzMemFcn& m = MemFcnAt(FuzzyVariable, Region);
  std::array<Single, 4> v{m.A, m.B, m.C, m.D};
  v[vertex] = NewValue;
  m = BuildTrapzMemFcn(v[0], v[1], v[2], v[3], m.Tp);
}

TrapzMemFcn FuzzyClass::BuildTrapzMemFcn(Single A, Single B, Single C, Single D, Long TrapzTp) const {
  TrapzMemFcn m;
  m.A = A;
  m.B = B;
  m.C = C;
  m.D = D;
  switch (TrapzTp) {
    case 0:
      m.Tp = 0;
      m.D = 0;
      m.RisingSlope = 0;
      m.FallingSlope = Reciprocal(Difference(A, B));
      break;
    case 2:
      m.Tp = 2;
      m.D = 0;
      m.FallingSlope = 0;
      m.RisingSlope = Reciprocal(Difference(B, A));
      break;
    default:
      m.Tp = 1;
      m.RisingSlope = Reciprocal(Difference(B, A));
      m.FallingSlope = Reciprocal(Difference(C, D));
      break;
  }
  return m;
}

Single FuzzyClass::EvalTrapzMemFcn(Single x, const TrapzMemFcn& m) {
  switch (m.Tp) {
    case 0:
      if (x <= m.A) return 1;
      if (x < m.B) return Degree(x, m.B, m.FallingSlope);
      return 0;
    case 1:
      if (x <= m.A) return 0;
      if (x >= m.D) return 0;
      if (x >= m.B && x <= m.C) return 1;
      if (x <= m.B) return Degree(x, m.A, m.RisingSlope);
      return Degree(x, m.D, m.FallingSlope);
    case 2:
      if (x <= m.A) return 0;
      if (x < m.B) return Degree(x, m.A, m.RisingSlope);
      return 1;
    default:
      if (Alerts_ != nullptr) Alerts_->MsgBox("Error detected: Trapz = 0", "F A T A L  E R R O R", MsgBoxIcon::Critical);
      return 0;
  }
}

Single FuzzyClass::Fuzzy_System(const Single* Inputs) {
  const int inputs = NumOfInputs_ < MaxInputs ? NumOfInputs_ : MaxInputs;
  Single num = 0;
  Single den = 0;
  for (const FuzzyRule& rule : Rules_) {
    std::array<Single, MaxInputs> MemDeg{};
    for (int i = 0; i < inputs; ++i) {
      const Long v = rule.InputIndex[i];
      MemDeg[i] = EvalTrapzMemFcn(Inputs[v], InputMemFcns_[v][rule.SetIndex[i]]);
    }
    const Single w = GetArrayMin(MemDeg.data(), static_cast<Integer>(inputs));
    num = ToSingle(static_cast<double>(w) * static_cast<double>(OutputValues_[rule.OutputIndex]) +
                   static_cast<double>(num));
    den = ToSingle(static_cast<double>(den) + static_cast<double>(w));
  }
  // Written so that a NaN sum also counts as "no output".
  if (!(std::fabs(den) >= NoOutputLimit)) return 0;
  FuzzyOutNumerator_ = num;
  FuzzyOutDenominator_ = den;
  return ToSingle(static_cast<double>(num) / static_cast<double>(den));
}

Single FuzzyClass::TestInputMemFcn(Integer InputFuzzyVariable, Integer InputFuzzySet, Single x) {
  assert(IsInput(InputFuzzyVariable) && IsSet(InputFuzzySet));
  if (!IsInput(InputFuzzyVariable) || !IsSet(InputFuzzySet)) return 0;
  return EvalTrapzMemFcn(x, InputMemFcns_[InputFuzzyVariable][InputFuzzySet]);
}

const TrapzMemFcn& FuzzyClass::InputMemFcn(Integer variable, Integer set) const {
  static const TrapzMemFcn none{};
  assert(IsInput(variable) && IsSet(set));
  if (!IsInput(variable) || !IsSet(set)) return none;
  return InputMemFcns_[variable][set];
}

const FuzzyRule& FuzzyClass::Rule(Integer r) const {
  static const FuzzyRule none{};
  assert(r >= 0 && r < static_cast<int>(Rules_.size()));
  if (r < 0 || r >= static_cast<int>(Rules_.size())) return none;
  return Rules_[r];
}

Single FuzzyClass::OutputValue(Integer index) const {
  assert(IsOutput(index));
  return IsOutput(index) ? OutputValues_[index] : 0;
}

TrapzMemFcn& FuzzyClass::MemFcnAt(Integer variable, Integer set) {
  assert(IsInput(variable) && IsSet(set));
  return InputMemFcns_[variable][set];
}

Single GetArrayMin(const Single* Values, Integer Count) {
  Single min = Values[0];
  for (int i = 1; i < Count; ++i)
    if (Values[i] < min) min = Values[i];
  return min;
}

}  // namespace fnav
