// The SDL2 desktop backend: a resizable high-DPI window that turns SDL events into engine
// input events and presents draw lists, an audio output fed from the main thread, and a frame
// pacer. Positions handed to the engine are drawable pixels (window points times the DPI scale).
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/input.h"
#include "platform/sdl/sdl_renderer.h"

namespace platform::sdl {

struct WindowOptions {
  std::string title = "Molbane";
  // The desktop entry's id (packaging/com.qor.molbane.desktop): the desktop finds the window's
  // name and icon in the menu by it (X11 window class, Wayland app id).
  std::string appId = "com.qor.molbane";
  int width = 540, height = 960;  // window points
  bool vsync = false;             // the frame pacer caps the rate instead
};

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool Open(const WindowOptions& options = {});  // false (logged) when no window can be made
  bool IsOpen() const { return window_ != nullptr; }
  // Everything SDL reported since the last call, as engine events.
  std::vector<engine::InputEvent> PollEvents();
  void Present(const engine::DrawList& list);  // draws the list and shows it
  int Width() const { return drawW_; }         // drawable size in pixels
  int Height() const { return drawH_; }
  void SetTextInput(bool on);                  // starts/stops text input and the IME (and the editing keys)
  void SetTextInputArea(const engine::Rect& r);  // where the IME candidate window should go
  SdlRenderer* Renderer() { return painter_.get(); }

 private:
  void UpdateSize();
  engine::Vec2 FromWindow(float x, float y) const;  // window points to drawable pixels
  void EditingKey(const SDL_KeyboardEvent& key, std::vector<engine::InputEvent>& out);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> painter_;
  int drawW_ = 0, drawH_ = 0;
  float scaleX_ = 1, scaleY_ = 1;
  bool focused_ = true, minimised_ = false, active_ = true;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  bool textInput_ = false;  // a field has the focus: keys edit text
};

// Puts `text` on the desktop's clipboard; false while no window is open (SDL's video part
// owns the clipboard) or when the desktop refuses it.
bool SetClipboardText(const std::string& text);

// Audio out: 44,100 Hz, stereo, signed 16-bit, queued from the main thread.
class SdlAudio {
 public:
  using Source = std::function<void(int16_t* out, int frames)>;  // fills frames x 2 samples
  static constexpr int kSampleRate = 44100;

  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool Open(Source source);  // false (one log line) when there is no device: the game stays silent
  void Pump();               // tops the queue up to about 80 ms; call once per frame
  void Close();
  bool IsOpen() const { return device_ != 0; }

 private:
  SDL_AudioDeviceID device_ = 0;
  Source source_;
  std::vector<int16_t> buffer_;
  bool subsystem_ = false;
};

// Waits for the next frame at a rate cap without spinning: SDL_Delay for the bulk, short sleeps after.
class FramePacer {
 public:
  void Wait(double fps);  // returns when 1/fps seconds have passed since the previous frame was due

 private:
  uint64_t next_ = 0;  // performance-counter time the next frame is due
};

}  // namespace platform::sdl
