#include "engine/engine_components.h"

#include "engine/registry.h"
#include "engine/ui/toggle.h"

namespace engine {

void RegisterEngineComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry::Register<Toggle>("Toggle");
}

}  // namespace engine
