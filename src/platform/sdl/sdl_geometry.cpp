/*
 * Builds outlines and turns them into triangle meshes whose edges fade out over about a pixel. The
 * path functions return plain point lists; Fill and Stroke clean them with WithoutRepeats and
 * append vertices and indices to the Mesh, so several shapes can share one. The softness lies in
 * vertex alpha: a full-colour vertex sits kRim inside the true edge, a transparent one kRim
 * outside, and quads join them. KeepBelow and Rotate alter a mesh already built, and Rasterize
 * draws its alpha into a bitmap on the CPU. Coordinates are pixels with y growing downwards.
 */
#include "platform/sdl/sdl_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::sdl {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRim = 0.5f;  // half the width of the soft edge, pixels

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
// A vector too short to have a direction gives zero instead of a division by almost nothing.
Vec2 Normalized(Vec2 v) {
  float len = v.Length();
  return len > 1e-6f ? v * (1 / len) : Vec2{0, 0};
}
// A quarter turn: the direction (1, 0) gives (0, -1), which is up on screen.
Vec2 Perp(Vec2 d) { return {d.y, -d.x}; }

// Keeps the colour and clears just the alpha, so the edge fades without shifting towards black.
Rgba8 Transparent(Rgba8 c) { return {c.r, c.g, c.b, 0}; }

// Drops points that repeat their predecessor (and, for closed paths, the first point at the end).
Path WithoutRepeats(const Path& in, PathKind kind) {
  Path out;
  for (Vec2 p : in) {
    // NaN and infinite points are left out, since one of them would spoil the area and the normals
    // of the whole shape.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (out.empty() || (p - out.back()).Length() > 1e-3f) out.push_back(p);
  }
  if (kind == PathKind::Closed && out.size() > 1 && (out.front() - out.back()).Length() <= 1e-3f) out.pop_back();
  return out;
}

// Positive when the points run clockwise on screen: (0,0), (10,0), (10,10), (0,10) gives 100.
// FillImpl takes the winding from the sign.
float SignedArea(const Path& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
  return a / 2;
}

// Mitre direction for the corner between two unit normals, its length capped so sharp corners stay tame.
Vec2 Mitre(Vec2 n0, Vec2 n1) {
  // The mean of two unit normals is shorter the sharper the turn, and 1 / len is the stretch that
  // keeps both edges at full distance. For (0,-1) and (1,0) the mean is (0.5,-0.5) and the result
  // (1,-1). The cap of 2 takes effect for turns beyond 120 degrees; opposite normals have no mean,
  // so n0 is used.
  Vec2 m = (n0 + n1) * 0.5f;
  float len = m.Length();
  if (len < 1e-4f) return n0;
  return m * (std::min(1 / len, 2.0f) / len);
}

// Aims at about 2.5 pixels of arc per segment. Radius 10 over half a turn is 31.4 pixels, which
// gives 13 segments.
int ArcSegments(float radius, float angle) {
  return std::clamp(static_cast<int>(std::ceil(radius * std::fabs(angle) / 2.5f)), 2, 64);
}

MeshVertex Lerp(const MeshVertex& a, const MeshVertex& b, float t) {
  auto ch = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return {{a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t},
          {ch(a.color.r, b.color.r), ch(a.color.g, b.color.g), ch(a.color.b, b.color.b), ch(a.color.a, b.color.a)},
          {a.texCoord.x + (b.texCoord.x - a.texCoord.x) * t, a.texCoord.y + (b.texCoord.y - a.texCoord.y) * t}};
}

}  // namespace

int Mesh::Add(Vec2 p, Rgba8 c, Vec2 uv) {
  vertices.push_back({{p.x, p.y}, c, {uv.x, uv.y}});
  return static_cast<int>(vertices.size()) - 1;
}

// The corners must be given in order around the quad, as it is split along the diagonal from a to
// c.
void Mesh::Quad(int a, int b, int c, int d) {
  indices.insert(indices.end(), {a, b, c, a, c, d});
}

void Mesh::Fill(const Path& outline, Rgba8 color) { FillImpl(outline, color, false); }
void Mesh::FillFromFirst(const Path& outline, Rgba8 color) { FillImpl(outline, color, true); }

