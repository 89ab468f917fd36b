/*
 * Fills the component registry with the engine's UI, audio and 2D world types, each under a string
 * equal to its C++ type name.
 */
#include "engine/engine_components.h"

#include "engine/audio/audio_source.h"
#include "engine/registry.h"
#include "engine/ui/ui.h"
#include "engine/world2d/camera.h"
#include "engine/world2d/grid.h"
#include "engine/world2d/physics2d.h"
#include "engine/world2d/renderers.h"

namespace engine {

void RegisterEngineComponents() {
  // The flag lasts as long as the process, so a second call returns before it touches the
  // registry.
  static bool done = false;
  if (done) return;
  // Set before the first registration, so a call made while the list is still being worked through
  // would also return at once.
  done = true;
  // A type is registered only if it has a line here, so a new engine component needs its own, with
  // a name not yet used in the list.
  ComponentRegistry::Register<Toggle>("Toggle");
  ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<RectMask2D>("RectMask2D");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<ScrollRect>("ScrollRect");
  ComponentRegistry::Register<InputField>("InputField");
  ComponentRegistry::Register<EventSystem>("EventSystem");
  ComponentRegistry::Register<UiAnimator>("UiAnimator");
  ComponentRegistry::Register<AudioSource>("AudioSource");
  ComponentRegistry::Register<Grid>("Grid");
  ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<WorldText>("WorldText");
  ComponentRegistry::Register<LineRenderer>("LineRenderer");
  ComponentRegistry::Register<ParticleBurst>("ParticleBurst");
}

}  // namespace engine
