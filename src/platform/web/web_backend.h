// The browser backend: the page's canvas, pointer, keys and sound. The page's script
// (web/molbane-web.js) owns the canvas and the audio context; this side hands it each frame's
// draw list as one flat buffer (numbers, plus the texts' UTF-8 in a second buffer; texts laid
// out here by the shared layout, measured through the page's canvas) and takes
// the page's input events, which the script passes in through the exported functions below.
// Nothing here blocks: the page calls the frame once per animation frame.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/backend.h"
#include "engine/text_layout.h"

namespace platform::web {

// Measures text with the page's canvas, once per run of text, size and weight (the page's font
// stack falls back by itself, so every character is in face 0).
class CanvasMeasurer : public engine::TextMeasurer {
 public:
  float Width(std::string_view utf8, int face, bool bold, int px) override;
  engine::FontMetrics Metrics(int face, bool bold, int px) override;

 private:
  static constexpr size_t kMaxCachedWidths = 20000;
  std::unordered_map<std::string, float> widths_;
  std::unordered_map<int, engine::FontMetrics> metrics_;
  std::string key_;  // scratch
};

class WebBackend : public engine::Backend {
 public:
  WebBackend();
  const char* Name() const override { return "web"; }
  void PollEvents(std::vector<engine::InputEvent>& out) override;
  void Present(const engine::DrawList& list) override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // Mixes what the page's audio output will need before the next frame (about 0.1 s kept
  // queued ahead); while it is not running (no touch yet, no audio) the mixer moves on silently.
  void PumpAudio() override;
  double Now() const override;

 private:
  void EncodeText(const engine::DrawCmd& cmd);
  void EncodeIcon(const engine::DrawCmd& cmd);

  int width_ = 1, height_ = 1;
  double start_;
  double lastAudio_;
  std::vector<float> ops_;    // the frame as numbers (see molbane-web.js, drawFrame)
  std::string text_;          // the frame's texts, back to back
  std::vector<float> audio_;  // interleaved stereo for the page
  std::set<std::pair<int, int>> iconsSent_;  // (icon, size) whose coverage the page holds
  CanvasMeasurer measurer_;
};

}  // namespace platform::web

// Called by the page's script. Pointer phases: 0 down, 1 move, 2 up; positions in canvas pixels.
extern "C" {
void molbane_web_pointer(int phase, float x, float y);
void molbane_web_wheel(float lines);
void molbane_web_back();
void molbane_web_letter(int letter);
void molbane_web_focus(int gained);
void molbane_web_text(const char* utf8, int composing);  // composing: IME text so far, else committed
void molbane_web_file(const char* path);  // a file the player chose or dropped, copied into the page's files
void molbane_web_screenshot_key();
}
