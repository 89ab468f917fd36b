#include "platform/sdl/sdl_window_backend.h"

#include "engine/audio/mixer.h"
#include "engine/audio/prerender.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"

namespace platform::sdl {

bool SdlWindowBackend::Open(int width, int height) {
  WindowOptions options;
  options.width = width;
  options.height = height;
  if (!window_.Open(options)) return false;
  window_.SetTextInput(false);  // SDL starts with typing on; it follows the focused input field
  // With a device playing, the synthesised sounds are rendered ahead on a worker thread.
  if (audio_.Open([](int16_t* out, int frames) { engine::AudioMixer::Main().MixS16Stereo(out, frames); }))
    engine::ClipPrerender::SetEnabled(true);
  return true;
}

void SdlWindowBackend::PollEvents(std::vector<engine::InputEvent>& out) {
  // Typing (and the IME for Korean) is on exactly while an input field has the focus.
  engine::GameObject* focus =
      engine::EventSystem::current ? engine::EventSystem::current->currentSelectedGameObject() : nullptr;
  auto* field = focus ? focus->GetComponent<engine::InputField>() : nullptr;
  const bool typing = field != nullptr;
  if (typing != typing_) {
    window_.SetTextInput(typing);
    typing_ = typing;
    // Stopping text input drops what the IME was composing: the game forgets it as well.
    if (!typing) out.push_back({.type = engine::InputEvent::Type::TextEditing});
    // The IME's candidate list opens at the field.
    if (auto* rt = field ? field->GetComponent<engine::RectTransform>() : nullptr) window_.SetTextInputArea(rt->ScreenRect());
  }
  auto events = window_.PollEvents();
  out.insert(out.end(), events.begin(), events.end());
}

double SdlWindowBackend::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace platform::sdl
