#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/audio/mixer.h"
#include "platform/sdl/sdl_geometry.h"
#include "platform/sdl/sdl_icons.h"

// The page's side of each call lives in molbane-web.js (the global MolbaneWeb).
EM_JS(int, molbane_js_canvas_width, (), { return MolbaneWeb.canvasWidth(); });
EM_JS(int, molbane_js_canvas_height, (), { return MolbaneWeb.canvasHeight(); });
EM_JS(void, molbane_js_draw, (const float* ops, int count, const char* text, int textLength, const float* clear), {
  MolbaneWeb.drawFrame(HEAPF32.subarray(ops >> 2, (ops >> 2) + count), HEAPU8.subarray(text, text + textLength),
                       HEAPF32.subarray(clear >> 2, (clear >> 2) + 4));
});
EM_JS(void, molbane_js_add_icon, (int icon, int size, const unsigned char* coverage), {
  MolbaneWeb.addIcon(icon, size, HEAPU8.slice(coverage, coverage + size * size));
});
EM_JS(int, molbane_js_audio_wanted, (), { return MolbaneWeb.audioWanted(); });
EM_JS(void, molbane_js_audio_push, (const float* samples, int frames), {
  MolbaneWeb.audioPush(HEAPF32.subarray(samples >> 2, (samples >> 2) + frames * 2), frames);
});

