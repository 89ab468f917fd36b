/*
 * Replays a draw list in order through SDL. Draw clears the target, then sets the clip for each
 * usable command and sends it to a drawing method. DrawShape offers whole, unrotated shapes to
 * DrawSnapped first and builds a mesh only when that declines; DrawIcon copies a cached texture,
 * or puts it on a pie mesh for radial fills. The mesh buffer is shared, so each user clears it
 * before filling. Both caches are told of the frame's end after the last command.
 */
#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/sdl_mesh.h"
#include "platform/sdl/sdl_util.h"

namespace platform::sdl {
namespace {

using engine::DrawCmd;
using engine::DrawKind;
using engine::FillMethod;

constexpr int kMaxIconTexture = 1024;
constexpr SDL_Color kWhite{255, 255, 255, 255};  // colour and alpha mods that leave a texture as it is

Vec2 Centre(const engine::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Crops a mesh to the filled part of `r` for horizontal (from the left) and vertical (from the bottom) fills.
void CropMesh(Mesh& mesh, const DrawCmd& cmd, float fill) {
  const engine::Rect& r = cmd.rect;
  // Screen y grows downwards, so keeping the bottom part takes a negated normal and limit. With y
  // 100, height 40 and fill 0.25 the limit is -130, which keeps y from 130 down to the bottom
  // edge.
  if (cmd.fillMethod == FillMethod::Horizontal) mesh.KeepBelow({1, 0}, r.x + r.w * fill);
  else if (cmd.fillMethod == FillMethod::Vertical) mesh.KeepBelow({0, -1}, -(r.y + r.h * (1 - fill)));
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), text_(renderer), shapes_(renderer) {}

// The borrowed SDL renderer must still be alive here, because the cached textures belong to it.
SdlRenderer::~SdlRenderer() { ForgetTextures(); }

void SdlRenderer::ForgetTextures() {
  text_.Forget();
  shapes_.Forget();
}

void SdlRenderer::Draw(const engine::DrawList& list) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_Color clear = ToSdl(list.clearColor);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
  // Set once per frame; untextured meshes need it for their fading rims, so code that changes it
  // must set it back.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  for (const DrawCmd& cmd : list.cmds) {
    // Rounding a NaN or infinite coordinate to an integer gives no usable result, so such commands
    // go no further. The clip counts only when in use.
    if (!IsFinite(cmd.rect) || (cmd.hasClip && !IsFinite(cmd.clip))) {
      WarnOnce("draw command with a non-finite rectangle is skipped: " + cmd.source);
      continue;
    }
    if (!SetClip(cmd)) continue;
    switch (cmd.kind) {
      case DrawKind::Rect:
      case DrawKind::Circle: DrawShape(cmd); break;
      case DrawKind::Icon: DrawIcon(cmd); break;
      case DrawKind::Text: text_.Draw(cmd); break;
      case DrawKind::Line: DrawLine(cmd); break;
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);

  text_.EndFrame();
  shapes_.EndFrame();
}

bool SdlRenderer::SetClip(const DrawCmd& cmd) {
  if (!cmd.hasClip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return true;
  }
  // Edges are rounded rather than the size, so clips that share an edge still meet: x 0.4 and
  // width 10.2 give 0 to 11, and a neighbour starting at 10.6 begins at 11.
  int x0 = static_cast<int>(std::lround(cmd.clip.x)), y0 = static_cast<int>(std::lround(cmd.clip.y));
  int x1 = static_cast<int>(std::lround(cmd.clip.x + cmd.clip.w)), y1 = static_cast<int>(std::lround(cmd.clip.y + cmd.clip.h));
  if (x1 <= x0 || y1 <= y0) return false;
  SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderSetClipRect(renderer_, &clip);
  return true;
}

void SdlRenderer::DrawShape(const DrawCmd& cmd) {
  const engine::Rect& r = cmd.rect;
  const SDL_Color color = ToSdl(cmd.color);
  // A NaN fill amount counts as full.
  const float fill = std::isnan(cmd.fillAmount) ? 1 : engine::Clamp01(cmd.fillAmount);
  if (!(r.w > 0 && r.h > 0) || color.a == 0 || fill <= 0) return;
  const bool circle = cmd.kind == DrawKind::Circle;
  const bool partial = fill < 1;
  const Vec2 centre = Centre(r);
  const float shortSide = std::min(r.w, r.h);
  float stroke = std::isfinite(cmd.strokeWidth) ? cmd.strokeWidth : 0;
  if (!(stroke > 0 && stroke * 2 < shortSide - 0.01f)) stroke = 0;  // an outline as wide as the shape fills it
  if (!partial && (cmd.rotation == 0 || !std::isfinite(cmd.rotation)) && DrawSnapped(cmd, color, stroke)) return;

  mesh_.Clear();
  if (stroke > 0) {
    // The stroke is centred on its path, so the path is inset by half the width to keep the line
    // inside the rectangle: a stroke of 4 on a width of 100 runs along 2 and 98.
    engine::Rect inner{r.x + stroke / 2, r.y + stroke / 2, r.w - stroke, r.h - stroke};
    Path path = circle ? EllipsePath(inner) : RoundedRectPath(inner, std::max(0.0f, cmd.cornerRadius - stroke / 2));
    if (partial && cmd.fillMethod == FillMethod::Radial360) {
      mesh_.Stroke(RadialPart(path, centre, fill, false), stroke, ToRgba8(color), PathKind::Open);
    } else {
      // Stroked first and cropped after: clipping the path and closing it would draw a line along
      // the cut.
      mesh_.Stroke(path, stroke, ToRgba8(color), PathKind::Closed);
      if (partial) CropMesh(mesh_, cmd, fill);
    }
  } else {
    Path outline = circle ? EllipsePath(r) : RoundedRectPath(r, cmd.cornerRadius);
    if (!partial) {
      mesh_.Fill(outline, ToRgba8(color));
    } else if (cmd.fillMethod == FillMethod::Radial360) {
      // The centre sees the whole boundary at any fill amount, so it serves as the apex of the
      // fill.
      mesh_.FillFromFirst(RadialPart(outline, centre, fill, true), ToRgba8(color));
    } else if (cmd.fillMethod == FillMethod::Horizontal) {
      // The outline is clipped before filling, so the cut edge gets a soft rim of its own.
      mesh_.Fill(ClipPolygon(outline, {1, 0}, r.x + r.w * fill), ToRgba8(color));
    } else {
      mesh_.Fill(ClipPolygon(outline, {0, -1}, -(r.y + r.h * (1 - fill))), ToRgba8(color));
    }
  }
  // Turned last and about the full rectangle's centre, so the cut turns with the shape.
  mesh_.Rotate(cmd.rotation, centre);
  DrawMesh(renderer_, mesh_);
}

bool SdlRenderer::DrawSnapped(const DrawCmd& cmd, SDL_Color color, float stroke) {
  const engine::Rect& r = cmd.rect;
  constexpr float kFar = 1e6f;  // keeps the rounding below in int range; such shapes are meshed
  if (!(std::fabs(r.x) < kFar && std::fabs(r.y) < kFar && r.w < kFar && r.h < kFar)) return false;
  const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  // The size comes from the rounded edges, so touching shapes leave no gap: x 10.4 and width 5.3
  // give 10 to 16, where a neighbour at 15.7 starts.
  const SDL_Rect box{x0, y0, static_cast<int>(std::lround(r.x + r.w)) - x0, static_cast<int>(std::lround(r.y + r.h)) - y0};
  if (box.w < 2 || box.h < 2) return false;  // slivers keep their soft mesh edges
  const bool circle = cmd.kind == DrawKind::Circle;
  const float radius = circle || !std::isfinite(cmd.cornerRadius)
                           ? 0
                           : std::clamp(cmd.cornerRadius, 0.0f, std::min(box.w, box.h) / 2.0f);
  if (!circle && stroke == 0 && radius < 0.25f && color.a == 255) {
    // An opaque plain rectangle covers its pixels outright: a fill without blending.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer_, &box);
    // Draw sets blending only once, so later commands rely on this line.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
  }
  // Everything else is the shape's mask in its colour.
  return shapes_.Draw({circle ? ShapeKind::Ellipse : ShapeKind::RoundedRect, box.w, box.h, radius, stroke}, color, box);
}

void SdlRenderer::DrawIcon(const DrawCmd& cmd) {
  const engine::Rect& r = cmd.rect;
  const SDL_Color color = ToSdl(cmd.color);
  const float fill = std::isnan(cmd.fillAmount) ? 1 : engine::Clamp01(cmd.fillAmount);
  if (cmd.icon == engine::IconKind::None || color.a == 0 || fill <= 0) return;
  const float shortSide = std::min(r.w, r.h);
  if (!(shortSide >= 0.5f)) return;
  const int size = std::clamp(static_cast<int>(std::lround(shortSide)), 1, kMaxIconTexture);
  // Up to 1024 the icon is drawn at its mask's whole-pixel size, so 24.3 becomes 24 without
  // rescaling; a side of 1500 is kept and the 1024 mask is stretched to it.
  const float side = shortSide > kMaxIconTexture ? shortSide : static_cast<float>(size);
  const Vec2 c = Centre(r);
  SDL_FRect box{c.x - side / 2, c.y - side / 2, side, side};
  SDL_Rect src{};
  SDL_Texture* texture = shapes_.Tinted({ShapeKind::Icon, size, size, 0, 0, cmd.icon}, color, src);
  if (!texture) return;

  if (fill < 1 && cmd.fillMethod == FillMethod::Radial360) {
    // The pie is a textured mesh. SDL tints meshes by their vertex colour, not by texture mods:
    // a mask is made neutral and tinted through the vertices; a texture already in the colour
    // (the software renderer's scratch) is drawn with white vertices.
    SDL_Color vertex = kWhite;
    if (!shapes_.Software()) {
      Tint(texture, kWhite);
      vertex = color;
    }
    int texW = size, texH = size;
    SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    // The texture can be larger than the icon, so coordinates end at the icon's share of it: 24 of
    // 64 pixels gives 0.375.
    const float u = static_cast<float>(size) / std::max(texW, 1), v = static_cast<float>(size) / std::max(texH, 1);
    Path square{{box.x, box.y}, {box.x + side, box.y}, {box.x + side, box.y + side}, {box.x, box.y + side}};
    Path pie = RadialPart(square, c, fill, true);
    mesh_.Clear();
    for (Vec2 p : pie)
      mesh_.vertices.push_back({{p.x, p.y}, ToRgba8(vertex), {(p.x - box.x) / side * u, (p.y - box.y) / side * v}});
    // A fan around the centre, vertex 0: n points give n - 2 triangles, and fewer than three give
    // none.
    for (int i = 1; i + 1 < static_cast<int>(pie.size()); ++i) mesh_.indices.insert(mesh_.indices.end(), {0, i, i + 1});
    mesh_.Rotate(cmd.rotation, c);
    DrawMesh(renderer_, mesh_, texture);
    return;
  }
  SDL_FRect dst = box;
  if (fill < 1 && cmd.fillMethod == FillMethod::Horizontal) {
    // Cuts at a whole texel, at least one, and the target width follows the rounded value: size 24
    // at 0.3 copies 7 columns into 7 pixels without squeezing.
    src.w = std::max(1, static_cast<int>(std::lround(size * fill)));
    dst.w = side * src.w / size;
  } else if (fill < 1) {
    src.h = std::max(1, static_cast<int>(std::lround(size * fill)));
    src.y = size - src.h;
    dst.h = side * src.h / size;
    dst.y = box.y + side - dst.h;
  }
  // SDL takes the pivot relative to dst, so it is measured from the cropped corner. With the
  // lowest 6 of 24 rows, pivot.y is 12 - 18 = -6, still the full icon's centre.
  SDL_FPoint pivot{c.x - dst.x, c.y - dst.y};
  SDL_RenderCopyExF(renderer_, texture, &src, &dst, std::isfinite(cmd.rotation) ? cmd.rotation : 0, &pivot, SDL_FLIP_NONE);
}

void SdlRenderer::DrawLine(const DrawCmd& cmd) {
  const SDL_Color color = ToSdl(cmd.color);
  if (color.a == 0 || cmd.points.empty()) return;
  // The negated test also catches a NaN width.
  if (!(cmd.width > 0) || !std::isfinite(cmd.width)) {
    WarnOnce("line with width " + std::to_string(cmd.width) + " is not drawn: " + cmd.source);
    return;
  }
  mesh_.Clear();
  if (cmd.points.size() == 1) {  // a single point: a dot as wide as the line
    Vec2 p = cmd.points[0];
    mesh_.Fill(EllipsePath({p.x - cmd.width / 2, p.y - cmd.width / 2, cmd.width, cmd.width}), ToRgba8(color));
  } else {
    mesh_.Stroke(cmd.points, cmd.width, ToRgba8(color), PathKind::Open);
  }
  DrawMesh(renderer_, mesh_);
}

}  // namespace platform::sdl
