/*
 * Moves its object in a straight line at constant speed: MoveStart stores the two ends and starts
 * MoveCor, which reads them afresh on each step.
 */
#include "board/p_cloud.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/world.h"

void P_Cloud::MoveStart(engine::Vec3 leftStartPos, engine::Vec3 rightStartPos, float wantTime, bool isLoop) {
  _startPos = leftStartPos;
  _endPos = rightStartPos;
  if (wantTime <= 0) {
    engine::Log::Warningf("P_Cloud: travel time ", wantTime, " s is not positive; the cloud goes at once");
    // Keeps the divisor in MoveCor above zero; 0 / 0 on the first step would give no valid
    // position.
    wantTime = 0.001f;
  }
  move_ = StartCoroutine(MoveCor(wantTime, isLoop));
}

engine::Routine P_Cloud::MoveCor(float wantTime, bool isLoop) {
  float elapsed = 0;
  for (;;) {
    transform().SetPosition(_startPos + (_endPos - _startPos) * std::min(elapsed / wantTime, 1.0f));
    elapsed += engine::Time::deltaTime();
    if (elapsed > wantTime) {
      if (!isLoop) {
        engine::GameObject::Destroy(gameObject());
        co_return;
      }
      // Carries the overshoot over: with wantTime 10 and elapsed 10.02, the next pass starts at
      // 0.02.
      elapsed -= wantTime;
      co_await engine::WaitForSeconds(engine::Random::Range(0.0f, 2.0f));
      continue;
    }
    co_await engine::WaitForNextFrame();
  }
}

void P_Cloud::Describe(engine::TypeInfo<P_Cloud>& t) {
  t.Field("_startPos", &P_Cloud::_startPos).Field("_endPos", &P_Cloud::_endPos);
}
