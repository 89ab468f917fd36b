// A decorative cloud that drifts once (or back and forth in a loop) across the board, from
// `_startPos` to `_endPos` in a given time, in game time. The board's cloud routine makes
// them (Molbane::_CloudStartCor); a cloud that does not loop destroys itself at the end.
#pragma once
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

class P_Cloud : public engine::Component {
 public:
  engine::Vec3 _startPos;
  engine::Vec3 _endPos;

  // Stores the two ends and starts the drift: `wantTime` s from start to end; with isLoop the
  // cloud starts over after a random pause of 0 to 2 s, otherwise it is destroyed.
  void MoveStart(engine::Vec3 leftStartPos, engine::Vec3 rightStartPos, float wantTime, bool isLoop);

  static void Describe(engine::TypeInfo<P_Cloud>& t);

 private:
  engine::Routine MoveCor(float wantTime, bool isLoop);
  engine::RoutineHandle move_;
};
