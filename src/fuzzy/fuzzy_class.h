#pragma once
// One fuzzy inference system: trapezoidal input sets, output singletons and a rule
// table (the FAMM), with minimum inference and weighted-average defuzzification.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/numeric.h"

namespace fnav {

class Alerts;
class Canvas;
struct LabelState;

struct TrapzMemFcn {
  Long Tp = 0;  // 0 left shoulder, 1 trapezoid, 2 right shoulder
  Single A = 0, B = 0, C = 0, D = 0;
  Single YA = 0, YB = 0, YC = 0, YD = 0;
  Single RisingSlope = 0, FallingSlope = 0;
};

struct FuzzyRule {
  std::array<Long, 6> InputIndex{};
  std::array<Long, 6> SetIndex{};
  Long OutputIndex = 0;
};

// The vertex picked in the membership-function editor.
struct EditSelection {
  Integer EditInputIndex = 0;
  Integer EditSetIndex = 0;
  Integer EditVertexIndex = 0;  // 0 = A, 1 = B, 2 = C, 3 = D
  Single EditVertexX = 0;
  Single EditVertexY = 0;
  Long EditTrapzTp = 0;
};

// Set s of a two-input system's X and Y inputs side by side, widened to double, so
// that inference evaluates both in one go.
struct alignas(16) TrapzMemFcnPair {
  double A[2], B[2], C[2], D[2], Rising[2], Falling[2];
};

constexpr int MaxInputs = 6;
constexpr int MaxSets = 6;
constexpr int MaxOutputs = 8;
// The largest magnitude of a vertex or singleton that a design holds: far beyond anything
// the world measures or the robot can use, and small enough that no sum of weighted
// singletons overflows a Single.
constexpr double MaxMagnitude = 1e6;

class FuzzyClass {
 public:
  void Init(const std::string& NameStr, Integer X_AxisIndex, Integer Y_AxisIndex, Integer NumOfInputs,
            Integer NumOfInputRegions, Integer NumOfOutputs);
  void LoadInputMemFcn(Integer InputFuzzyVariable, Integer InputFuzzySet, Single A, Single B, Single C, Single D,
                       Long TrapzTp);
  void LoadOutputVariable(Integer OutputVariableIndex, Single OutputValue);
  void LoadRule(Integer RuleNum, Integer X_AxisFuzzySetIndex, Integer Y_AxisFuzzySetIndex,
                Integer OutputFuzzyVariableIndex);

  // Each rebuilds the set with one vertex replaced. An edge of zero width becomes a
  // vertical step (its slope is stored as 0), so no slope is ever infinite or NaN.
  void Set_VertexA(Integer FuzzyVariable, Integer Region, Single NewValue);
  void Set_VertexB(Integer FuzzyVariable, Integer Region, Single NewValue);
  void Set_VertexC(Integer FuzzyVariable, Integer Region, Single NewValue);
  void Set_VertexD(Integer FuzzyVariable, Integer Region, Single NewValue);

  Integer Get_No_Of_Inp_Regions() const { return NumOfInputRegions_; }

  // Inference. Inputs[v] is the crisp value of input variable v.
  Single Fuzzy_System(const Single* Inputs);
  template <std::size_t N>
  Single Fuzzy_System(const std::array<Single, N>& Inputs) { return Fuzzy_System(Inputs.data()); }
  Single GetFuzzyOutNumerator() const { return FuzzyOutNumerator_; }
  Single GetFuzzyOutDenominator() const { return FuzzyOutDenominator_; }
  Single TestInputMemFcn(Integer InputFuzzyVariable, Integer InputFuzzySet, Single x);

  // Membership-function plots and vertex picking (drawn through a Canvas).
  void PlotTrapzNew(Canvas& Frm, LabelState& Lbl, Canvas& Pic1, Canvas& Pic2);
  void MemFuncShowBoundariesNew(Canvas& MainFrm, const Canvas& PicBox, Single XMin, Single XMax);
  // What FindVertexToEdit returns when no vertex lies near the point.
  static constexpr Single NoVertex = -9999;
  Single FindVertexToEdit(Single x, Single y, Integer Index, Canvas& PicBox, LabelState& LblX, LabelState& LblY,
                          EditSelection& Edit);
  // The plot range of one input: first set's A less the margin to the last set's B plus it.
  void PlotRange(Integer Input, Single& XMin, Single& XMax) const;

  // Read access for the editor, the tests and the benchmarks.
  const std::string& SystemName() const { return SystemName_; }
  Integer NumOfInputs() const { return NumOfInputs_; }
  Integer NumOfRules() const { return NumOfRules_; }
  Integer NumOfOutputs() const { return NumOfOutputs_; }
  const TrapzMemFcn& InputMemFcn(Integer variable, Integer set) const;
  const FuzzyRule& Rule(Integer r) const;
  Single OutputValue(Integer index) const;
  // Changes with every load or vertex change; two records with the same revision hold
  // the same sets, rules and singletons.
  std::uint64_t Revision() const { return Revision_; }

  // The fatal shape-code message goes here; none is shown when unset.
  void SetAlerts(Alerts* alerts) { Alerts_ = alerts; }

 private:
  friend struct FuzzyClassTestAccess;  // lets a test store a record no loader can build
                                       // and run the plain every-rule inference

  TrapzMemFcn BuildTrapzMemFcn(Single A, Single B, Single C, Single D, Long TrapzTp) const;
  Single EvalTrapzMemFcn(Single x, const TrapzMemFcn& m);
  Single EvaluateEveryRule(const Single* Inputs);
  Single Defuzzify(Single num, Single den);
  TrapzMemFcn& MemFcnAt(Integer variable, Integer set);
  void SetVertex(Integer FuzzyVariable, Integer Region, int vertex, Single NewValue);

  std::array<std::array<TrapzMemFcn, MaxSets>, MaxInputs> InputMemFcns_{};
  std::vector<FuzzyRule> Rules_;
  Integer NumOfInputs_ = 0;
  Integer NumOfInputRegions_ = 0;
  Integer NumOfRules_ = 0;
  Integer NumOfOutputs_ = 0;
  std::array<Single, MaxOutputs> OutputValues_{};
  std::string SystemName_;
  Single FuzzyOutNumerator_ = 0;
  Single FuzzyOutDenominator_ = 0;
  Alerts* Alerts_ = nullptr;

  // What two-input inference derives from the members above; every change to them
  // clears Ready, and the next inference rebuilds it.
  struct InferenceCache {
    bool Ready = false;
    bool Usable = false;  // two inputs, at most 64 rules, finite singletons, paired shapes
    std::array<Long, 2> Inputs{};
    std::uint8_t SetsInUse = 0;  // bit s: some rule tests set s
    std::array<std::array<std::uint64_t, 2>, MaxSets> RulesUsingSet{};  // bit r: rule r tests it
    std::array<Long, MaxSets> Shape{};
    std::array<TrapzMemFcnPair, MaxSets> Pairs{};
  };
  InferenceCache Cache_;
  void PrepareCache();
  void Changed();
  std::uint64_t Revision_ = 0;
};

// The minimum of Values[0] .. Values[Count - 1]; a Count of 1 or less gives Values[0].
Single GetArrayMin(const Single* Values, Integer Count);

}  // namespace fnav
