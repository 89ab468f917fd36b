#include "core/game_components.h"

#include "board/board_item_word.h"
#include "board/molbane.h"
#include "core/job_switcher.h"
#include "core/pool.h"
#include "core/rm.h"
#include "core/sm.h"
#include "engine/engine_components.h"
#include "engine/registry.h"

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterEngineComponents();
  engine::ComponentRegistry::Register<QOR::MonoPoolItem>("MonoPoolItem");
  engine::ComponentRegistry::Register<JobSwithcer>("JobSwithcer");
  engine::ComponentRegistry::Register<SM>("SM");
  engine::ComponentRegistry::Register<RM>("RM");
  engine::ComponentRegistry::Register<BoardItemWord>("BoardItemWord");
  engine::ComponentRegistry::Register<Molbane>("Molbane");
}
