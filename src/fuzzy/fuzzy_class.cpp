#include "fuzzy/fuzzy_class.h"

#include <bit>
#include <cassert>
#include <cmath>

#include "platform/platform.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

double Product(Single x, Single vertex, Single slope) {
  return (static_cast<double>(x) - static_cast<double>(vertex)) * static_cast<double>(slope);
}

// Two lanes of doubles, one per antecedent, and their comparison masks.
using Double2 = double __attribute__((vector_size(16)));
using Mask2 = std::int64_t __attribute__((vector_size(16)));
using Single2 = float __attribute__((vector_size(8)));

inline Double2 Select(Mask2 mask, Double2 a, Double2 b) {
#if defined(__SSE2__)
  // Spelled out, since the compiler otherwise turns the selection into scalar moves.
  const __m128d m = reinterpret_cast<__m128d>(mask);
  return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b));
#else
  return reinterpret_cast<Double2>((mask & reinterpret_cast<Mask2>(a)) | (~mask & reinterpret_cast<Mask2>(b)));
#endif
}
inline Double2 Load(const double (&v)[2]) { return Double2{v[0], v[1]}; }

// Both lanes' degrees in sets of the same shape, as EvalTrapzMemFcn's tests in order
// give them. Every candidate is formed and the first test that holds selects one
// without a branch (the tests depend on the inputs, so branches would mispredict);
// the selected value is rounded to Single afterwards, as the tests would round it.
inline Double2 PairMembership(Double2 x, const TrapzMemFcnPair& m, Long shape) {
  const Double2 one = {1.0, 1.0}, zero = {0.0, 0.0};
  const Double2 A = Load(m.A), B = Load(m.B);
  if (shape == 0) {
    const Double2 r = Select(x < B, (x - B) * Load(m.Falling), zero);
    return Select(x <= A, one, r);
  }
  if (shape == 1) {
    const Double2 C = Load(m.C), D = Load(m.D);
    Double2 r = Select(x <= B, (x - A) * Load(m.Rising), (x - D) * Load(m.Falling));
    r = Select((x >= B) & (x <= C), one, r);
    return Select((x <= A) | (x >= D), zero, r);
  }
  const Double2 r = Select(x < B, (x - A) * Load(m.Rising), one);
  return Select(x <= A, zero, r);
}

bool IsShape(Long tp) { return tp >= 0 && tp <= 2; }

Single Accumulate(Single sum, Single w, Single value) {
  return ToSingle(static_cast<double>(w) * static_cast<double>(value) + static_cast<double>(sum));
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
  Cache_.Ready = false;
}

void FuzzyClass::LoadInputMemFcn(Integer InputFuzzyVariable, Integer InputFuzzySet, Single A, Single B, Single C,
                                 Single D, Long TrapzTp) {
  assert(IsInput(InputFuzzyVariable) && IsSet(InputFuzzySet));
  if (!IsInput(InputFuzzyVariable) || !IsSet(InputFuzzySet)) return;
  MemFcnAt(InputFuzzyVariable, InputFuzzySet) = BuildTrapzMemFcn(A, B, C, D, TrapzTp);
}

void FuzzyClass::LoadOutputVariable(Integer OutputVariableIndex, Single OutputValue) {
  assert(IsOutput(OutputVariableIndex));
  if (!IsOutput(OutputVariableIndex)) return;
  OutputValues_[OutputVariableIndex] = OutputValue;
  Cache_.Ready = false;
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
  Cache_.Ready = false;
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
      if (x < m.B) return ToSingle(Product(x, m.B, m.FallingSlope));
      return 0;
    case 1:
      if (x <= m.A) return 0;
      if (x >= m.D) return 0;
      if (x >= m.B && x <= m.C) return 1;
      if (x <= m.B) return ToSingle(Product(x, m.A, m.RisingSlope));
      return ToSingle(Product(x, m.D, m.FallingSlope));
    case 2:
      if (x <= m.A) return 0;
      if (x < m.B) return ToSingle(Product(x, m.A, m.RisingSlope));
      return 1;
    default:
      if (Alerts_ != nullptr) Alerts_->MsgBox("Error detected: Trapz = 0", "F A T A L  E R R O R", MsgBoxIcon::Critical);
      return 0;
  }
}

