/*
 * Turns each frame's draw commands into a stream of floats plus a string of text bytes, and holds
 * the page's events until the game polls. Present writes the commands in order, each with a fixed
 * head and a tail that depends on its kind, and hands both buffers over in one call. The exported
 * functions at the end append to one queue shared by the whole program, which PollEvents drains.
 * The numbers carry no names, so their order and count must change together with the page's
 * reader.
 */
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
// The heap views are indexed by element, so a byte address is shifted right by 2: address 4096 is
// float 1024. subarray copies nothing, so these views are good only during the call.
EM_JS(void, molbane_js_draw, (const float* ops, int count, const char* text, int textLength, const float* clear), {
  MolbaneWeb.drawFrame(HEAPF32.subarray(ops >> 2, (ops >> 2) + count), HEAPU8.subarray(text, text + textLength),
                       HEAPF32.subarray(clear >> 2, (clear >> 2) + 4));
});
// slice copies, unlike the views above, because the page keeps the coverage while the vector
// behind the pointer is freed when EncodeIcon is done with it.
EM_JS(void, molbane_js_add_icon, (int icon, int size, const unsigned char* coverage), {
  MolbaneWeb.addIcon(icon, size, HEAPU8.slice(coverage, coverage + size * size));
});
EM_JS(float, molbane_js_text_width, (const char* text, int length, int px, int bold), {
  return MolbaneWeb.textWidth(UTF8ToString(text, length), px, bold !== 0);
});
EM_JS(void, molbane_js_font_metrics, (int px, int bold, float* out), {
  const m = MolbaneWeb.fontMetrics(px, bold !== 0);
  HEAPF32[out >> 2] = m[0];
  HEAPF32[(out >> 2) + 1] = m[1];
  HEAPF32[(out >> 2) + 2] = m[2];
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
  // Built on first use, so an event sent before a backend exists still has a queue to go into.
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
  // The new size is stored before the event is taken, so Width and Height already agree with it.
  // The event lands behind input that was queued earlier.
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
    // One infinite or NaN coordinate drops the command before anything is written, so the stream
    // never holds half a record. The clip is checked only when it is in use.
    if (!Finite(cmd.rect) || (cmd.hasClip && !Finite(cmd.clip))) continue;
    const engine::Rect& r = cmd.rect;
    const engine::Color& c = cmd.color;
    // The head is 15 numbers: kind, rectangle (4), colour (4), rotation, clip flag, clip (4). The
    // tail adds 4 for a rectangle, circle or icon, 10 plus 8 per run for text, and 2 plus 2 per
    // point for a line.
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
        // Points are filtered before the count is written, so the count matches what follows:
        // three points with one NaN give a 2 and then four numbers.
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
  // A 40 by 24.4 rectangle gives 24. A short side under 0.5 gives 0: no coverage is made, but the
  // record's tail is still written.
  const int size = std::clamp(static_cast<int>(std::lround(shortSide >= 0.5f ? shortSide : 0)), 0, kMaxIconSide);
  const int icon = static_cast<int>(cmd.icon);
  // The insert stands last in the condition, so a pair is marked as sent only when it is about to
  // be rasterised; second is true only the first time.
  if (size > 0 && cmd.icon != engine::IconKind::None && iconsSent_.insert({icon, size}).second) {
    platform::sdl::Mesh mesh;
    platform::sdl::BuildIcon(cmd.icon, static_cast<float>(size), mesh);
    const std::vector<uint8_t> coverage = mesh.Rasterize(size, size);
    molbane_js_add_icon(icon, size, coverage.data());
  }
  const float fill = std::isnan(cmd.fillAmount) ? 1 : engine::Clamp01(cmd.fillAmount);
  ops_.insert(ops_.end(), {static_cast<float>(icon), static_cast<float>(size), fill, static_cast<float>(cmd.fillMethod)});
}

float CanvasMeasurer::Width(std::string_view utf8, int, bool bold, int px) {
  if (utf8.empty()) return 0;
  // The letter ends the digits, so size, weight and text cannot run together: bold "Go" at 16 is
  // "16bGo".
  key_.assign(std::to_string(px)).append(bold ? "b" : "r").append(utf8);
  if (auto it = widths_.find(key_); it != widths_.end()) return it->second;
  if (widths_.size() >= kMaxCachedWidths) widths_.clear();  // a new set of labels: measure afresh
  const float w = molbane_js_text_width(utf8.data(), static_cast<int>(utf8.size()), px, bold ? 1 : 0);
  widths_.emplace(key_, std::isfinite(w) ? w : 0.0f);
  return widths_[key_];
}

engine::FontMetrics CanvasMeasurer::Metrics(int, bool bold, int px) {
  // Size and weight share one integer: 16 regular is 32, 16 bold is 33.
  const int key = px * 2 + (bold ? 1 : 0);
  if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
  float m[3] = {0, 0, 0};
  molbane_js_font_metrics(px, bold ? 1 : 0, m);
  return metrics_[key] = {m[0], m[1], m[2]};
}

void WebBackend::EncodeText(const DrawCmd& cmd) {
  // Laid out here, as the desktop lays it out; the page draws the positioned runs.
  float alpha = 0;
  // The strongest span sets the block's opacity and each run carries its share of it: spans of 0.5
  // and 0.25 give a block of 0.5 and runs of 1 and 0.5. Multiplying the two gives back the span's
  // own alpha.
  for (const engine::TextSpan& s : cmd.spans) alpha = std::max(alpha, engine::Clamp01(s.color.a));
  // Text without spans, without a usable size or with no visible span is not laid out; it still
  // gets its 10 numbers, with zero runs.
  engine::TextBlock block;
  if (!cmd.spans.empty() && cmd.fontSize > 0 && std::isfinite(cmd.fontSize) && alpha > 0)
    block = engine::LayOutText(cmd, measurer_);
  const engine::Vec2 origin = engine::TextBlockOrigin(cmd, std::ceil(block.width), std::ceil(block.height));
  size_t runs = 0;
  for (const engine::TextLine& line : block.lines) runs += line.runs.size();
  // Offsets count bytes. If text_ holds 100 bytes and the spans are "ab" and "cd", the joined text
  // is 4 bytes at 100 and the first run's own copy starts at 104.
  const size_t plainAt = text_.size();
  for (const engine::TextSpan& s : cmd.spans) text_ += s.text;
  ops_.insert(ops_.end(), {static_cast<float>(block.px), cmd.bold ? 1.0f : 0.0f, alpha * engine::Clamp01(cmd.color.a),
                           origin.x, origin.y, std::ceil(block.width), std::ceil(block.height),
                           static_cast<float>(plainAt), static_cast<float>(text_.size() - plainAt), static_cast<float>(runs)});
  for (const engine::TextLine& line : block.lines) {
    for (const engine::TextRun& run : line.runs) {
      const engine::Color& c = cmd.spans[run.span].color;
      ops_.insert(ops_.end(), {c.r, c.g, c.b, alpha > 0 ? engine::Clamp01(c.a) / alpha : 0, run.x, line.y + line.ascent,
                               static_cast<float>(text_.size()), static_cast<float>(run.text.size())});
      text_ += run.text;
    }
  }
}

void WebBackend::PumpAudio() {
  const double now = Now();
  // After ten seconds without a frame the silent mixer moves on by only 0.25 s. lastAudio_ is
  // renewed on every call, also while sound plays, so a switch to silence does not count that time
  // again.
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

// 1 up, 2 down, 3 left, 4 right (the arrow keys).
EMSCRIPTEN_KEEPALIVE void molbane_web_direction(int direction) {
  // Checked before the cast, so only 1 to 4 reach the enum.
  if (direction < 1 || direction > 4) return;
  InputEvent e;
  e.type = InputEvent::Type::DirectionKey;
  e.direction = static_cast<InputEvent::Direction>(direction);
  platform::web::Pending().push_back(e);
}

// The keys of keyboard play: 1 Tab, 2 Shift+Tab, 3 Enter, 4 Space.
EMSCRIPTEN_KEEPALIVE void molbane_web_play_key(int key) {
  InputEvent e;
  switch (key) {
    case 1: e.type = InputEvent::Type::TabKey; break;
    case 2: e.type = InputEvent::Type::TabKey; e.shift = true; break;
    case 3: e.type = InputEvent::Type::EnterKey; break;
    case 4: e.type = InputEvent::Type::SpaceKey; break;
    // Leaves before the push, so an unknown key puts no event of a default type in the queue.
    default: return;
  }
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
