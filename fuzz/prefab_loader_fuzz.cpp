// The prefab loader on arbitrary template text: the template is read, its object tree made
// (nested templates by path, every engine component type with its properties and references),
// copied, run for two frames and drawn, then the world is torn down. A template is
// data, so no text may crash, hang or exhaust the loader; what the loader cannot use it logs
// and skips.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/draw_list.h"
#include "engine/engine_components.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "engine/world2d/world2d.h"
#include "fuzz_support.h"

namespace {
// The path the input is cached under; a template may name it as its own nested prefab.
constexpr const char* kInputPath = "Fuzz/Input";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  engine::RegisterEngineComponents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    engine::World world;
    world.screenWidth = 540;
    world.screenHeight = 960;
    engine::InstallWorld2D(world);
    engine::InstallUi(world);
    const engine::Prefab* prefab = engine::Resources::FromText(kInputPath, text);
    if (prefab) {
      engine::GameObject* made = engine::Resources::Instantiate(prefab);
      if (made) {
        FUZZ_CHECK(world.FindRoot(made->name) != nullptr);
        engine::GameObject* copy = engine::Resources::Instantiate(made);
        FUZZ_CHECK(copy != nullptr);
        (void)engine::Resources::Build(prefab->root, made, "fuzz");
      }
      world.Step(1 / 60.0f);
      world.Step(1 / 60.0f);
      engine::DrawList list;
      world.BuildDrawList(list);
    }
  }
  // Nothing the next input reads may come from this one.
  engine::Resources::ClearCache();
  return 0;
}
