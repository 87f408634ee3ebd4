#include "fuzzy/fuzzy_class.h"

#include <atomic>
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

// Two lanes, lane 0 for the X input and lane 1 for the Y input: doubles, comparison
// masks (all ones where a comparison holds) and 64-bit rule masks.
#if defined(__SSE2__)
using Double2 = __m128d;
using Mask2 = __m128d;
using Bits2 = __m128i;
inline Double2 Load(const double (&v)[2]) { return _mm_loadu_pd(v); }
inline Double2 Pair(Single x, Single y) { return _mm_set_pd(y, x); }
inline Double2 Splat(double v) { return _mm_set1_pd(v); }
inline Double2 Edge(Double2 x, Double2 vertex, Double2 slope) { return _mm_mul_pd(_mm_sub_pd(x, vertex), slope); }
inline Mask2 Le(Double2 a, Double2 b) { return _mm_cmple_pd(a, b); }
inline Mask2 Lt(Double2 a, Double2 b) { return _mm_cmplt_pd(a, b); }
inline Mask2 Ge(Double2 a, Double2 b) { return _mm_cmpge_pd(a, b); }
inline Mask2 Both(Mask2 a, Mask2 b) { return _mm_and_pd(a, b); }
inline Mask2 Either(Mask2 a, Mask2 b) { return _mm_or_pd(a, b); }
inline Double2 Select(Mask2 m, Double2 a, Double2 b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }
inline Double2 ZeroWhere(Mask2 m, Double2 a) { return _mm_andnot_pd(m, a); }
inline Double2 OnlyWhere(Mask2 m, Double2 a) { return _mm_and_pd(m, a); }
inline Bits2 NoBits() { return _mm_setzero_si128(); }
inline Bits2 AddBitsWhere(Bits2 acc, Mask2 m, const std::array<std::uint64_t, 2>& bits) {
  const Bits2 b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bits.data()));
  return _mm_or_si128(acc, _mm_and_si128(_mm_castpd_si128(m), b));
}
inline std::uint64_t InBothLanes(Bits2 b) {
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(b)) &
         static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(b, b)));
}
inline void StoreSingles(Double2 d, std::array<Single, 2>& out) {
  _mm_storel_pi(reinterpret_cast<__m64*>(out.data()), _mm_cvtpd_ps(d));
}
#else
using Double2 = double __attribute__((vector_size(16)));
using Mask2 = std::int64_t __attribute__((vector_size(16)));
using Bits2 = std::uint64_t __attribute__((vector_size(16)));
inline Double2 Load(const double (&v)[2]) { return Double2{v[0], v[1]}; }
inline Double2 Pair(Single x, Single y) { return Double2{x, y}; }
inline Double2 Splat(double v) { return Double2{v, v}; }
inline Double2 Edge(Double2 x, Double2 vertex, Double2 slope) { return (x - vertex) * slope; }
inline Mask2 Le(Double2 a, Double2 b) { return a <= b; }
inline Mask2 Lt(Double2 a, Double2 b) { return a < b; }
inline Mask2 Ge(Double2 a, Double2 b) { return a >= b; }
inline Mask2 Both(Mask2 a, Mask2 b) { return a & b; }
inline Mask2 Either(Mask2 a, Mask2 b) { return a | b; }
inline Double2 Select(Mask2 m, Double2 a, Double2 b) {
  return reinterpret_cast<Double2>((m & reinterpret_cast<Mask2>(a)) | (~m & reinterpret_cast<Mask2>(b)));
}
inline Double2 ZeroWhere(Mask2 m, Double2 a) { return reinterpret_cast<Double2>(~m & reinterpret_cast<Mask2>(a)); }
inline Double2 OnlyWhere(Mask2 m, Double2 a) { return reinterpret_cast<Double2>(m & reinterpret_cast<Mask2>(a)); }
inline Bits2 NoBits() { return Bits2{0, 0}; }
inline Bits2 AddBitsWhere(Bits2 acc, Mask2 m, const std::array<std::uint64_t, 2>& bits) {
  return acc | (reinterpret_cast<Bits2>(m) & Bits2{bits[0], bits[1]});
}
inline std::uint64_t InBothLanes(Bits2 b) { return b[0] & b[1]; }
inline void StoreSingles(Double2 d, std::array<Single, 2>& out) { out = {ToSingle(d[0]), ToSingle(d[1])}; }
#endif

