// Test entry: the game's component types are registered once and the debug log stays
// quiet unless a test captures it.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "game/game_components.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  RegisterGameComponents();
  engine::Log::SetEnabled(false);
  return RUN_ALL_TESTS();
}
