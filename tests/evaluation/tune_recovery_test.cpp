#include <gtest/gtest.h>

#include "evaluation/tune_batch.h"

namespace fnav {
namespace {

// Target following with its singletons negated turns the robot away from the target.
// Tuning that system's singletons with the default settings has to bring the arrival
// rate on seeds it never saw back to nine tenths of the start-up navigator's.
TEST(TuneRecovery, NegatedTargetSingletonsAreTunedBackWithinTheDefaultBudget) {
  const Design startup = StartupDesign(3);
  Design broken = startup;
  for (Integer o = 0; o < MaxOutputs; ++o) broken.Systems[1].LoadOutputVariable(o, -startup.Systems[1].OutputValue(o));

  TuneWorkload training;
  training.World.RandomTarget = true;
  training.Episodes = 32;
  training.Threads = 2;
  TuneWorkload heldOut = training;
  heldOut.FirstSeed = 1000;
  heldOut.Episodes = 64;

  const double startupRate = ScoreDesign(startup, heldOut)->ArrivalRate();
  const double brokenRate = ScoreDesign(broken, heldOut)->ArrivalRate();
  ASSERT_GT(startupRate, 0.5);
  ASSERT_LT(brokenRate, 0.5 * startupRate) << "the broken design is not broken";

  const TuneResult r =
      RunTune(broken, TuneSpace(broken, {1}, TuneTarget::Singletons), TuneSettings{}, BatchEvaluator(training), nullptr);
  EXPECT_EQ(r.Evaluations, TuneSettings{}.Budget);
  const double tunedRate = ScoreDesign(r.Best, heldOut)->ArrivalRate();
  EXPECT_GE(tunedRate, 0.9 * startupRate) << "broken " << brokenRate << ", start-up " << startupRate;
  // Only the singletons of the tuned system moved.
  for (int k : {0, 2, 3}) EXPECT_TRUE(SameSystem(r.Best.Systems[k], broken.Systems[k]));
  for (Integer v = 0; v < 2; ++v)
    for (Integer s = 0; s < 3; ++s) EXPECT_EQ(r.Best.Systems[1].InputMemFcn(v, s).B, broken.Systems[1].InputMemFcn(v, s).B);
}

}  // namespace
}  // namespace fnav
