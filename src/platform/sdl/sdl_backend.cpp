/*
 * Connects the engine to SDL: a window with its renderer, input, clipboard, sound and frame
 * timing. SdlWindow::Open sets up the window, the renderer and the painter; after that PollEvents
 * turns SDL's queue into engine events, and Present draws a list and shows it. Pointer positions
 * are handed on in renderer pixels, using the scales that UpdateSize keeps. SetTextInput decides
 * whether key presses become game keys or edits of a text field. SdlAudio has no callback thread,
 * so Pump must be called regularly to keep sound queued.
 */
#include "platform/sdl/sdl_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/log.h"
#include "platform/sdl/sdl_window_icon.h"

namespace platform::sdl {
namespace {

using engine::InputEvent;
using Type = engine::InputEvent::Type;

// Sets just the type and position; callers fill in the further fields their event type needs.
InputEvent Event(Type type, engine::Vec2 position = {}) {
  InputEvent e;
  e.type = type;
  e.position = position;
  return e;
}

InputEvent TextEvent(Type type, const char* text) {
  InputEvent e = Event(type);
  // Copies the text, so callers may free SDL's buffer right after; a null pointer becomes an empty
  // text.
  e.text = text ? text : "";
  return e;
}

}  // namespace

SdlWindow::~SdlWindow() {
  // The painter was built on renderer_ and the renderer belongs to the window, so they are taken
  // down in the reverse order of Open.
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
}

bool SdlWindow::Open(const WindowOptions& options) {
  // A second call keeps the open window and ignores the new options.
  if (window_) return true;
  int w = options.width, h = options.height;
  // One bad side replaces both, so the fallback keeps its proportions: 1000 x 20 opens as 540 x
  // 960.
  if (w < 64 || h < 64 || w > 8192 || h > 8192) {
    engine::Log::Warningf("window size ", w, " x ", h, " is not usable; opening 540 x 960");
    w = 540;
    h = 960;
  }
  // The hints and the environment come before SDL_InitSubSystem, because SDL reads several of them
  // while video starts or the window is made.
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  // Lets SDL send long input-method texts as SDL_TEXTEDITING_EXT, whose buffer PollEvents has to
  // free.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Asks the X11 window manager to keep its compositor running for this window.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // On Android the back button then arrives as the key SDL_SCANCODE_AC_BACK instead of leaving the
  // app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
  // SDL reads the window class from the environment; a value set by the user wins.
  setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
  // The last argument 0 means that a variable already set is not overwritten.
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::Log::Errorf("no window: SDL video could not start: ", SDL_GetError());
    return false;
  }
  // Gamepads steer with their d-pad; without the subsystem the game simply has none.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    engine::Log::Infof("no gamepads: ", SDL_GetError());
  // With high DPI allowed, the renderer may have more pixels than the window has units, which is
  // why UpdateSize works out a scale.
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    engine::Log::Errorf("no window: ", SDL_GetError());
    // SDL counts subsystem starts, so a failed Open gives back its video and event start here; the
    // destructor does so only when window_ is set.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  SetWindowIcon(window_);  // without it the desktop shows a generic icon; the game goes on
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  if (!renderer_) {
    engine::Log::Infof("no accelerated renderer (", SDL_GetError(), "); drawing in software");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    engine::Log::Errorf("no renderer for the window: ", SDL_GetError());
    SDL_DestroyWindow(window_);
    // Cleared so that the destructor does not destroy the window again and a later Open can try
    // afresh.
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  painter_ = std::make_unique<SdlRenderer>(renderer_);
  // The first sizes and scales are needed before any resize event arrives.
  UpdateSize();
  return true;
}

void SdlWindow::UpdateSize() {
  int winW = 0, winH = 0;
  SDL_GetWindowSize(window_, &winW, &winH);
  // If the renderer cannot tell its size, window units are taken as pixels, which makes both
  // scales 1.
  if (SDL_GetRendererOutputSize(renderer_, &drawW_, &drawH_) != 0) {
    drawW_ = winW;
    drawH_ = winH;
  }
  // A window of 540 units drawn with 1080 pixels gives 2, so FromWindow turns a mouse x of 100
  // into 200. A width of 0 falls back to 1 and avoids a division by zero.
  scaleX_ = winW > 0 ? static_cast<float>(drawW_) / winW : 1;
  scaleY_ = winH > 0 ? static_cast<float>(drawH_) / winH : 1;
}

engine::Vec2 SdlWindow::FromWindow(float x, float y) const { return {x * scaleX_, y * scaleY_}; }

// Empties SDL's queue and returns the events in order. One SDL event may give none, one or
// several, and a change of focus follows the event that caused it.
std::vector<InputEvent> SdlWindow::PollEvents() {
  std::vector<InputEvent> out;
  if (!window_) return out;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: out.push_back(Event(Type::Quit)); break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Comes first, so the Resized event carries the new pixel size and later pointer
            // events use the new scale.
            UpdateSize();
            out.push_back(Event(Type::Resized, {static_cast<float>(drawW_), static_cast<float>(drawH_)}));
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
          case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
          case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND: minimised_ = true; break;
      case SDL_APP_DIDENTERFOREGROUND: minimised_ = false; break;
      case SDL_MOUSEMOTION:
        // SDL also makes mouse events out of touches. They are skipped here and below, because the
        // finger cases already report those touches and each tap would count twice.
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          out.push_back(Event(Type::PointerMove, FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          out.push_back(Event(e.type == SDL_MOUSEBUTTONDOWN ? Type::PointerDown : Type::PointerUp,
                              FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID) {
          int mx = 0, my = 0;
          // The wheel event is given the pointer's current place, so the engine can tell what lies
          // under it.
          SDL_GetMouseState(&mx, &my);
          InputEvent w = Event(Type::Wheel, FromWindow(static_cast<float>(mx), static_cast<float>(my)));
          // SDL marks a reversed wheel as flipped; undoing that gives the same sign for the same
          // turn on either setting.
          w.wheel = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
          out.push_back(w);
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {  // the first finger is the pointer; others are ignored
        // Finger positions run from 0 to 1 across the window, so they are multiplied by the pixel
        // size and do not go through FromWindow: 0.5 of 1080 is 540.
        engine::Vec2 at{e.tfinger.x * drawW_, e.tfinger.y * drawH_};
        // A second finger never takes over: when the first lifts, one still resting is ignored,
        // and only a new touch becomes the pointer.
        if (e.type == SDL_FINGERDOWN && !fingerDown_) {
          fingerDown_ = true;
          finger_ = e.tfinger.fingerId;
          out.push_back(Event(Type::PointerDown, at));
        } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
          if (e.type == SDL_FINGERMOTION) {
            out.push_back(Event(Type::PointerMove, at));
          } else if (e.type == SDL_FINGERUP) {
            fingerDown_ = false;
            out.push_back(Event(Type::PointerUp, at));
          }
        }
        break;
      }
      case SDL_KEYDOWN: {
        SDL_Scancode sc = e.key.keysym.scancode;
        // Tested before the text-input branch, so screenshots also work while a field is being
        // edited.
        if (!e.key.repeat && (sc == SDL_SCANCODE_F12 || sc == SDL_SCANCODE_PRINTSCREEN))
          out.push_back(Event(Type::ScreenshotKey));
        // A focused field takes the key press instead of the game keys below; otherwise Backspace
        // would leave the screen instead of deleting.
        if (textInput_) {
          EditingKey(e.key, out);
          break;
        }
        // Key repeats are dropped for all the game keys, so holding one down gives a single event.
        if (!e.key.repeat && (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_BACKSPACE || sc == SDL_SCANCODE_AC_BACK))
          out.push_back(Event(Type::BackKey));
        if (!e.key.repeat && sc == SDL_SCANCODE_TAB) {
          engine::InputEvent key = Event(Type::TabKey);
          key.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
          out.push_back(key);
        }
        if (!e.key.repeat && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER)) out.push_back(Event(Type::EnterKey));
        if (!e.key.repeat && sc == SDL_SCANCODE_SPACE) out.push_back(Event(Type::SpaceKey));
        if (!e.key.repeat && sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
          engine::InputEvent key = Event(Type::LetterKey);
          // SDL numbers the scancodes A to Z without gaps, so the distance from A is the distance
          // from 'a': D is 3 further and gives 'd'.
          key.letter = static_cast<char>('a' + (sc - SDL_SCANCODE_A));
          out.push_back(key);
        }
        if (!e.key.repeat) {
          using D = engine::InputEvent::Direction;
          // Any other key gives None, and no direction event is sent.
          const D d = sc == SDL_SCANCODE_UP ? D::Up : sc == SDL_SCANCODE_DOWN ? D::Down
                    : sc == SDL_SCANCODE_LEFT ? D::Left : sc == SDL_SCANCODE_RIGHT ? D::Right : D::None;
          if (d != D::None) {
            engine::InputEvent key = Event(Type::DirectionKey);
            key.direction = d;
            out.push_back(key);
          }
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // SDL reports button presses only for controllers that have been opened. It also sends
        // this event for pads already connected at the start, so no separate search is needed.
        if (!SDL_GameControllerOpen(e.cdevice.which)) engine::Log::Infof("gamepad: ", SDL_GetError());
        break;
      case SDL_CONTROLLERBUTTONDOWN: {
        using D = engine::InputEvent::Direction;
        const auto b = static_cast<SDL_GameControllerButton>(e.cbutton.button);
        // The d-pad gives the same DirectionKey as the arrow keys, so the engine needs no gamepad
        // case of its own.
        const D d = b == SDL_CONTROLLER_BUTTON_DPAD_UP ? D::Up : b == SDL_CONTROLLER_BUTTON_DPAD_DOWN ? D::Down
                  : b == SDL_CONTROLLER_BUTTON_DPAD_LEFT ? D::Left : b == SDL_CONTROLLER_BUTTON_DPAD_RIGHT ? D::Right : D::None;
        if (d != D::None) {
          engine::InputEvent key = Event(Type::DirectionKey);
          key.direction = d;
          out.push_back(key);
        }
        if (b == SDL_CONTROLLER_BUTTON_A) out.push_back(Event(Type::EnterKey));  // a gamepad's confirm
        if (b == SDL_CONTROLLER_BUTTON_B) out.push_back(Event(Type::BackKey));   // and its back
        break;
      }
      case SDL_DROPFILE:
        out.push_back(TextEvent(Type::FileDrop, e.drop.file));
        // The file name belongs to the receiver of the event; TextEvent has copied it by now.
        SDL_free(e.drop.file);
        break;
      case SDL_TEXTINPUT: out.push_back(TextEvent(Type::TextInput, e.text.text)); break;
      case SDL_TEXTEDITING: out.push_back(TextEvent(Type::TextEditing, e.edit.text)); break;
      case SDL_TEXTEDITING_EXT:
        out.push_back(TextEvent(Type::TextEditing, e.editExt.text));
        // Unlike the fixed array in SDL_TEXTEDITING, the extended text is allocated and must be
        // freed after copying.
        SDL_free(e.editExt.text);
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // After a reset the textures or their contents may be lost, so the painter must not go on
        // using the ones it holds.
        if (painter_) painter_->ForgetTextures();
        break;
    }
    // Focus and minimising are tracked apart but reported as one state. Minimising often brings
    // both a focus loss and a minimise event, yet only the first change sends FocusLost, since
    // active_ remembers what was last reported.
    const bool active = focused_ && !minimised_;
    if (active != active_) {
      active_ = active;
      out.push_back(Event(active ? Type::FocusGained : Type::FocusLost));
    }
  }
  return out;
}

void SdlWindow::Present(const engine::DrawList& list) {
  // Open sets renderer_ and painter_ together or leaves both empty, so this one test covers both.
  if (!renderer_) return;
  painter_->Draw(list);
  SDL_RenderPresent(renderer_);
}

bool SetClipboardText(const std::string& text) {
  // SDL's clipboard belongs to the video subsystem, so without it the answer is false. The
  // signature fits ClipboardWriter, where false lets the caller fall back to something else.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    engine::Log::Warningf("clipboard: ", SDL_GetError());
    return false;
  }
  return true;
}

void SdlWindow::SetTextInput(bool on) {
  if (!window_) return;
  // PollEvents reads this flag for each key press, so the change applies from the next one it
  // handles.
  textInput_ = on;
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
}

// While a field has the focus the editing keys edit: Backspace deletes (and repeats while
// held), Enter submits, Ctrl+V or Shift+Insert pastes the clipboard's text as typed text.
// Escape and the system back key stay the back key, Tab still moves the focus on; letters,
// Space and Enter are the field's (typed text), not keys of play.
void SdlWindow::EditingKey(const SDL_KeyboardEvent& key, std::vector<InputEvent>& out) {
  const SDL_Scancode sc = key.keysym.scancode;
  // The GUI key counts as Ctrl, so Cmd+V pastes on a Mac keyboard.
  const bool ctrl = (key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
  const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
  if (sc == SDL_SCANCODE_BACKSPACE) {
    // Edits travel as text: a TextInput event may hold "\b" for delete or "\n" for submit, and the
    // field has to treat these as commands. There is no repeat test here, so a held Backspace
    // keeps deleting.
    out.push_back(TextEvent(Type::TextInput, "\b"));
  } else if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && !key.repeat) {
    out.push_back(TextEvent(Type::TextInput, "\n"));
  } else if ((ctrl && sc == SDL_SCANCODE_V) || (shift && sc == SDL_SCANCODE_INSERT)) {
    char* clip = SDL_GetClipboardText();
    std::string text = clip ? clip : "";
    // SDL allocates the clipboard text, and it is freed once copied; freeing null does nothing.
    SDL_free(clip);
    // One line of text: line ends and tabs become blanks, other control characters go.
    std::string pasted;
    // "a\tb" becomes "a b", and "\r\n" becomes two blanks. The cast to unsigned char matters:
    // where char is signed, the bytes of non-ASCII UTF-8 are negative and would be dropped as
    // control characters.
    for (char c : text) {
      if (c == '\n' || c == '\r' || c == '\t') pasted += ' ';
      else if (static_cast<unsigned char>(c) >= 0x20) pasted += c;
    }
    if (!pasted.empty()) out.push_back(TextEvent(Type::TextInput, pasted.c_str()));
  } else if (!key.repeat && (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK)) {
    out.push_back(Event(Type::BackKey));
  } else if (!key.repeat && sc == SDL_SCANCODE_TAB) {
    engine::InputEvent tab = Event(Type::TabKey);
    tab.shift = shift;
    out.push_back(tab);
  }
}

// Tells the input method where the field is, so that its windows can open beside it. The rectangle
// comes in renderer pixels and SDL wants window units, so this divides where FromWindow
// multiplies: at scale 2, x 200 becomes 100.
void SdlWindow::SetTextInputArea(const engine::Rect& r) {
  if (!window_ || scaleX_ <= 0 || scaleY_ <= 0) return;
  SDL_Rect area{static_cast<int>(r.x / scaleX_), static_cast<int>(r.y / scaleY_), static_cast<int>(r.w / scaleX_),
                static_cast<int>(r.h / scaleY_)};
  SDL_SetTextInputRect(&area);
}

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open(Source source) {
  // A repeated Open starts from a clean state instead of leaking the earlier device.
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log::Infof("sound off: SDL audio could not start (", SDL_GetError(), ")");
    return false;
  }
  // Set at once, so that Close gives the subsystem back even if no device can be opened.
  subsystem_ = true;
  // The zeroed spec has no callback, which puts SDL in queue mode: sound is supplied by
  // SDL_QueueAudio from Pump.
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts if the device differs
  if (device_ == 0) {
    engine::Log::Infof("sound off: no audio output device (", SDL_GetError(), ")");
    Close();
    return false;
  }
  source_ = std::move(source);
  // A new device starts paused; filling the queue before unpausing lets it begin with sound
  // instead of a gap.
  Pump();
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

// Tops the queue up to 80 ms of sound. Calls further apart than that let it run dry, while a
// longer target would delay each new sound. The source runs here, on the caller's thread.
void SdlAudio::Pump() {
  if (!device_ || !source_) return;
  // A frame is one 16-bit sample for each of two channels, 4 bytes. At 48000 Hz, 80 ms would be
  // 3840 frames; with 2840 still queued, 1000 are asked for.
  constexpr Uint32 kBytesPerFrame = 4, kTargetFrames = kSampleRate * 80 / 1000;
  Uint32 queuedFrames = SDL_GetQueuedAudioSize(device_) / kBytesPerFrame;
  if (queuedFrames >= kTargetFrames) return;
  const int frames = static_cast<int>(kTargetFrames - queuedFrames);
  // Two samples per frame, all set to 0 first, so whatever the source leaves unwritten is silence.
  buffer_.assign(static_cast<size_t>(frames) * 2, 0);
  source_(buffer_.data(), frames);
  SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(frames) * kBytesPerFrame);
}

// May be called at any time and more than once: each part is released only if held and then
// cleared. The device goes before the subsystem it depends on.
void SdlAudio::Close() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  source_ = nullptr;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

void FramePacer::Wait(double fps) {
  // Written this way round so that NaN is turned away along with zero and negative rates.
  if (!(fps > 0)) return;
  const uint64_t freq = SDL_GetPerformanceFrequency();
  // The length of a frame in counter ticks: with 1000000000 ticks a second, 60 fps gives 16666666.
  // Rates above 1000 count as 1000.
  const uint64_t period = static_cast<uint64_t>(static_cast<double>(freq) / std::min(fps, 1000.0));
  uint64_t now = SDL_GetPerformanceCounter();
  // The next deadline is counted from the last one, not from now, so oversleeping a little does
  // not add up from frame to frame.
  next_ = next_ == 0 ? now + period : next_ + period;
  if (now > next_ + period) next_ = now;  // far behind: start afresh instead of rushing to catch up
  while ((now = SDL_GetPerformanceCounter()) < next_) {
    const double ms = static_cast<double>(next_ - now) * 1000.0 / static_cast<double>(freq);
    // SDL_Delay may sleep too long, so it stops short of the deadline: with 10 ms left it is asked
    // for 8. The last 2.5 ms or less pass in naps of 0.2 ms.
    if (ms > 2.5) SDL_Delay(static_cast<Uint32>(ms - 1.5));
    else std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

}  // namespace platform::sdl