// Both fills share the soft rim and differ in the fan. The centroid fan suits shapes whose whole
// outline can be seen from the centroid. The fan from the first point suits a pie slice from
// RadialPart with its centre first, where the centroid may be a poor hub.
void Mesh::FillImpl(const Path& outline, Rgba8 color, bool fromFirst) {
  Path p = WithoutRepeats(outline, PathKind::Closed);
  const size_t n = p.size();
  if (n < 3 || color.a == 0) return;
  float area = SignedArea(p);
  if (std::fabs(area) < 1e-4f) return;
  const float side = area > 0 ? 1.0f : -1.0f;  // makes Perp() point outwards
  std::vector<Vec2> edgeNormal(n);
  for (size_t i = 0; i < n; ++i) edgeNormal[i] = Normalized(Perp(p[(i + 1) % n] - p[i])) * side;

  // The mesh may already hold other shapes, so indices count from here. Point i owns two vertices:
  // base + 2i is the inner one and the next is its faded partner.
  const int base = static_cast<int>(vertices.size());
  for (size_t i = 0; i < n; ++i) {
    Vec2 m = Mitre(edgeNormal[(i + n - 1) % n], edgeNormal[i]);
    Add(p[i] - m * kRim, color);                // inner: full colour
    Add(p[i] + m * kRim, Transparent(color));   // outer: faded out
  }
  auto inner = [&](size_t i) { return base + 2 * static_cast<int>(i % n); };
  if (fromFirst) {
    for (size_t i = 1; i + 1 < n; ++i) indices.insert(indices.end(), {inner(0), inner(i), inner(i + 1)});
  } else {
    // Area centroid as the fan's hub.
    Vec2 c{0, 0};
    for (size_t i = 0; i < n; ++i) c = c + (p[i] + p[(i + 1) % n]) * Cross(p[i], p[(i + 1) % n]);
    // The area keeps its sign, which cancels the sign of the cross products, so either winding
    // gives the same point. The 10 by 10 square above sums to (3000, 3000), and divided by 600
    // that is (5, 5).
    c = c * (1 / (6 * area));
    int hub = Add(c, color);
    for (size_t i = 0; i < n; ++i) indices.insert(indices.end(), {hub, inner(i), inner(i + 1)});
  }
  for (size_t i = 0; i < n; ++i) Quad(inner(i), inner(i) + 1, inner(i + 1) + 1, inner(i + 1));
}

