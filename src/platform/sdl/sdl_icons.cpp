/*
 * Turns an icon kind into white triangles appended to the caller's mesh. BuildIcon picks a drawing
 * function and hands it a Painter, which maps unit-square points to pixels and passes outlines to
 * Mesh::Fill and paths to Mesh::Stroke. The drawing functions hold only proportions, so they work
 * at any size. Many icons are built from simple pieces that overlap on purpose, because one fill
 * covers only an outline star-shaped about its centroid; Mesh::Rasterize merges the overlaps.
 */
#include "platform/sdl/sdl_icons.h"

#include <cmath>
#include <numbers>

namespace platform::sdl {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Rgba8 kWhite{255, 255, 255, 255};

float Rad(float degrees) { return degrees * kPi / 180; }

// Draws in unit-square coordinates (0-1, y down), optionally turned by quarter turns.
class Painter {
 public:
  // Holds the mesh by reference, so it must outlive the painter; BuildIcon's painters are
  // temporaries that last for one drawing call.
  Painter(Mesh& mesh, float size, int quarterTurns = 0) : mesh_(mesh), size_(size), turns_(quarterTurns) {}

  Vec2 P(float x, float y) const {
    // Both results are worked out before x is overwritten, since ny needs the old x. One turn
    // sends the arrow tip (0.24, 0.5) to (0.5, 0.24), so left becomes up.
    for (int i = 0; i < turns_; ++i) {  // clockwise quarter turn about the centre
      float nx = 1 - y, ny = x;
      x = nx;
      y = ny;
    }
    return {x * size_, y * size_};
  }
  Path Map(std::initializer_list<Vec2> pts) const {
    Path p;
    for (Vec2 q : pts) p.push_back(P(q.x, q.y));
    return p;
  }
  void Circle(float x, float y, float r) const { Ellipse(x, y, r, r); }
  void Ellipse(float x, float y, float rx, float ry) const {
    Vec2 c = P(x, y);
    mesh_.Fill(EllipsePath({c.x - rx * size_, c.y - ry * size_, 2 * rx * size_, 2 * ry * size_}), kWhite);
  }
  // A polygon star-shaped about its centroid, corners rounded by `round`.
  void Poly(const Path& unitPts, float round = 0) const {
    Path p;
    for (Vec2 q : unitPts) p.push_back(P(q.x, q.y));
    mesh_.Fill(RoundCorners(p, round * size_), kWhite);
  }
  void RoundRect(float x, float y, float w, float h, float r) const {
    // A turn can change which corner is the upper left, so the box is rebuilt from minimum and
    // absolute difference. Turned once, a 0.18 x 0.28 box at (0.10, 0.36) has corners (0.64, 0.10)
    // and (0.36, 0.28), so its sides swap.
    Vec2 a = P(x, y), b = P(x + w, y + h);
    engine::Rect box{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    mesh_.Fill(RoundedRectPath(box, r * size_), kWhite);
  }
  void Line(std::initializer_list<Vec2> pts, float width, PathKind kind = PathKind::Open) const {
    mesh_.Stroke(Map(pts), width * size_, kWhite, kind);
  }
  // Arc about (x, y): degrees from +x, clockwise on screen.
  void Arc(float x, float y, float r, float fromDeg, float toDeg, float width) const {
    // Turning the centre is not enough: the angles also shift by 90 degrees per turn, in the same
    // clockwise sense as P.
    Vec2 c = P(x, y);
    mesh_.Stroke(ArcPath(c, r * size_, r * size_, Rad(fromDeg + 90.0f * turns_), Rad(toDeg + 90.0f * turns_)),
                 width * size_, kWhite, PathKind::Open);
  }
  void Ring(float x, float y, float r, float width) const {
    Vec2 c = P(x, y);
    mesh_.Stroke(EllipsePath({c.x - r * size_, c.y - r * size_, 2 * r * size_, 2 * r * size_}), width * size_,
                 kWhite, PathKind::Closed);
  }

 private:
  Mesh& mesh_;
  float size_;
  int turns_;
};

void Apple(const Painter& g) {
  // A round body, pulled in at the top (deeply) and the bottom (slightly).
  Path body;
  for (int i = 0; i < 120; ++i) {
    float t = 2 * kPi * i / 120;  // 0 at the top, clockwise
    // Taking the shorter way round to the top makes the dip symmetric. At t = 0 the radius is 0.35
    // x 0.80 = 0.28, so the notch lies at y 0.32, above the stem's start at 0.36.
    float fromTop = std::min(t, 2 * kPi - t), fromBottom = std::fabs(t - kPi);
    float r = 0.35f * (1 - 0.20f * std::exp(-std::pow(fromTop / 0.42f, 2.0f))) *
              (1 - 0.07f * std::exp(-std::pow(fromBottom / 0.30f, 2.0f)));
    body.push_back({0.5f + std::sin(t) * r * 1.06f, 0.60f - std::cos(t) * r});
  }
  g.Poly(body);
  g.Line({{0.5f, 0.36f}, {0.51f, 0.24f}, {0.55f, 0.13f}}, 0.065f);
  // Leaf: a lens between two arcs, tilted up to the right.
  Path leaf;
  const Vec2 a{0.58f, 0.25f}, b{0.82f, 0.12f};
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i <= 10; ++i) {
      // One side runs from a to b and the other back, forming a single outline. The bulge is zero
      // at the ends and 0.075 halfway, which gives pointed tips.
      float t = side == 0 ? i / 10.0f : 1 - i / 10.0f;
      float bulge = std::sin(t * kPi) * 0.075f * (side == 0 ? 1 : -1);
      Vec2 d = b - a, n = Vec2{-d.y, d.x} * (1 / d.Length());
      leaf.push_back(a + d * t + n * bulge);
    }
  g.Poly(leaf);
}

void Star(const Painter& g) {
  Path pts;
  for (int i = 0; i < 10; ++i) {
    // Even points are tips, odd ones inner corners. The centre sits at y 0.54 because a
    // five-pointed star reaches 0.47 up but only 0.38 down; before rounding it spans 0.07 to 0.92.
    float r = i % 2 == 0 ? 0.47f : 0.225f;
    float a = Rad(-90 + 36.0f * i);
    pts.push_back({0.5f + std::cos(a) * r, 0.54f + std::sin(a) * r});
  }
  g.Poly(pts, 0.045f);
}

void Gear(const Painter& g) {
  g.Ring(0.5f, 0.5f, 0.24f, 0.15f);
  for (int i = 0; i < 8; ++i) {
    // The ring covers radii 0.165 to 0.315, so a tooth starting at 0.28 is rooted in it without
    // reaching the hole.
    float a = Rad(22.5f + 45.0f * i), w0 = Rad(13), w1 = Rad(9.5f);
    auto at = [&](float r, float da) { return Vec2{0.5f + std::cos(a + da) * r, 0.5f + std::sin(a + da) * r}; };
    g.Poly({at(0.28f, -w0), at(0.45f, -w1), at(0.45f, w1), at(0.28f, w0)}, 0.02f);
  }
}

void LightBulb(const Painter& g) {
  g.Circle(0.5f, 0.38f, 0.27f);
  g.Poly({{0.29f, 0.50f}, {0.71f, 0.50f}, {0.62f, 0.68f}, {0.38f, 0.68f}});
  g.RoundRect(0.36f, 0.71f, 0.28f, 0.065f, 0.03f);
  g.RoundRect(0.36f, 0.80f, 0.28f, 0.065f, 0.03f);
  g.Poly({{0.41f, 0.88f}, {0.59f, 0.88f}, {0.55f, 0.93f}, {0.45f, 0.93f}}, 0.015f);
}

void SpeakerBody(const Painter& g) {
  g.RoundRect(0.10f, 0.36f, 0.18f, 0.28f, 0.04f);
  g.Poly({{0.24f, 0.36f}, {0.50f, 0.16f}, {0.50f, 0.84f}, {0.24f, 0.64f}}, 0.03f);
}

void Speaker(const Painter& g) {
  SpeakerBody(g);
  g.Arc(0.52f, 0.5f, 0.15f, -45, 45, 0.07f);
  g.Arc(0.52f, 0.5f, 0.30f, -48, 48, 0.07f);
}

void SpeakerMuted(const Painter& g) {
  SpeakerBody(g);
  g.Line({{0.64f, 0.38f}, {0.88f, 0.62f}}, 0.075f);
  g.Line({{0.88f, 0.38f}, {0.64f, 0.62f}}, 0.075f);
}

void Magnifier(const Painter& g) {
  g.Ring(0.42f, 0.42f, 0.245f, 0.095f);
  // The handle starts 0.269 from the lens centre and its round cap reaches back 0.07, to 0.199: it
  // overlaps the ring but stops just outside the opening, whose radius is 0.1975.
  g.Line({{0.61f, 0.61f}, {0.84f, 0.84f}}, 0.14f);
}

void Arrow(const Painter& g) {  // points left; other directions turn it
  g.Line({{0.80f, 0.5f}, {0.26f, 0.5f}}, 0.12f);
  g.Line({{0.50f, 0.25f}, {0.24f, 0.5f}, {0.50f, 0.75f}}, 0.12f);
}

void Home(const Painter& g) {
  g.Poly({{0.5f, 0.12f}, {0.92f, 0.50f}, {0.08f, 0.50f}}, 0.04f);
  // Two walls and a band across their top leave the doorway open at x 0.40 to 0.60 below y 0.64.
  g.RoundRect(0.20f, 0.44f, 0.20f, 0.44f, 0.03f);
  g.RoundRect(0.60f, 0.44f, 0.20f, 0.44f, 0.03f);
  g.RoundRect(0.20f, 0.44f, 0.60f, 0.20f, 0.03f);
  g.RoundRect(0.66f, 0.16f, 0.10f, 0.22f, 0.02f);  // chimney
}

void Share(const Painter& g) {
  g.Line({{0.70f, 0.24f}, {0.28f, 0.5f}, {0.70f, 0.76f}}, 0.065f);
  g.Circle(0.72f, 0.22f, 0.13f);
  g.Circle(0.27f, 0.5f, 0.13f);
  g.Circle(0.72f, 0.78f, 0.13f);
}

void Trophy(const Painter& g) {
  Path cup{{0.27f, 0.14f}, {0.73f, 0.14f}};
  // The segment count is given because these are unit coordinates: an automatic count would take
  // the radius 0.30 for a fraction of a pixel. The arc runs from the right side through the bottom
  // to the left.
  for (Vec2 p : ArcPath({0.5f, 0.24f}, 0.23f, 0.30f, 0, kPi, 32)) cup.push_back(p);
  g.Poly(cup);
  g.Arc(0.27f, 0.31f, 0.12f, 90, 270, 0.065f);
  g.Arc(0.73f, 0.31f, 0.12f, -90, 90, 0.065f);
  g.Poly({{0.45f, 0.52f}, {0.55f, 0.52f}, {0.57f, 0.74f}, {0.43f, 0.74f}});
  g.RoundRect(0.36f, 0.72f, 0.28f, 0.06f, 0.02f);
  g.RoundRect(0.28f, 0.80f, 0.44f, 0.09f, 0.03f);
}

void Close(const Painter& g) {
  g.Line({{0.25f, 0.25f}, {0.75f, 0.75f}}, 0.14f);
  g.Line({{0.75f, 0.25f}, {0.25f, 0.75f}}, 0.14f);
}

void Check(const Painter& g) { g.Line({{0.20f, 0.53f}, {0.41f, 0.73f}, {0.81f, 0.30f}}, 0.14f); }

void Heart(const Painter& g) {
  Path p;
  for (int i = 0; i < 96; ++i) {
    float t = 2 * kPi * i / 96, s = std::sin(t);
    // Here y points up, hence the subtraction below. At t = 0, y = 5 puts the notch at 0.34; at t
    // = pi, y = -17 puts the point at 0.92.
    float x = 16 * s * s * s, y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    p.push_back({0.5f + x * 0.0265f, 0.47f - y * 0.0265f});
  }
  g.Poly(p);
}

void Play(const Painter& g) { g.Poly({{0.30f, 0.16f}, {0.84f, 0.5f}, {0.30f, 0.84f}}, 0.06f); }

void Pause(const Painter& g) {
  g.RoundRect(0.24f, 0.18f, 0.18f, 0.64f, 0.05f);
  g.RoundRect(0.58f, 0.18f, 0.18f, 0.64f, 0.05f);
}

void Book(const Painter& g) {
  g.Poly({{0.07f, 0.24f}, {0.46f, 0.30f}, {0.46f, 0.84f}, {0.07f, 0.78f}}, 0.035f);
  g.Poly({{0.54f, 0.30f}, {0.93f, 0.24f}, {0.93f, 0.78f}, {0.54f, 0.84f}}, 0.035f);
  g.Poly({{0.07f, 0.82f}, {0.50f, 0.89f}, {0.93f, 0.82f}, {0.93f, 0.86f}, {0.50f, 0.93f}, {0.07f, 0.86f}}, 0.01f);
}

void Cloud(const Painter& g) {
  g.Circle(0.33f, 0.56f, 0.16f);
  g.Circle(0.53f, 0.45f, 0.22f);
  g.Circle(0.72f, 0.58f, 0.15f);
  // Its lower edge at 0.74 lies below all three circles, which reach 0.73 at most, so the base is
  // flat.
  g.RoundRect(0.12f, 0.52f, 0.76f, 0.22f, 0.11f);
}

}  // namespace

