/*
 * Joins the SDL window, the game's audio mixer and a steady clock into one backend, built just
 * when SDL is available.
 */
#ifdef MOLBANE_HAVE_SDL
#include "app/sdl_window_backend.h"

#include "engine/audio/mixer.h"

bool SdlWindowBackend::Open(int width, int height) {
  platform::sdl::WindowOptions options;
  options.width = width;
  options.height = height;
  if (!window_.Open(options)) return false;
  // Reached once the window is open; the window alone decides the result, whatever happens with
  // audio.
  audio_.Open([](int16_t* out, int frames) { engine::AudioMixer::Main().MixS16Stereo(out, frames); });
  return true;
}

void SdlWindowBackend::PollEvents(std::vector<engine::InputEvent>& out) {
  auto events = window_.PollEvents();
  out.insert(out.end(), events.begin(), events.end());
}

double SdlWindowBackend::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}
#endif
