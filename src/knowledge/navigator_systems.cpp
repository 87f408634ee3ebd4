/*
 * Keeps the built-in fuzzy systems as constant tables and writes them into the caller's array.
 * LoadSystem turns one table into a fixed series of calls: Init, then singletons, input sets and
 * rules. The two public loaders differ in which slots they fill, and both write slots 0 and 1, so
 * the later call decides what those hold.
 */
#include "knowledge/navigator_systems.h"

#include <utility>

namespace fnav {

namespace {

// These numbers are stored as Tp and compared with 0 and 2 when a set is plotted, so they must
// agree with TrapzMemFcn.
constexpr Long LS = 0, TR = 1, RS = 2;

// The plot draws a shoulder from A and B alone: LS falls from 1 at A to 0 at B, RS rises from 0 to
// 1. Only a TR row needs all four in ascending order.
struct SetRow {
  Single A, B, C, D;
  Long Tp;
};

// One system as it is written down: its outputs in loading order, its sets from the
// lowest values to the highest, and its FAMM with the lowest distance set first
// (famm[Y set][X set] = output index).
template <int N>
struct SystemTable {
  const char* Name;
  // Must equal the number of pairs written out. The speed tables list six, and the seventh is
  // filled with {0, 0}; loading it too would set output 0 to 0 after its 0.15.
  int OutputCount;
  std::pair<Integer, Single> Outputs[7];
  SetRow Angle[N];
  SetRow Distance[N];
  Integer Famm[N][N];
};

template <int N>
void LoadSystem(FuzzyClass& system, const SystemTable<N>& t) {
  // Input 0 is the angle on the X axis and input 1 the distance on the Y axis. LoadRule passes set
  // indices only, so the rules depend on Init for their inputs.
  system.Init(t.Name, 0, 1, 2, N, 7);
  for (int k = 0; k < t.OutputCount; ++k) system.LoadOutputVariable(t.Outputs[k].first, t.Outputs[k].second);
  for (int s = 0; s < N; ++s) system.LoadInputMemFcn(0, s, t.Angle[s].A, t.Angle[s].B, t.Angle[s].C, t.Angle[s].D, t.Angle[s].Tp);
  for (int s = 0; s < N; ++s)
    system.LoadInputMemFcn(1, s, t.Distance[s].A, t.Distance[s].B, t.Distance[s].C, t.Distance[s].D, t.Distance[s].Tp);
  // Rule r takes the FAMM's rows from the farthest distance set down: r = N·(N − 1 − Y) + X.
  for (int r = 0; r < N * N; ++r) {
    // With N = 3, rule 0 is x 0, y 2 and rule 5 is x 2, y 1. For Obstacle3x3 these read outputs 3
    // and 4, the singletons 25 and 10.
    const int x = r % N;
    const int y = N - 1 - r / N;
    system.LoadRule(r, x, y, t.Famm[y][x]);
  }
}

// The two speed systems share their sets.
constexpr SetRow SpeedAngle[3] = {{18.18f, 36.8f, 0, 0, LS}, {20, 38.73f, 40, 69, TR}, {44, 64, 180, 0, RS}};
// Neighbouring degrees need not add up to 1, as the weighted average divides by their sum.
// Distance 10 is about 0.45 in the first set and 0.16 in the second.
constexpr SetRow SpeedDistance[3] = {
    {8.09f, 11.57f, 0, 0, LS}, {9.25f, 13.88f, 17.35f, 25.8f, TR}, {17.35f, 25.8f, 34.71f, 0, RS}};

// Below distance 14.67 only the first FAMM row fires, and it holds index 2 throughout, so the
// output is 35 at any angle.
const SystemTable<3> Obstacle3x3{
    "OBSTACLE: Angle and Distance",
    7,
    {{0, 80}, {1, 60}, {2, 35}, {3, 25}, {4, 10}, {5, 3}, {6, 0}},
    {{19.81f, 32, 0, 0, LS}, {19, 30, 34, 45, TR}, {36, 48, 76, 112, RS}},
    {{15.84f, 17.39f, 0, 0, LS}, {14.67f, 17.05f, 20.81f, 22.76f, TR}, {20.51f, 22.76f, 0, 0, RS}},
    {{2, 2, 2}, {2, 4, 4}, {3, 4, 6}}};

// Higher indices mean smaller outputs here, so the FAMM's falling rows make the output grow with
// the angle.
const SystemTable<3> Target3x3{
    "TARGET: Angle and Distance",
    7,
    {{0, 50}, {1, 40}, {2, 30}, {3, 20}, {4, 10}, {5, 3}, {6, 0}},
    {{16, 22, 0, 0, LS}, {16, 24.58f, 30.57f, 38, TR}, {30, 38, 0, 0, RS}},
    {{9.66f, 15.33f, 0, 0, LS}, {9.66f, 15.33f, 16.86f, 20.19f, TR}, {16.86f, 20.19f, 0, 0, RS}},
    {{4, 3, 2}, {4, 4, 3}, {5, 4, 3}}};

// The extremes sit in opposite corners: 0.15 for the nearest distance and largest angle, 5.5 for
// the farthest distance and smallest angle.
const SystemTable<3> SeekingSpeed3x3{
    "ROBOT SPEED SETTING - Target Seeking",
    6,
    {{5, 5.5f}, {4, 4.048f}, {3, 2.37f}, {2, 0.69f}, {1, 0.39f}, {0, 0.15f}},
    {SpeedAngle[0], SpeedAngle[1], SpeedAngle[2]},
    {SpeedDistance[0], SpeedDistance[1], SpeedDistance[2]},
    {{2, 1, 0}, {4, 2, 1}, {5, 4, 1}}};

const SystemTable<3> AvoidingSpeed3x3{
    "ROBOT SPEED SETTING - Obstacle Avoidance",
    6,
    {{5, 7.5f}, {4, 5.52f}, {3, 2.37f}, {2, 0.69f}, {1, 0.39f}, {0, 0.15f}},
    {SpeedAngle[0], SpeedAngle[1], SpeedAngle[2]},
    {SpeedDistance[0], SpeedDistance[1], SpeedDistance[2]},
    {{3, 2, 3}, {3, 2, 3}, {3, 3, 4}}};

// The 5x5 distance sets lie far beyond the world, so in a run only row Y 0 fires.
constexpr SetRow Distance5x5[5] = {{1171, 1445, 0, 0, LS},
                                   {1171, 1296, 1554, 1648, TR},
                                   {1554, 1648, 1794, 2238, TR},
                                   {1794, 2238, 2436, 2600, TR},
                                   {2436, 2600, 0, 0, RS}};

// At angle 17 the first two sets both have degree 0.5, so row 0 averages 5 and 14 to 9.5.
const SystemTable<5> Obstacle5x5{
    "Obstacle Distance and Obstacle Angle",
    7,
    {{0, 0}, {1, 5}, {2, 14}, {3, 35}, {4, 48}, {5, 70}, {6, 90}},
    {{14, 20, 0, 0, LS}, {14, 20, 34, 40, TR}, {32, 36, 50, 54, TR}, {50, 54, 68, 70, TR}, {68, 72, 86, 0, RS}},
    {Distance5x5[0], Distance5x5[1], Distance5x5[2], Distance5x5[3], Distance5x5[4]},
    {{1, 2, 3, 4, 4}, {1, 2, 3, 4, 4}, {1, 2, 3, 4, 4}, {1, 2, 3, 4, 4}, {1, 2, 3, 4, 6}}};

// In row 0 the first two angle sets share index 1, so the output stays 3 up to angle 32; at 34 it
// is halfway to 12, which is 7.5.
const SystemTable<5> Target5x5{
    "Target Distance and Target Angle",
    7,
    {{0, 0}, {1, 3}, {2, 8}, {3, 12}, {4, 20}, {5, 30}, {6, 50}},
    {{14, 18, 0, 0, LS}, {14, 18, 32, 36, TR}, {32, 36, 50, 54, TR}, {50, 54, 68, 74, TR}, {68, 72, 86, 90, RS}},
    {Distance5x5[0], Distance5x5[1], Distance5x5[2], Distance5x5[3], Distance5x5[4]},
    {{1, 1, 3, 4, 4}, {1, 1, 3, 3, 4}, {1, 2, 3, 3, 4}, {1, 2, 3, 3, 4}, {1, 2, 3, 3, 6}}};

}  // namespace

void LoadFuzzySystems(FuzzySystemArray& FuzzySystems) {
  LoadSystem(FuzzySystems[0], Obstacle3x3);
  LoadSystem(FuzzySystems[1], Target3x3);
  LoadSystem(FuzzySystems[2], SeekingSpeed3x3);
  LoadSystem(FuzzySystems[3], AvoidingSpeed3x3);
}

// Slots 2 and 3 are left as they are, so the speed systems are there only if LoadFuzzySystems has
// filled them.
void LoadFuzzySystems5X5(FuzzySystemArray& FuzzySystems) {
  LoadSystem(FuzzySystems[0], Obstacle5x5);
  LoadSystem(FuzzySystems[1], Target5x5);
}

}  // namespace fnav