void Mesh::Stroke(const Path& path, float width, Rgba8 color, PathKind kind) {
  Path p = WithoutRepeats(path, kind);
  const size_t n = p.size();
  const bool closed = kind == PathKind::Closed;
  // Written as !(width > 0) so that a NaN width is refused along with zero and negative ones.
  if (n < 2 || (closed && n < 3) || !(width > 0)) return;
  if (width < 1) {  // thinner than a pixel: a 1-px line, fainter
    // Less width becomes less alpha: width 0.5 with alpha 200 is drawn one pixel wide with alpha
    // 100.
    color.a = static_cast<uint8_t>(color.a * width);
    width = 1;
  }
  if (color.a == 0) return;
  // Distances from the centre line to the full-colour and the transparent vertices. Width 4 gives
  // 1.5 and 2.5; width 1 gives 0 and 1, so the solid core shrinks to nothing and the fading sides
  // remain.
  const float half = width / 2, in = std::max(half - kRim, 0.0f), out = half + kRim;
  const size_t segs = closed ? n : n - 1;
  std::vector<Vec2> segNormal(segs);
  for (size_t i = 0; i < segs; ++i) segNormal[i] = Normalized(Perp(p[(i + 1) % n] - p[i]));

  const int base = static_cast<int>(vertices.size());
  for (size_t i = 0; i < n; ++i) {
    Vec2 m;
    // The ends of an open path have one neighbouring segment and take its normal. Other points use
    // the mitre of the segments before and after, where the modulo joins the last segment to the
    // first on a closed path.
    if (!closed && i == 0) m = segNormal[0];
    else if (!closed && i == n - 1) m = segNormal[segs - 1];
    else m = Mitre(segNormal[(i + segs - 1) % segs], segNormal[i % segs]);
    Add(p[i] + m * out, Transparent(color));
    Add(p[i] + m * in, color);
    Add(p[i] - m * in, color);
    Add(p[i] - m * out, Transparent(color));
  }
  auto v = [&](size_t i, int k) { return base + 4 * static_cast<int>(i % n) + k; };
  // Three strips per segment: fade in, solid core, fade out. On a closed path the wrap in `v`
  // links the last point to the first.
  for (size_t i = 0; i < segs; ++i)
    for (int k = 0; k < 3; ++k) Quad(v(i, k), v(i + 1, k), v(i + 1, k + 1), v(i, k + 1));
  if (closed) return;

  // Round caps: half discs from +normal through the outward direction to -normal.
  auto cap = [&](Vec2 at, Vec2 outward, Vec2 normal) {
    // Uses the outer radius, the longer arc, so the visible edge stays smooth. Width 4 has an
    // outer radius of 2.5 and gets 4 steps.
    const int steps = ArcSegments(out, kPi);
    const int hub = Add(at, color);
    int prevIn = -1, prevOut = -1;
    for (int s = 0; s <= steps; ++s) {
      float t = kPi * s / steps;
      Vec2 dir = normal * std::cos(t) + outward * std::sin(t);
      int vi = Add(at + dir * in, color), vo = Add(at + dir * out, Transparent(color));
      // The first pass just places vertices; each later one adds a core triangle and a piece of
      // the fading ring.
      if (prevIn >= 0) {
        indices.insert(indices.end(), {hub, prevIn, vi});
        Quad(prevIn, prevOut, vo, vi);
      }
      prevIn = vi;
      prevOut = vo;
    }
  };
  cap(p[0], Normalized(p[0] - p[1]), segNormal[0]);
  cap(p[n - 1], Normalized(p[n - 1] - p[n - 2]), segNormal[segs - 1]);
}

// Cuts the mesh to the half-plane where the dot product with `normal` is at most `limit`; with a
// unit normal, `limit` is a distance from the origin in pixels. Each kept triangle gets its own
// vertices, so indices obtained from Add beforehand no longer hold.
void Mesh::KeepBelow(Vec2 normal, float limit) {
  std::vector<MeshVertex> outV;
  std::vector<int> outI;
  auto dist = [&](const MeshVertex& v) { return Dot({v.position.x, v.position.y}, normal) - limit; };
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    MeshVertex tri[3] = {vertices[indices[t]], vertices[indices[t + 1]], vertices[indices[t + 2]]};
    std::vector<MeshVertex> poly;
    for (int i = 0; i < 3; ++i) {
      const MeshVertex &a = tri[i], &b = tri[(i + 1) % 3];
      float da = dist(a), db = dist(b);
      if (da <= 0) poly.push_back(a);
      // An edge that crosses the line gets a new vertex with position, colour and texture
      // coordinate interpolated. Distances -2 and 6 give t = 0.25. The ends lie on different
      // sides, so the divisor is not zero.
      if ((da <= 0) != (db <= 0)) poly.push_back(Lerp(a, b, da / (da - db)));
    }
    if (poly.size() < 3) continue;
    const int first = static_cast<int>(outV.size());
    outV.insert(outV.end(), poly.begin(), poly.end());
    // One cut leaves a triangle with three or four corners, and a fan from the first splits the
    // four into two triangles.
    for (size_t i = 1; i + 1 < poly.size(); ++i)
      outI.insert(outI.end(), {first, first + static_cast<int>(i), first + static_cast<int>(i) + 1});
  }
  vertices = std::move(outV);
  indices = std::move(outI);
}

