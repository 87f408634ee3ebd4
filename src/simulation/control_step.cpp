// One step of the run mode: target following and obstacle avoidance as a priority
// rule, each turning engine with its speed engine.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "numeric/numeric.h"
#include "platform/color.h"
#include "rendering/world_painter.h"
#include "simulation/simulation.h"
#include "world/geometry.h"

namespace fnav {

namespace {

constexpr const char* KeyHelp =
    "F2: Pause,   F6: DataMonitor,   F7: FuzzySpeed ,   F8: Obstacle Avoidance,   F9: Seek Target";

void Highlight(LabelState& label, Color back) {
  label.BorderStyle = 1;
  label.BackColor = back;
}

void ShowEngine(LabelState& label, const char* caption) {
  label.BackColor = Yellow;
  label.ForeColor = Red;
  label.Caption = caption;
}

// Reuses the caption's storage: these labels change on every step.
void ShowValue(LabelState& label, std::string_view text, const std::string& value) {
  label.Caption.assign(text);
  label.Caption += value;
}

void GreyOut(LabelState& label) {
  label.BackColor = LightGrey;
  label.ForeColor = White;
  label.Caption.clear();
}

}  // namespace

Integer Simulation::ObstaclesInUse() const {
  return static_cast<Integer>(std::clamp<long>(NumOfObstacles, 0, static_cast<long>(Obstacle.size())));
}

void Simulation::FindNearestObstacle(Integer X, Integer Y, Integer& Index) const {
  Single best = surfaces_.PicWorld.ScaleWidth();
  Index = 0;
  const Integer inUse = ObstaclesInUse();
  // The root and its rounding never decrease, so a square no smaller than the best one's
  // cannot give a smaller distance: only the few nearer ones are rooted and rounded.
  double bestSquare = static_cast<double>(best) * best;
  for (Integer i = 0; i < inUse; ++i) {
    const double dx = static_cast<double>(X) - Obstacle[i].GetX();
    const double dy = static_cast<double>(Y) - Obstacle[i].GetY();
    const double square = dx * dx + dy * dy;
    if (square >= bestSquare) continue;
    const Single d = ToSingle(std::sqrt(square));
    if (d < best) {  // strict: of equally near obstacles the first is kept
      best = d;
      bestSquare = square;
      Index = i;
    }
  }
}

void Simulation::MoveObstacles() { ::fnav::MoveObstacles(Obstacle, ObstaclesInUse(), PicWorld()); }

void Simulation::PaintWorld() {
  ::fnav::PaintWorld(PicWorld(), Obstacle, ObstaclesInUse(), Target, MoveObstaclesFlag);
}

void Simulation::SeekTargetAndAvoidObstaclesLoop_Refined() {
  Canvas& world = PicWorld();
  auto& c = Controls;

  Single TgtDistance = 0, TgtTheta = 0, RobotHeading = 0;
  Single Distance = 0, Theta = 0;
  Single FuzzyOut_TargetFollowing = 0, FuzzyOut_ObstacleAvoidance = 0, FSpeed = 0;
  double TargetDirection = 0, ObstacleDirection = 0;
  int TargetOnRight = 0, ObstacleOnRight = 0;
  std::array<Single, 2> ControlInputs{};
  bool steered = false, avoided = false, measured = false;
  // With the presentation off the step keeps every change of state and skips what is
  // only shown: the picture, the label texts, the waypoint report, the data monitor.
  const bool show = !Quiet;

  if (show) {
    PaintWorld();
    Trail.Draw(world);
  } else if (MoveObstaclesFlag) {
    MoveObstacles();
  }

  FireFlag = false;
  RotateFlag = false;
  Robot.SetFireFlag(FireFlag);

  PollForKeyEvents();
  if (Ending()) return;  // Esc during the poll

  if (FireFlag) Robot.Fire();
  if (!PauseFlag) Robot.MoveObject();
  if (show) {
    Robot.Draw();
    world.SetForeColor(Red);
    world.SetDrawStyle(DrawStyle::Dot);
    world.Line(Robot.GetX(), Robot.GetY(), Target.GetX(), Target.GetY());
    world.SetDrawStyle(DrawStyle::Solid);
  } else {
    Robot.Orient();
  }

  TgtDistance = Robot.GetDistanceFromTarget(Target.GetX(), Target.GetY());
  TargetDirection = Target.GetAngle(Robot.GetX(), Robot.GetY()) * 180.0 / PiConst;
  RobotHeading = ToSingle(Robot.GetNewOrientationAngle() * 180.0 / PiConst);
  {
    const Turn turn = ShortestTurn(ToSingle(RobotHeading - TargetDirection));
    TgtTheta = turn.Magnitude;
    TargetOnRight = turn.Side;
  }

  if (show) {
    world.CurrentX = 10;
    world.CurrentY = 10;
    world.SetForeColor(Black);
    world.SetFontSize(12);
    world.Print(KeyHelp);
  }

  // A stopping run (and a world without obstacles, before start-up) is only drawn.
  if (!StopTimerFlag && !Obstacle.empty()) {
    steered = true;
    FindNearestObstacle(CInt(Robot.GetX()), CInt(Robot.GetY()), NearestObstacleIndex);
    // With no obstacle in use there is nothing to measure, avoid or hit: the hidden
    // Obstacle(0) must not steer the robot. Nothing is nearer than the world is wide.
    const bool obstacleInUse = ObstaclesInUse() > 0;
    measured = obstacleInUse;
    if (obstacleInUse) {
      const ObstacleClass& nearest = Obstacle[static_cast<std::size_t>(NearestObstacleIndex)];
      if (show) {
        world.SetForeColor(Green);
        world.Line(Robot.GetX(), Robot.GetY(), nearest.GetX(), nearest.GetY());
      }
      Distance = Robot.GetDistanceFromObstacle(nearest.GetX(), nearest.GetY());
      ObstacleDirection = nearest.GetAngle(Robot.GetX(), Robot.GetY()) * 180.0 / PiConst;
    } else {
      Distance = world.ScaleWidth();
    }

    if (CandidateWaypointsFlag && show) DrawAllCandidateWaypoints();

    const Single OldRobotAngle = RobotAngle;

    // Target following, unless an obstacle is very near or dead ahead to the east.
    if ((!obstacleInUse || (Distance > ToSingle(9.25) && ObstacleDirection > 0.4)) && TargetFollowingFlag) {
      if (show) {
        Highlight(c.LblFuzzyMechanisms[1], RGB(255, 0, 0));
        c.LblTargetFollowingFlag.BackColor = Yellow;
        c.LblTargetFollowingFlag.ForeColor = Red;
        ShowValue(c.LblTargetFollowingFlag, "FOLLOW TARGET: angle difference = ", Format000(TgtTheta));
      }

      ControlInputs = {TgtTheta, TgtDistance};
      FuzzyOut_TargetFollowing = FuzzySystems[1].Fuzzy_System(ControlInputs);

      if (TargetOnRight == 1) {
        if (show) {
          c.LblTargetPosition.BackColor = RGB(0, 0, 255);
          c.LblTargetPosition.ForeColor = White;
          ShowValue(c.LblTargetPosition, "FOLLOW TARGET @RIGHT SIDE: angle = ", Format000(TgtTheta));
        }
      } else {
        if (show) {
          c.LblTargetPosition.ForeColor = White;
          c.LblTargetPosition.BackColor = RGB(255, 0, 0);
          ShowValue(c.LblTargetPosition, "FOLLOW TARGET @LEFT SIDE: angle = ", Format000(TgtTheta));
        }
        FuzzyOut_TargetFollowing = -FuzzyOut_TargetFollowing;
      }
      RobotAngle = ToSingle(static_cast<double>(FuzzyOut_TargetFollowing) + RobotAngle);

      if (SeekSpeedFlag) {
        if (show) {
          Highlight(c.LblFuzzyMechanisms[2], White);
          ShowEngine(c.LblFuzzySpeedFlag, "FUZZY SPEED");
        }
        ControlInputs = {TgtTheta, TgtDistance};
        FSpeed = FuzzySystems[2].Fuzzy_System(ControlInputs);
        Robot.SetSpeed(FSpeed);
      } else if (show) {
        GreyOut(c.LblFuzzySpeedFlag);
      }
    } else if (show) {
      GreyOut(c.LblTargetFollowingFlag);
    }

    if (obstacleInUse) {
      const Turn turn = ShortestTurn(static_cast<double>(RobotHeading) - ObstacleDirection);
      Theta = turn.Magnitude;
      ObstacleOnRight = turn.Side;
    }

    if (obstacleInUse && StopWhenHitFlag && Distance <= ToSingle(4.0)) {
      platform_.Alerts.Beep();
      StopTimerFlag = true;
      if (show) {
        c.LblRobotStatus.Caption = "Robot Hit!";
        c.LblRobotStatus.BackColor = world.BackColor();
        c.LblRobotStatus.Visible = true;
      }
      // Wait for P (or Esc, through the key-down handler). Ticks that arrive meanwhile
      // are dropped by the tick guard.
      HitWaitFlag = true;
      while (HitWaitFlag) {
        platform_.Loop.WaitForEvents();
        if (Ending()) return;
      }
    }

    // Obstacle avoidance overrides this step's turn towards the target.
    if (obstacleInUse && Distance < static_cast<Single>(MaxDistFrmObstacles) && Distance < TgtDistance) {
      if (ObstacleAvoidanceFlag) {
        avoided = true;
        if (show) {
          Highlight(c.LblFuzzyMechanisms[0], RGB(0, 0, 255));
          ShowEngine(c.LblObstacleAvoidanceFlag, "AVOID OBSTACLE");
        }

        ControlInputs = {Theta, Distance};
        FuzzyOut_ObstacleAvoidance = FuzzySystems[0].Fuzzy_System(ControlInputs);

        if (ObstacleOnRight == 1) {
          FuzzyOut_ObstacleAvoidance = -FuzzyOut_ObstacleAvoidance;
          if (show) {
            c.LblObstaclePosition.BackColor = RGB(0, 0, 255);
            c.LblObstaclePosition.ForeColor = White;
            ShowValue(c.LblObstaclePosition, "AVOID OBSTACLE @RIGHT SIDE, angle= ", Format000(Theta));
          }
        } else if (show) {
          c.LblObstaclePosition.BackColor = RGB(255, 0, 0);
          c.LblObstaclePosition.ForeColor = White;
          ShowValue(c.LblObstaclePosition, "AVOID OBSTACLE @LEFT SIDE, angle= ", Format000(Theta));
        }
        RobotAngle = ToSingle(static_cast<double>(OldRobotAngle) + FuzzyOut_ObstacleAvoidance);

        if (AvoidSpeedFlag) {
          if (show) {
            Highlight(c.LblFuzzyMechanisms[2], White);
            ShowEngine(c.LblFuzzySpeedFlag, "FUZZY SPEED");
          }
          ControlInputs = {Theta, Distance};
          FSpeed = FuzzySystems[3].Fuzzy_System(ControlInputs);
          Robot.SetSpeed(FSpeed);
        } else if (show) {
          GreyOut(c.LblFuzzySpeedFlag);
        }
      }
    } else if (show) {
      c.LblObstacleAvoidanceFlag.BackColor = LightGrey;
      c.LblObstacleAvoidanceFlag.Caption.clear();
    }

    Robot.SetAngle(RobotAngle);
    Robot.MoveObject();
    if (show) Trail.Add(Robot.GetX(), Robot.GetY());
    if (DataMonitorFlag && show) {
      UpdateDataCenter(Theta, Distance, TgtTheta, TgtDistance, FuzzyOut_ObstacleAvoidance, FuzzyOut_TargetFollowing,
                       FSpeed);
      if (!obstacleInUse) monitor_.ShowNoObstacle();
    }
    if (TgtDistance < ToSingle(7.28)) StopTimerFlag = true;  // arrived
  }

  LastStep = StepQuantities{TgtDistance, Distance, TgtTheta, Theta, FuzzyOut_TargetFollowing,
                            FuzzyOut_ObstacleAvoidance, FSpeed, steered, avoided, measured};

  if (Yield()) return;
  if (!show) return;

  for (auto& label : c.LblFuzzyMechanisms) label.BorderStyle = 0;
  for (auto& label : c.LblFuzzyMechanisms) label.BackColor = ButtonFace;
}

}  // namespace fnav
