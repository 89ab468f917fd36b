#include "core/game_components.h"

#include "core/job_switcher.h"
#include "core/pool.h"
#include "engine/engine_components.h"
#include "engine/registry.h"

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterEngineComponents();
  engine::ComponentRegistry::Register<QOR::MonoPoolItem>("MonoPoolItem");
  engine::ComponentRegistry::Register<JobSwithcer>("JobSwithcer");
}
