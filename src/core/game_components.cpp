/*
 * Enters the engine's components and then the game's own in the component registry, each game type
 * under a string name. The first call does the work; later calls return at once.
 */
#include "core/game_components.h"

#include "board/board_item_word.h"
#include "board/camera_controller.h"
#include "board/molbane.h"
#include "board/p_cloud.h"
#include "core/global_text.h"
#include "core/job_switcher.h"
#include "core/pool.h"
#include "core/rm.h"
#include "core/sm.h"
#include "engine/engine_components.h"
#include "engine/registry.h"
#include "services/house_ads.h"

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  // Set before the registering starts, so a nested call would return too.
  done = true;
  engine::RegisterEngineComponents();
  // The name is passed apart from the type, without the QOR namespace, so renaming a class does
  // not change its registered name.
  engine::ComponentRegistry::Register<QOR::MonoPoolItem>("MonoPoolItem");
  engine::ComponentRegistry::Register<JobSwithcer>("JobSwithcer");
  engine::ComponentRegistry::Register<SM>("SM");
  engine::ComponentRegistry::Register<RM>("RM");
  engine::ComponentRegistry::Register<QOR::GlobalText>("GlobalText");
  engine::ComponentRegistry::Register<QOR::HouseAdCard>("HouseAdCard");
  engine::ComponentRegistry::Register<BoardItemWord>("BoardItemWord");
  engine::ComponentRegistry::Register<Molbane>("Molbane");
  engine::ComponentRegistry::Register<CameraController>("CameraController");
  engine::ComponentRegistry::Register<P_Cloud>("P_Cloud");
}