void FuzzyClass::PrepareCache() {
  InferenceCache& c = Cache_;
  c = InferenceCache{};
  c.Ready = true;
  if (NumOfInputs_ != 2 || Rules_.empty() || Rules_.size() > 64) return;
  for (Single out : OutputValues_)
    if (!std::isfinite(out)) return;
  c.Inputs = {Rules_[0].InputIndex[0], Rules_[0].InputIndex[1]};  // Init gives every rule the same inputs
  for (std::size_t r = 0; r < Rules_.size(); ++r)
    for (int i = 0; i < 2; ++i) {
      const Long s = Rules_[r].SetIndex[i];
      c.RulesUsingSet[s][i] |= std::uint64_t{1} << r;
      c.SetsInUse |= static_cast<std::uint8_t>(1u << s);
    }
  for (int s = 0; s < MaxSets; ++s) {
    if ((c.SetsInUse & (1u << s)) == 0) continue;
    const TrapzMemFcn& x = InputMemFcns_[c.Inputs[0]][s];
    const TrapzMemFcn& y = InputMemFcns_[c.Inputs[1]][s];
    if (x.Tp != y.Tp || !IsShape(x.Tp)) return;
    for (Single v : {x.A, x.B, x.C, x.D, y.A, y.B, y.C, y.D})
      if (!std::isfinite(v)) return;
    c.Shape[s] = x.Tp;
    c.Pairs[s] = {{x.A, y.A}, {x.B, y.B}, {x.C, y.C}, {x.D, y.D}, {x.RisingSlope, y.RisingSlope},
                  {x.FallingSlope, y.FallingSlope}};
  }
  c.Usable = true;
}

// Both inputs' sets are evaluated once each, side by side, instead of once per rule.
// A rule with a zero degree in either antecedent fires with strength 0 and adds
// exactly nothing to either sum, so only the rules whose antecedents both have a
// degree are visited, still in rule order. Where this could differ from visiting
// every rule with its own evaluations (a NaN degree, which needs a NaN input or a
// non-finite vertex; an infinite singleton; a bad shape code; other than two inputs
// or more than 64 rules), every rule is visited.
Single FuzzyClass::Fuzzy_System(const Single* Inputs) {
  if (!Cache_.Ready) PrepareCache();
  const InferenceCache& c = Cache_;
  if (!c.Usable) return EvaluateEveryRule(Inputs);

  const Single inX = Inputs[c.Inputs[0]], inY = Inputs[c.Inputs[1]];
  if (std::isnan(inX) || std::isnan(inY)) return EvaluateEveryRule(Inputs);
  const Double2 x = {inX, inY};
  std::array<Single2, MaxSets> degree;
  std::uint64_t firingX = 0, firingY = 0;
  for (unsigned sets = c.SetsInUse; sets != 0; sets &= sets - 1) {
    const int s = std::countr_zero(sets);
    const Double2 d = PairMembership(x, c.Pairs[s], c.Shape[s]);
    const Mask2 positive = d > 0.0;
    firingX |= c.RulesUsingSet[s][0] & static_cast<std::uint64_t>(positive[0]);
    firingY |= c.RulesUsingSet[s][1] & static_cast<std::uint64_t>(positive[1]);
    degree[s] = __builtin_convertvector(d, Single2);
  }

  Single num = 0;
  Single den = 0;
  for (std::uint64_t firing = firingX & firingY; firing != 0; firing &= firing - 1) {
    const FuzzyRule& rule = Rules_[std::countr_zero(firing)];
    const Single a = degree[rule.SetIndex[0]][0];
    const Single b = degree[rule.SetIndex[1]][1];
    const Single w = b < a ? b : a;
    num = Accumulate(num, w, OutputValues_[rule.OutputIndex]);
    den = ToSingle(static_cast<double>(den) + static_cast<double>(w));
  }
  // Written so that a NaN sum also counts as "no output".
  if (!(std::fabs(den) >= NoOutputLimit)) return 0;
  FuzzyOutNumerator_ = num;
  FuzzyOutDenominator_ = den;
  return ToSingle(static_cast<double>(num) / static_cast<double>(den));
}

// Inference exactly as written: every rule, each antecedent evaluated for it.
Single FuzzyClass::EvaluateEveryRule(const Single* Inputs) {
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
    num = Accumulate(num, w, OutputValues_[rule.OutputIndex]);
    den = ToSingle(static_cast<double>(den) + static_cast<double>(w));
  }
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
  Cache_.Ready = false;  // the caller is about to change the record
  return InputMemFcns_[variable][set];
}

Single GetArrayMin(const Single* Values, Integer Count) {
  Single min = Values[0];
  for (int i = 1; i < Count; ++i)
    if (Values[i] < min) min = Values[i];
  return min;
}

}  // namespace fnav
