/*
 * Decides whether two designs are identical by comparing their counts, names, sets, singletons and
 * rules part by part, with Single values compared by their bits and the first difference ending
 * the search.
 */
#include "design/design.h"

#include <cstring>

namespace fnav {

namespace {

// Unlike ==, this tells 0 from -0 and finds a NaN equal to itself when the bits match.
bool SameBits(Single a, Single b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameSet(const TrapzMemFcn& a, const TrapzMemFcn& b) {
  return a.Tp == b.Tp && SameBits(a.A, b.A) && SameBits(a.B, b.B) && SameBits(a.C, b.C) && SameBits(a.D, b.D) &&
         SameBits(a.YA, b.YA) && SameBits(a.YB, b.YB) && SameBits(a.YC, b.YC) && SameBits(a.YD, b.YD) &&
         SameBits(a.RisingSlope, b.RisingSlope) && SameBits(a.FallingSlope, b.FallingSlope);
}

}  // namespace

bool SameSystem(const FuzzyClass& a, const FuzzyClass& b) {
  // The counts must agree before the loops run, because they take their limits from a and index b
  // with them.
  if (a.SystemName() != b.SystemName() || a.NumOfInputs() != b.NumOfInputs() ||
      a.Get_No_Of_Inp_Regions() != b.Get_No_Of_Inp_Regions() || a.NumOfRules() != b.NumOfRules() ||
      a.NumOfOutputs() != b.NumOfOutputs())
    return false;
  for (Integer v = 0; v < a.NumOfInputs(); ++v)
    for (Integer s = 0; s < a.Get_No_Of_Inp_Regions(); ++s)
      if (!SameSet(a.InputMemFcn(v, s), b.InputMemFcn(v, s))) return false;
  for (Integer o = 0; o < a.NumOfOutputs(); ++o)
    if (!SameBits(a.OutputValue(o), b.OutputValue(o))) return false;
  for (Integer r = 0; r < a.NumOfRules(); ++r) {
    const FuzzyRule &ra = a.Rule(r), &rb = b.Rule(r);
    if (ra.InputIndex != rb.InputIndex || ra.SetIndex != rb.SetIndex || ra.OutputIndex != rb.OutputIndex) return false;
  }
  return true;
}

bool SameDesign(const Design& a, const Design& b) {
  // The cheap comparisons come first; the systems are compared by position, so the same systems in
  // another order differ.
  if (a.Famm != b.Famm || !(a.Settings == b.Settings)) return false;
  for (std::size_t i = 0; i < a.Systems.size(); ++i)
    if (!SameSystem(a.Systems[i], b.Systems[i])) return false;
  return true;
}

}  // namespace fnav
