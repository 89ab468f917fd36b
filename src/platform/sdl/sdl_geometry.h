// Triangle meshes: anti-aliased fills and strokes built in pixel space, plus the outline paths
// the renderer and the icons are made of. Every edge gets a 1-px rim whose alpha fades to zero,
// so shapes look smooth on accelerated and software renderers. Plain data, free of SDL: the
// desktop draws a mesh through sdl_mesh.h, the browser build only rasterises icons with it.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace platform::sdl {

using engine::Vec2;
using Path = std::vector<Vec2>;

enum class PathKind { Open, Closed };

// An 8-bit colour with straight alpha.
struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct MeshVertex {
  Vec2 position;
  Rgba8 color;
  Vec2 texCoord;  // 0..1 across the texture drawn with the mesh
};

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<int> indices;

  void Clear() { vertices.clear(); indices.clear(); }
  bool Empty() const { return indices.empty(); }
  // Fills a polygon that is star-shaped about its area centroid (convex shapes, stars, hearts).
  void Fill(const Path& outline, Rgba8 color);
  // Fills a polygon whose first point sees every other point (pie slices: the first point is the apex).
  void FillFromFirst(const Path& outline, Rgba8 color);
  // Strokes a path `width` pixels wide; open paths get round caps. Joins are mitred (limited).
  void Stroke(const Path& path, float width, Rgba8 color, PathKind kind);
  // Keeps only the part of every triangle where dot(p, normal) <= limit (fill amounts of strokes).
  void KeepBelow(Vec2 normal, float limit);
  // Rotates vertices from `first` on by `degrees`, clockwise on screen, about `centre`.
  void Rotate(float degrees, Vec2 centre, size_t first = 0);
  // Coverage of the mesh on a width x height grid (alpha 0-255 per pixel, row by row), sampled
  // at pixel centres; overlapping pieces combine by the larger alpha, so unions have no seams.
  std::vector<uint8_t> Rasterize(int width, int height) const;

 private:
  void FillImpl(const Path& outline, Rgba8 color, bool fromFirst);
  int Add(Vec2 p, Rgba8 c, Vec2 uv = {});
  void Quad(int a, int b, int c, int d);
};

// Outlines, clockwise on screen.
Path RoundedRectPath(const engine::Rect& r, float radius);
Path EllipsePath(const engine::Rect& r);
// Points on an ellipse from angle a0 to a1 (radians, 0 = +x, growing clockwise on screen);
// `segments` 0 picks a count from the radius in pixels.
Path ArcPath(Vec2 centre, float rx, float ry, float a0, float a1, int segments = 0);
// A polygon with each corner replaced by an arc of `radius` tangent to both edges.
Path RoundCorners(const Path& polygon, float radius);
// Sutherland-Hodgman: the part of a polygon where dot(p, normal) <= limit.
Path ClipPolygon(const Path& polygon, Vec2 normal, float limit);
// Radial fill of a shape star-shaped about `centre`: the boundary from 12 o'clock clockwise
// over `amount` (0-1) of the turn. With `withCentre` the apex comes first (a pie to fill);
// without it the result is the open boundary arc (for outlines).
Path RadialPart(const Path& outline, Vec2 centre, float amount, bool withCentre);

}  // namespace platform::sdl