// Turns vertices from index `first` on, so a shape just added can be rotated without moving
// earlier ones. Positive degrees go clockwise on screen: at 90, a point to the right of the centre
// ends up below it.
void Mesh::Rotate(float degrees, Vec2 centre, size_t first) {
  if (degrees == 0 || !std::isfinite(degrees)) return;
  const float a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
  for (size_t i = first; i < vertices.size(); ++i) {
    float dx = vertices[i].position.x - centre.x, dy = vertices[i].position.y - centre.y;
    vertices[i].position = {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
  }
}

std::vector<uint8_t> Mesh::Rasterize(int width, int height) const {
  std::vector<uint8_t> alpha(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), 0);
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const MeshVertex &a = vertices[indices[t]], &b = vertices[indices[t + 1]], &c = vertices[indices[t + 2]];
    Vec2 pa{a.position.x, a.position.y}, pb{b.position.x, b.position.y}, pc{c.position.x, c.position.y};
    float area = Cross(pb - pa, pc - pa);
    if (std::fabs(area) < 1e-8f) continue;
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({pa.x, pb.x, pc.x}))));
    int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({pa.x, pb.x, pc.x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({pa.y, pb.y, pc.y}))));
    int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({pa.y, pb.y, pc.y}))));
    const float eps = -1e-4f;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        // Sampled at the pixel's centre. Dividing by the signed area makes the weights positive
        // inside for either winding, and the small tolerance keeps pixels on a shared edge from
        // dropping out of both triangles.
        Vec2 p{x + 0.5f, y + 0.5f};
        float wa = Cross(pb - p, pc - p) / area, wb = Cross(pc - p, pa - p) / area, wc = 1 - wa - wb;
        if (wa < eps || wb < eps || wc < eps) continue;
        float v = wa * a.color.a + wb * b.color.a + wc * c.color.a;
        uint8_t& d = alpha[static_cast<size_t>(y) * width + x];
        // Takes the larger alpha instead of adding, so pixels covered by two neighbouring or
        // overlapping triangles do not come out too strong.
        d = std::max(d, static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f));
      }
  }
  return alpha;
}

// Angles are radians from the positive x axis and grow clockwise on screen; a1 may be less than
// a0. Both ends are included, so n steps give n + 1 points.
Path ArcPath(Vec2 centre, float rx, float ry, float a0, float a1, int segments) {
  const int steps = segments > 0 ? segments : ArcSegments(std::max(rx, ry), a1 - a0);
  Path p;
  for (int s = 0; s <= steps; ++s) {
    float a = a0 + (a1 - a0) * s / steps;
    p.push_back({centre.x + std::cos(a) * rx, centre.y + std::sin(a) * ry});
  }
  return p;
}