// Both lanes' degrees in sets of the same shape, as EvalTrapzMemFcn's tests in order
// give them. Every candidate is formed and the first test that holds selects one
// without a branch (the tests depend on the inputs, so branches would mispredict);
// the selected value is rounded to Single afterwards, as the tests would round it.
inline Double2 PairMembership(Double2 x, const TrapzMemFcnPair& m, Long shape) {
  const Double2 one = Splat(1.0);
  const Double2 A = Load(m.A), B = Load(m.B);
  if (shape == 0) {
    const Double2 r = OnlyWhere(Lt(x, B), Edge(x, B, Load(m.Falling)));
    return Select(Le(x, A), one, r);
  }
  if (shape == 1) {
    const Double2 C = Load(m.C), D = Load(m.D);
    Double2 r = Select(Le(x, B), Edge(x, A, Load(m.Rising)), Edge(x, D, Load(m.Falling)));
    r = Select(Both(Ge(x, B), Le(x, C)), one, r);
    return ZeroWhere(Either(Le(x, A), Ge(x, D)), r);
  }
  const Double2 r = Select(Lt(x, B), Edge(x, A, Load(m.Rising)), one);
  return ZeroWhere(Le(x, A), r);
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
  Changed();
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
  Changed();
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
  Changed();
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
  const Double2 x = Pair(inX, inY);
  std::array<std::array<Single, 2>, MaxSets> degree;
  Bits2 withDegree = NoBits();  // per lane, the rules whose antecedent there has a degree
  for (unsigned sets = c.SetsInUse; sets != 0; sets &= sets - 1) {
    const int s = std::countr_zero(sets);
    const Double2 d = PairMembership(x, c.Pairs[s], c.Shape[s]);
    withDegree = AddBitsWhere(withDegree, Lt(Splat(0.0), d), c.RulesUsingSet[s]);
    StoreSingles(d, degree[s]);
  }

  Single num = 0;
  Single den = 0;
  for (std::uint64_t firing = InBothLanes(withDegree); firing != 0; firing &= firing - 1) {
    const FuzzyRule& rule = Rules_[std::countr_zero(firing)];
    const Single a = degree[rule.SetIndex[0]][0];
    const Single b = degree[rule.SetIndex[1]][1];
    const Single w = b < a ? b : a;
    num = Accumulate(num, w, OutputValues_[rule.OutputIndex]);
    den = ToSingle(static_cast<double>(den) + static_cast<double>(w));
  }
  return Defuzzify(num, den);
}

// The weighted average of the sums, or 0 when no rule fired; the sums are kept only
// when there is an output. Written so that a NaN sum also counts as "no output".
Single FuzzyClass::Defuzzify(Single num, Single den) {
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
  return Defuzzify(num, den);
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
  Changed();  // the caller is about to change the record
  return InputMemFcns_[variable][set];
}

void FuzzyClass::Changed() {
  // One counter for all systems, so that a record put back from a copy still reads as
  // a change to whoever saw the one it replaced.
  static std::atomic<std::uint64_t> revisions{0};
  Cache_.Ready = false;
  Revision_ = revisions.fetch_add(1, std::memory_order_relaxed) + 1;
}

Single GetArrayMin(const Single* Values, Integer Count) {
  Single min = Values[0];
  for (int i = 1; i < Count; ++i)
    if (Values[i] < min) min = Values[i];
  return min;
}

}  // namespace fnav