namespace platform::web {
namespace {

using engine::DrawCmd;
using engine::DrawKind;
using engine::InputEvent;

constexpr int kMaxIconSide = 1024;

// The page's events since the last poll (the page runs on the same thread, between frames).
std::deque<InputEvent>& Pending() {
  static std::deque<InputEvent> events;
  return events;
}

void Push(InputEvent::Type type, engine::Vec2 position = {}) {
  InputEvent e;
  e.type = type;
  e.position = position;
  Pending().push_back(std::move(e));
}

bool Finite(const engine::Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

float OrZero(float v) { return std::isfinite(v) ? v : 0; }

}  // namespace

WebBackend::WebBackend() : start_(emscripten_get_now()), lastAudio_(0) {
  width_ = std::max(1, molbane_js_canvas_width());
  height_ = std::max(1, molbane_js_canvas_height());
}

double WebBackend::Now() const { return (emscripten_get_now() - start_) / 1000.0; }

void WebBackend::PollEvents(std::vector<InputEvent>& out) {
  const int w = std::max(1, molbane_js_canvas_width()), h = std::max(1, molbane_js_canvas_height());
  if (w != width_ || h != height_) {
    width_ = w;
    height_ = h;
    Push(InputEvent::Type::Resized, {static_cast<float>(w), static_cast<float>(h)});
  }
  auto& pending = Pending();
  while (!pending.empty()) {
    out.push_back(std::move(pending.front()));
    pending.pop_front();
  }
}

void WebBackend::Present(const engine::DrawList& list) {
  ops_.clear();
  text_.clear();
  for (const DrawCmd& cmd : list.cmds) {
    if (!Finite(cmd.rect) || (cmd.hasClip && !Finite(cmd.clip))) continue;
    const engine::Rect& r = cmd.rect;
    const engine::Color& c = cmd.color;
    ops_.insert(ops_.end(), {static_cast<float>(cmd.kind), r.x, r.y, r.w, r.h, c.r, c.g, c.b, c.a, OrZero(cmd.rotation),
                             cmd.hasClip ? 1.0f : 0.0f, cmd.clip.x, cmd.clip.y, cmd.clip.w, cmd.clip.h});
    const float fill = std::isnan(cmd.fillAmount) ? 1 : engine::Clamp01(cmd.fillAmount);
    switch (cmd.kind) {
      case DrawKind::Rect:
      case DrawKind::Circle:
        ops_.insert(ops_.end(), {OrZero(cmd.cornerRadius), OrZero(cmd.strokeWidth), fill, static_cast<float>(cmd.fillMethod)});
        break;
      case DrawKind::Icon: EncodeIcon(cmd); break;
      case DrawKind::Text: EncodeText(cmd); break;
      case DrawKind::Line: {
        std::vector<engine::Vec2> points;
        for (engine::Vec2 p : cmd.points)
          if (std::isfinite(p.x) && std::isfinite(p.y)) points.push_back(p);
        ops_.insert(ops_.end(), {OrZero(cmd.width), static_cast<float>(points.size())});
        for (engine::Vec2 p : points) ops_.insert(ops_.end(), {p.x, p.y});
        break;
      }
    }
  }
  const float clear[4] = {list.clearColor.r, list.clearColor.g, list.clearColor.b, list.clearColor.a};
  molbane_js_draw(ops_.data(), static_cast<int>(ops_.size()), text_.data(), static_cast<int>(text_.size()), clear);
}

void WebBackend::EncodeIcon(const DrawCmd& cmd) {
  // The same vector icons as the desktop, rasterised here once per size; the page tints them.
  const float shortSide = std::min(cmd.rect.w, cmd.rect.h);
  const int size = std::clamp(static_cast<int>(std::lround(shortSide >= 0.5f ? shortSide : 0)), 0, kMaxIconSide);
  const int icon = static_cast<int>(cmd.icon);
  if (size > 0 && cmd.icon != engine::IconKind::None && iconsSent_.insert({icon, size}).second) {
    platform::sdl::Mesh mesh;
    platform::sdl::BuildIcon(cmd.icon, static_cast<float>(size), mesh);
    const std::vector<uint8_t> coverage = mesh.Rasterize(size, size);
    molbane_js_add_icon(icon, size, coverage.data());
  }
  const float fill = std::isnan(cmd.fillAmount) ? 1 : engine::Clamp01(cmd.fillAmount);
  ops_.insert(ops_.end(), {static_cast<float>(icon), static_cast<float>(size), fill, static_cast<float>(cmd.fillMethod)});
}

void WebBackend::EncodeText(const DrawCmd& cmd) {
  ops_.insert(ops_.end(), {OrZero(cmd.fontSize), static_cast<float>(cmd.alignH), static_cast<float>(cmd.alignV),
                           cmd.wrap ? 1.0f : 0.0f, cmd.bold ? 1.0f : 0.0f, static_cast<float>(cmd.spans.size())});
  for (const engine::TextSpan& span : cmd.spans) {
    ops_.insert(ops_.end(), {span.color.r, span.color.g, span.color.b, span.color.a, static_cast<float>(text_.size()),
                             static_cast<float>(span.text.size())});
    text_ += span.text;
  }
}

void WebBackend::PumpAudio() {
  const double now = Now();
  const double step = std::clamp(now - lastAudio_, 0.0, 0.25);
  lastAudio_ = now;
  engine::AudioMixer& mixer = engine::AudioMixer::Main();
  const int wanted = molbane_js_audio_wanted();
  if (wanted < 0) {  // no output yet (browsers start audio only after a touch) or none at all
    mixer.Advance(step);
    return;
  }
  if (wanted == 0) return;
  audio_.resize(static_cast<size_t>(wanted) * 2);
  mixer.MixFloatStereo(audio_.data(), wanted);
  molbane_js_audio_push(audio_.data(), wanted);
}

}  // namespace platform::web

using engine::InputEvent;
using platform::web::Push;

extern "C" {

EMSCRIPTEN_KEEPALIVE void molbane_web_pointer(int phase, float x, float y) {
  using T = InputEvent::Type;
  Push(phase == 0 ? T::PointerDown : phase == 2 ? T::PointerUp : T::PointerMove, {x, y});
}

EMSCRIPTEN_KEEPALIVE void molbane_web_wheel(float lines) {
  InputEvent e;
  e.type = InputEvent::Type::Wheel;
  e.wheel = lines;
  platform::web::Pending().push_back(e);
}

EMSCRIPTEN_KEEPALIVE void molbane_web_back() { Push(InputEvent::Type::BackKey); }

EMSCRIPTEN_KEEPALIVE void molbane_web_letter(int letter) {
  if (letter < 'a' || letter > 'z') return;
  InputEvent e;
  e.type = InputEvent::Type::LetterKey;
  e.letter = static_cast<char>(letter);
  platform::web::Pending().push_back(e);
}

EMSCRIPTEN_KEEPALIVE void molbane_web_focus(int gained) {
  Push(gained ? InputEvent::Type::FocusGained : InputEvent::Type::FocusLost);
}

EMSCRIPTEN_KEEPALIVE void molbane_web_text(const char* utf8, int composing) {
  InputEvent e;
  e.type = composing ? InputEvent::Type::TextEditing : InputEvent::Type::TextInput;
  e.text = utf8 ? utf8 : "";
  platform::web::Pending().push_back(std::move(e));
}

EMSCRIPTEN_KEEPALIVE void molbane_web_file(const char* path) {
  InputEvent e;
  e.type = InputEvent::Type::FileDrop;
  e.text = path ? path : "";
  platform::web::Pending().push_back(std::move(e));
}

EMSCRIPTEN_KEEPALIVE void molbane_web_screenshot_key() { Push(InputEvent::Type::ScreenshotKey); }

}  // extern "C"