Path RoundedRectPath(const engine::Rect& r, float radius) {
  // Half the shorter side is the largest radius that fits: a 40 by 20 rectangle asked for 30 gets
  // 10. Width and height must not be negative, because std::clamp needs its bounds in order.
  radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
  if (radius < 0.25f) return {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  Path p;
  const float L = r.x + radius, R = r.x + r.w - radius, T = r.y + radius, B = r.y + r.h - radius;
  auto corner = [&](float cx, float cy, float from) {
    Path arc = ArcPath({cx, cy}, radius, radius, from, from + kPi / 2);
    p.insert(p.end(), arc.begin(), arc.end());
  };
  // Clockwise from the top left, each quarter starting where the straight side before it ends. At
  // the largest radius neighbouring arcs meet in the same point, which Fill and Stroke drop as a
  // repeat.
  corner(L, T, kPi);
  corner(R, T, -kPi / 2);
  corner(R, B, 0);
  corner(L, B, kPi / 2);
  return p;
}

Path EllipsePath(const engine::Rect& r) {
  Path p = ArcPath({r.x + r.w / 2, r.y + r.h / 2}, r.w / 2, r.h / 2, 0, 2 * kPi);
  // A full turn ends on its starting point, and a closed path must not list that twice.
  p.pop_back();
  return p;
}

Path RoundCorners(const Path& polygon, float radius) {
  const size_t n = polygon.size();
  if (n < 3 || radius <= 0) return polygon;
  Path out;
  for (size_t i = 0; i < n; ++i) {
    Vec2 p = polygon[i], prev = polygon[(i + n - 1) % n], next = polygon[(i + 1) % n];
    Vec2 a = Normalized(prev - p), b = Normalized(next - p);
    float cosPhi = std::clamp(Dot(a, b), -1.0f, 1.0f);
    float phi = std::acos(cosPhi);
    // A straight corner needs no rounding, and one folded back on itself has no room for an arc;
    // both keep their point.
    if (phi < 1e-3f || phi > kPi - 1e-3f) {
      out.push_back(p);
      continue;
    }
    float tangent = radius / std::tan(phi / 2);
    float limit = std::min((prev - p).Length(), (next - p).Length()) / 2;
    float r = radius;
    // The arc may use up to half of the shorter edge, leaving the other half to the next corner.
    // On a 20-pixel square, radius 16 needs a tangent of 16 but gets 10, and the radius shrinks in
    // proportion to 10.
    if (tangent > limit) {
      r *= limit / tangent;
      tangent = limit;
    }
    Vec2 centre = p + Normalized(a + b) * (r / std::sin(phi / 2));
    Vec2 t0 = p + a * tangent, t1 = p + b * tangent;
    float a0 = std::atan2(t0.y - centre.y, t0.x - centre.x), a1 = std::atan2(t1.y - centre.y, t1.x - centre.x);
    // atan2 jumps at half a turn: from 170 to -170 degrees the difference is -340, which the loops
    // turn into 20.
    float sweep = a1 - a0;  // the short way round
    while (sweep > kPi) sweep -= 2 * kPi;
    while (sweep < -kPi) sweep += 2 * kPi;
    Path arc = ArcPath(centre, r, r, a0, a0 + sweep);
    out.insert(out.end(), arc.begin(), arc.end());
  }
  return out;
}

// Keeps the part where the dot product with `normal` is at most `limit`; points on the line stay.
// A polygon wholly outside gives an empty path.
Path ClipPolygon(const Path& polygon, Vec2 normal, float limit) {
  Path out;
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = polygon[i], b = polygon[(i + 1) % n];
    float da = Dot(a, normal) - limit, db = Dot(b, normal) - limit;
    if (da <= 0) out.push_back(a);
    if ((da <= 0) != (db <= 0)) out.push_back(a + (b - a) * (da / (da - db)));
  }
  return out;
}

// The part of the outline swept clockwise from 12 o'clock. For a 20-pixel square around (10,10),
// amount 0.25 gives (10,0), the corner (20,0) and (20,10), with the centre in front if asked for.
// The centre should lie inside, and each ray from it should meet the outline once, since the
// points are put in order by angle.
Path RadialPart(const Path& outline, Vec2 centre, float amount, bool withCentre) {
  amount = engine::Clamp01(amount);
  const float end = amount * 2 * kPi;
  auto angleOf = [&](Vec2 p) {  // 0 at 12 o'clock, growing clockwise on screen
    float a = std::atan2(p.x - centre.x, -(p.y - centre.y));
    return a < 0 ? a + 2 * kPi : a;
  };
  auto hit = [&](float angle) {  // where the ray from the centre at `angle` leaves the outline
    Vec2 dir{std::sin(angle), -std::cos(angle)};
    float best = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
      Vec2 a = outline[i], e = outline[(i + 1) % outline.size()] - a;
      float den = Cross(dir, e);
      if (std::fabs(den) < 1e-9f) continue;
      Vec2 ac = a - centre;
      float t = Cross(ac, e) / den, u = Cross(ac, dir) / den;
      // The slack on u keeps a ray through a corner from slipping between two edges. Of several
      // hits the farthest wins; with none the centre itself is returned.
      if (t > 0 && u >= -1e-4f && u <= 1 + 1e-4f) best = std::max(best, t);
    }
    return centre + dir * best;
  };
  std::vector<std::pair<float, Vec2>> byAngle;
  for (Vec2 p : outline) {
    float a = angleOf(p);
    // Points at the very start or end are left out because hit() supplies both of those, and
    // near-duplicates would follow otherwise.
    if (a > 1e-4f && a < end - 1e-4f) byAngle.push_back({a, p});
  }
  std::sort(byAngle.begin(), byAngle.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  Path out;
  if (withCentre) out.push_back(centre);
  out.push_back(hit(0));
  for (const auto& [a, p] : byAngle) out.push_back(p);
  out.push_back(hit(end));
  return out;
}

}  // namespace platform::sdl
