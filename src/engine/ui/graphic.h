// UI graphics: images (shapes and icons) and text labels. Each draws itself into the draw
// list inside its object's rectangle (sizes in reference units, scaled to pixels), with its
// colour's alpha multiplied by the inherited CanvasGroup alpha, and the `source` of every
// command set to the object's path.
#pragma once
#include <string>

#include "engine/draw_list.h"
#include "engine/object.h"
#include "engine/ui/canvas.h"

namespace engine {

// Base of everything drawn on a canvas.
class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;        // takes pointer hits (and blocks those below)
  Color tint;                       // set by controls (press/disabled tint); multiplies color

  Color DrawColor(const UiNode& node) const;   // color x tint, alpha x the group alpha
  virtual void Draw(const UiNode& node, DrawList& out) const = 0;
};

enum class ImageShape { Rect, RoundedRect, Circle, Icon };

class Image : public Graphic {
 public:
  ImageShape shape = ImageShape::Rect;
  float cornerRadius = 20;                     // RoundedRect, reference units
  IconKind icon = IconKind::None;              // Icon
  float fillAmount = 1;                        // 0..1
  FillMethod fillMethod = FillMethod::Horizontal;
  float outlineWidth = 0;                      // > 0: an outline this wide is drawn on top
  Color outlineColor{0, 0, 0, 1};

  void SetShape(const std::string& name);      // "rect", "rounded", "circle", "icon"
  void SetIcon(const std::string& name);       // an icon name (draw_list.h); sets shape Icon
  void SetFillMethod(const std::string& name); // "horizontal", "vertical", "radial"
  void Draw(const UiNode& node, DrawList& out) const override;
  static void Describe(TypeInfo<Image>& t);
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;                 // with colour tags when `richText` (see rich_text.h)
  float fontSize = 40;              // reference units
  TextAlignH alignH = TextAlignH::Center;
  TextAlignV alignV = TextAlignV::Middle;
  bool wrap = true;                 // wrap at the rectangle's width (between words only)
  // > 0: the label shrinks, down to this size (reference units), until it fits its rectangle,
  // then wraps; a word too long for a line even then shrinks it further (never cut).
  float minFontSize = 0;
  bool bold = false;
  bool richText = true;

  void SetAlignH(const std::string& name);    // "left", "center", "right"
  void SetAlignV(const std::string& name);    // "top", "middle", "bottom"
  void Draw(const UiNode& node, DrawList& out) const override;
  static void Describe(TypeInfo<Text>& t);
};

}  // namespace engine
