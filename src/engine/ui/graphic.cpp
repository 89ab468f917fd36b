/*
 * Turns images and labels into draw commands for a laid-out UiNode. Each Draw works out the final
 * colour, skips what would be invisible, and fills in a command whose sizes are scaled from
 * reference units to window pixels by the node's pixelsPerUnit. Place copies the geometry and clip
 * that both kinds share. The setters translate names from data into enum values, and the Describe
 * functions register them beside the plain fields.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/registry.h"
#include "engine/ui/rich_text.h"

namespace engine {
namespace {

// The rectangle is passed unrotated with the angle beside it, so turning the graphic is left to
// whoever carries out the command.
void Place(DrawCmd& cmd, const UiNode& node, const Component& c) {
  cmd.rect = node.screen;
  cmd.rotation = node.rotation;
  cmd.hasClip = node.hasClip;
  cmd.clip = node.clip;
  cmd.source = c.gameObject()->Path();
}

}  // namespace

// The group alpha comes from the node, already multiplied down the tree, so it is applied here
// once and must not be applied again to this colour.
Color Graphic::DrawColor(const UiNode& node) const {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * node.alpha};
}

// ---- Image

void Image::Draw(const UiNode& node, DrawList& out) const {
  const Color c = DrawColor(node);
  const DrawKind kind = shape == ImageShape::Circle ? DrawKind::Circle
                        : shape == ImageShape::Icon ? DrawKind::Icon
                                                    : DrawKind::Rect;
  if (kind == DrawKind::Icon && icon == IconKind::None) return;
  DrawCmd cmd;
  cmd.kind = kind;
  Place(cmd, node, *this);
  cmd.color = c;
  // At 0.5 pixels per unit the default radius of 20 becomes 10 pixels. Other shapes get 0,
  // whatever cornerRadius holds.
  cmd.cornerRadius = shape == ImageShape::RoundedRect ? cornerRadius * node.pixelsPerUnit : 0;
  cmd.fillAmount = Clamp01(fillAmount);
  cmd.fillMethod = fillMethod;
  cmd.icon = icon;
  // Pushed as a copy because the same command is altered below for the outline. An invisible or
  // empty fill is left out without stopping the outline.
  if (c.a > 0 && cmd.fillAmount > 0) out.cmds.push_back(cmd);
  if (outlineWidth > 0 && kind != DrawKind::Icon) {
    // The outline follows the tint's alpha and the group alpha but not the fill colour's alpha, so
    // an image with a transparent fill can still show its frame.
    cmd.color = outlineColor.WithAlpha(outlineColor.a * tint.a * node.alpha);
    cmd.strokeWidth = outlineWidth * node.pixelsPerUnit;
    // The outline runs round the whole shape even when the fill is partial, as a progress bar's
    // frame needs.
    cmd.fillAmount = 1;
    if (cmd.color.a > 0) out.cmds.push_back(std::move(cmd));
  }
}

// An unknown name is logged and leaves the shape as it was; the other name setters for fill and
// alignment do the same.
void Image::SetShape(const std::string& name) {
  if (name == "rect") shape = ImageShape::Rect;
  else if (name == "rounded") shape = ImageShape::RoundedRect;
  else if (name == "circle") shape = ImageShape::Circle;
  else if (name == "icon") shape = ImageShape::Icon;
  else Log::Warningf("Image: unknown shape '", name, "' (rect, rounded, circle, icon)");
}

// Unlike the other setters, an unknown name does change the state: the icon becomes None and the
// shape Icon, so Draw adds nothing for this image.
void Image::SetIcon(const std::string& name) {
  icon = IconFromName(name);
  if (icon == IconKind::None && name != "none") Log::Warningf("Image: unknown icon '", name, "'");
  shape = ImageShape::Icon;
}

void Image::SetFillMethod(const std::string& name) {
  if (name == "horizontal") fillMethod = FillMethod::Horizontal;
  else if (name == "vertical") fillMethod = FillMethod::Vertical;
  else if (name == "radial") fillMethod = FillMethod::Radial360;
  else Log::Warningf("Image: unknown fill method '", name, "' (horizontal, vertical, radial)");
}

void Image::Describe(TypeInfo<Image>& t) {
  // `color` and `raycastTarget` are inherited, so these member pointers have Graphic as their
  // class, not Image; their field types are spelled out.
  t.Field<Color>("color", &Image::color)
      .Field<bool>("raycastTarget", &Image::raycastTarget)
      .Setter("shape", &Image::SetShape)
      .Field("cornerRadius", &Image::cornerRadius)
      .Setter("icon", &Image::SetIcon)
      .Field("fillAmount", &Image::fillAmount)
      .Setter("fillMethod", &Image::SetFillMethod)
      .Field("outlineWidth", &Image::outlineWidth)
      .Field("outlineColor", &Image::outlineColor);
}

// ---- Text

void Text::Draw(const UiNode& node, DrawList& out) const {
  // Both early returns come before out.Add, which puts a command in the list at once; returning
  // later would leave a blank one behind.
  if (text.empty()) return;
  const Color c = DrawColor(node);
  if (c.a <= 0) return;
  DrawCmd& cmd = out.Add(DrawKind::Text);
  Place(cmd, node, *this);
  cmd.color = c;
  if (richText) {
    // Tag colours keep their own alpha, times the label's.
    cmd.spans = ParseColorTags(text, c.WithAlpha(1));
    // Parsing starts from the label's colour at full alpha so that its alpha is multiplied in just
    // once. With a label alpha of 0.5, plain text ends at 0.5 and a tag alpha of 0.8 ends at 0.4.
    for (TextSpan& s : cmd.spans) s.color.a *= c.a;
  } else {
    cmd.spans = {{text, c}};
  }
  cmd.fontSize = fontSize * node.pixelsPerUnit;
  cmd.alignH = alignH;
  cmd.alignV = alignV;
  cmd.wrap = wrap;
  // The minimum is capped at the font size, so it cannot enlarge the text: a minimum of 50 with
  // size 40 at 0.5 pixels per unit gives 20. Zero or less passes 0, which means no shrinking.
  cmd.minFontSize = minFontSize > 0 ? std::min(minFontSize, fontSize) * node.pixelsPerUnit : 0;
  cmd.bold = bold;
}

void Text::SetAlignH(const std::string& name) {
  if (name == "left") alignH = TextAlignH::Left;
  else if (name == "center") alignH = TextAlignH::Center;
  else if (name == "right") alignH = TextAlignH::Right;
  else Log::Warningf("Text: unknown alignH '", name, "' (left, center, right)");
}

void Text::SetAlignV(const std::string& name) {
  if (name == "top") alignV = TextAlignV::Top;
  else if (name == "middle") alignV = TextAlignV::Middle;
  else if (name == "bottom") alignV = TextAlignV::Bottom;
  else Log::Warningf("Text: unknown alignV '", name, "' (top, middle, bottom)");
}

void Text::Describe(TypeInfo<Text>& t) {
  t.Field("text", &Text::text)
      .Field<Color>("color", &Text::color)
      .Field<bool>("raycastTarget", &Text::raycastTarget)
      .Field("fontSize", &Text::fontSize)
      .Setter("alignH", &Text::SetAlignH)
      .Setter("alignV", &Text::SetAlignV)
      .Field("wrap", &Text::wrap)
      .Field("minFontSize", &Text::minFontSize)
      .Field("bold", &Text::bold)
      .Field("richText", &Text::richText);
}

}  // namespace engine