bool BuildIcon(engine::IconKind kind, float size, Mesh& mesh) {
  using engine::IconKind;
  // Written as a negation so that a NaN size is refused as well.
  if (!(size > 0)) return false;
  // A new kind needs its own case: a value without one leaves the switch and returns true with
  // nothing added.
  switch (kind) {
    case IconKind::None: return false;
    case IconKind::Apple: Apple(Painter(mesh, size)); break;
    case IconKind::Star: Star(Painter(mesh, size)); break;
    case IconKind::Gear: Gear(Painter(mesh, size)); break;
    case IconKind::LightBulb: LightBulb(Painter(mesh, size)); break;
    case IconKind::Speaker: Speaker(Painter(mesh, size)); break;
    case IconKind::SpeakerMuted: SpeakerMuted(Painter(mesh, size)); break;
    case IconKind::Magnifier: Magnifier(Painter(mesh, size)); break;
    case IconKind::ArrowLeft: Arrow(Painter(mesh, size, 0)); break;
    case IconKind::ArrowUp: Arrow(Painter(mesh, size, 1)); break;
    case IconKind::ArrowRight: Arrow(Painter(mesh, size, 2)); break;
    case IconKind::ArrowDown: Arrow(Painter(mesh, size, 3)); break;
    case IconKind::Home: Home(Painter(mesh, size)); break;
    case IconKind::Share: Share(Painter(mesh, size)); break;
    case IconKind::Trophy: Trophy(Painter(mesh, size)); break;
    case IconKind::Close: Close(Painter(mesh, size)); break;
    case IconKind::Check: Check(Painter(mesh, size)); break;
    case IconKind::Heart: Heart(Painter(mesh, size)); break;
    case IconKind::Play: Play(Painter(mesh, size)); break;
    case IconKind::Pause: Pause(Painter(mesh, size)); break;
    case IconKind::Book: Book(Painter(mesh, size)); break;
    case IconKind::Cloud: Cloud(Painter(mesh, size)); break;
  }
  return true;
}

}  // namespace platform::sdl
