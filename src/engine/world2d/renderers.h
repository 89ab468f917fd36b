// The world visuals: sprites (filled or outlined rounded rectangles, circles and vector
// icons), text labels in world units with rich-text colour tags, line renderers and particle
// bursts. Sizes, widths and offsets are world units, scaled by the object's scale; the
// world draw pass (world2d.h) turns them into pixels through the main camera.
#pragma once
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/json.h"
#include "engine/math.h"
#include "engine/world2d/world2d.h"

namespace engine {

enum class SpriteShape { Rect, Circle, Icon };

// What a sprite renderer draws: a shape, with corner rounding, or a vector icon.
struct Sprite {
  SpriteShape shape = SpriteShape::Rect;
  float cornerRadius = 0;           // Rect: world units
  IconKind icon = IconKind::None;   // Icon
  bool operator==(const Sprite&) const = default;
};
// Prefab form: {"shape": "rect" | "circle" | "icon", "cornerRadius": 0.2, "icon": "star"}.
bool ReadValue(const Json& v, Sprite& out, std::string& why);

class SpriteRenderer : public Renderer2D {
 public:
  Sprite sprite;
  Color color;
  Vec2 size{1, 1};
  Vec2 offset;                 // from the object's position
  float strokeWidth = 0;       // 0 = filled, else an outline this wide (world units)

  void Draw(const WorldView& view, DrawList& out) const override;
  static void Describe(TypeInfo<SpriteRenderer>& t);
};

// A text label in the world: `fontSize` x `characterSize` is the glyph height in world units.
class WorldText : public Renderer2D {
 public:
  std::string text;            // rich text when `richText` is set
  float fontSize = 36;
  float characterSize = 0.01f; // world units per font-size unit
  Color color;                 // colour of text outside colour tags
  Vec2 size{2, 1};             // layout box (world units), centred on the object plus offset
  Vec2 offset;
  TextAlignH alignH = TextAlignH::Center;
  TextAlignV alignV = TextAlignV::Middle;
  bool wrap = true;            // wrap at the box width (between words only)
  float minFontSize = 0;       // > 0: shrinks down to this size (fontSize units) to fit the box
  bool bold = false;
  bool richText = true;

  void SetAlignH(const std::string& name);   // "left", "center", "right"
  void SetAlignV(const std::string& name);   // "top", "middle", "bottom"
  void Draw(const WorldView& view, DrawList& out) const override;
  static void Describe(TypeInfo<WorldText>& t);
};

// A polyline through world points (or points relative to the object when not in world space).
class LineRenderer : public Renderer2D {
 public:
  float width = 0.1f;          // world units
  Color color;
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int count);            // new points repeat the last one (or the origin)
  void SetPosition(int index, Vec3 point);     // an index outside the line is logged and ignored
  Vec3 GetPosition(int index) const;           // the origin for an index outside the line
  void SetPositions(const std::vector<Vec3>& points);
  const std::vector<Vec3>& Positions() const { return positions_; }

  void Draw(const WorldView& view, DrawList& out) const override;  // nothing below 2 points
  static void Describe(TypeInfo<LineRenderer>& t);

 private:
  std::vector<Vec3> positions_;
};

// A burst of round particles flying out from the object, slowing under gravity, shrinking and
// fading over their life; in game time (a paused game holds them). Plays when first switched
// on when `playOnAwake`; the object destroys itself when the burst is over when `destroyWhenDone`.
class ParticleBurst : public Renderer2D {
 public:
  int count = 16;
  float speedMin = 2, speedMax = 5;     // world units per second
  float lifetime = 0.6f;                // seconds; each particle lives 60..100 % of it
  float gravity = -9;                   // world units per second squared, along y
  float startSize = 0.2f, endSize = 0.04f;   // diameters, world units
  Color startColor{1, 0.9f, 0.4f, 1};
  Color endColor{1, 0.45f, 0.2f, 0};
  bool playOnAwake = true;
  bool destroyWhenDone = true;

  void Play();                          // a new burst from the current position
  bool IsPlaying() const { return !particles_.empty(); }
  int AliveCount() const { return static_cast<int>(particles_.size()); }

  void Awake() override;
  void Update() override;
  void Draw(const WorldView& view, DrawList& out) const override;
  static void Describe(TypeInfo<ParticleBurst>& t);

 private:
  struct Particle {
    Vec2 pos, vel;
    float age = 0, life = 1;
  };
  std::vector<Particle> particles_;
  bool played_ = false;
};

}  // namespace engine
