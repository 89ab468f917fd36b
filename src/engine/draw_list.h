// The draw list: what one frame shows, as plain data in window pixels (origin top left, y down).
// After each frame the scene is turned into this list — world visuals through the main camera
// first, then the canvases in sibling order — and a backend only draws it, front to back in
// list order. The headless backend can dump it as readable text for tests.
#pragma once
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

// Vector icons drawn in code by every backend, fitted into the command's rectangle.
enum class IconKind {
  None, Apple, Star, Gear, LightBulb, Speaker, SpeakerMuted, Magnifier, ArrowLeft, ArrowRight,
  ArrowUp, ArrowDown, Home, Share, Trophy, Close, Check, Heart, Play, Pause, Book, Cloud,
};
const char* IconName(IconKind icon);
IconKind IconFromName(const std::string& name);  // None for an unknown name

enum class DrawKind { Rect, Circle, Icon, Text, Line };

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

// A run of text in one colour (rich-text colour tags become several spans).
struct TextSpan {
  std::string text;  // UTF-8
  Color color;
};

// How much of a shape is drawn (radial fills for timers, horizontal for bars).
enum class FillMethod { Horizontal, Vertical, Radial360 };

struct DrawCmd {
  DrawKind kind = DrawKind::Rect;
  Rect rect;                 // bounds in window pixels
  Color color;               // alpha already includes the input-group alpha
  float cornerRadius = 0;    // Rect: rounded corners, pixels
  float strokeWidth = 0;     // Rect/Circle: 0 = filled, else an outline this wide
  float fillAmount = 1;      // Rect/Circle/Icon: 0..1
  FillMethod fillMethod = FillMethod::Horizontal;
  float rotation = 0;        // degrees, clockwise on screen, about the rect centre
  IconKind icon = IconKind::None;
  // Text
  std::vector<TextSpan> spans;
  float fontSize = 0;        // pixels
  TextAlignH alignH = TextAlignH::Center;
  TextAlignV alignV = TextAlignV::Middle;
  bool wrap = false;         // wrap at rect.w
  float minFontSize = 0;     // > 0: shrinks down to this size (pixels) to fit rect (text_layout.h)
  bool bold = false;
  // Line: a polyline of `points`, `width` pixels wide
  std::vector<Vec2> points;
  float width = 0;
  // Clipping (scroll views): only the part inside `clip` is drawn.
  bool hasClip = false;
  Rect clip;
  std::string source;        // path of the scene object that made it (for dumps and tests)

  std::string PlainText() const;  // the spans joined, without colours
};

struct DrawList {
  int width = 0, height = 0;  // window size in pixels
  Color clearColor{0.08f, 0.09f, 0.13f, 1};
  std::vector<DrawCmd> cmds;

  void Clear() { cmds.clear(); }
  DrawCmd& Add(DrawKind kind) {
    cmds.emplace_back();
    cmds.back().kind = kind;
    return cmds.back();
  }
  // One line per command: kind, source, rectangle, colour and the kind's own data.
  std::string Dump() const;
  // Commands whose plain text contains `piece`.
  std::vector<const DrawCmd*> FindText(const std::string& piece) const;
};

}  // namespace engine
