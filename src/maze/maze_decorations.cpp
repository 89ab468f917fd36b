/*
 * Builds the coin, its sparks and the floating damage numbers out of plain shapes and text, and
 * animates them by frame time. A coin makes its own look when it awakes and then waits for
 * TouchedAt, whose first match throws the sparks, reports through onTaken and destroys the coin.
 * Sparks and damage numbers both travel by ClassicMove and are given a timed destroy at creation,
 * so their spawner has nothing to clean up later.
 */
#include "maze/maze_decorations.h"

#include <algorithm>
#include <cmath>

#include "engine/random.h"
#include "engine/world.h"

namespace {

engine::SpriteRenderer* AddShape(engine::GameObject* obj, engine::SpriteShape shape, engine::Color color,
                                 engine::Vec2 size, int order) {
  auto* s = obj->AddComponent<engine::SpriteRenderer>();
  s->sprite.shape = shape;
  s->color = color;
  s->size = size;
  s->sortingOrder = order;
  return s;
}

// Sparks of a taken coin: small gold dots flying out, gone after half a second.
void CoinBurst(engine::GameObject* parent, engine::Vec3 at) {
  for (int i = 0; i < 8; ++i) {
    // The sparks hang under the parent passed in, which for a coin is the coin's own parent, so
    // they outlive the coin destroyed right after the burst.
    engine::GameObject* spark = engine::GameObject::Create("Partical_CoinGet", parent);
    spark->transform.SetPosition(at + engine::Vec3(0, 0.11f, 0));
    spark->transform.localRotation = 45.0f * static_cast<float>(i);
    AddShape(spark, engine::SpriteShape::Circle, engine::Color::Rgb255(255, 214, 90), {0.14f, 0.14f}, 45);
    auto* move = spark->AddComponent<ClassicMove>();
    const float a = 0.785398f * static_cast<float>(i);
    move->moveDirection = {std::cos(a), std::sin(a), 0};
    move->minMoveSpeed = 1.5f;
    move->maxMoveSpeed = 3.0f;
    engine::GameObject::Destroy(spark, 0.5f);
  }
}

}  // namespace

// At its first frame, not when added: whoever adds it sets it up first.
void ClassicMove::Start() {
  moveDirection = moveDirection * engine::Random::Range(minMoveSpeed, maxMoveSpeed);
  rotateAngle *= engine::Random::Range(minRotateSpeed, maxRotateSpeed);
}

void ClassicMove::Update() {
  const float dt = engine::Time::deltaTime();
  engine::Transform& t = gameObject()->transform;
  // Its own space: the direction turned by the object's angle (degrees, anticlockwise).
  const float r = t.localRotation * 3.14159265f / 180;
  const engine::Vec3 d{moveDirection.x * std::cos(r) - moveDirection.y * std::sin(r),
                       moveDirection.x * std::sin(r) + moveDirection.y * std::cos(r), moveDirection.z};
  t.localPosition = t.localPosition + d * dt;
  // The angle feeds the direction computed above, so with useRotate on, the path bends as the
  // object turns.
  if (useRotate) t.localRotation += rotateAngle * dt;
}

void Rotate::Start() {
  // Update scales from this stored width, not from the current one; otherwise the narrowing would
  // multiply up frame after frame.
  baseWidth_ = gameObject()->transform.localScale.x;
}

void Rotate::Update() {
  // A full turn takes 3.6 s. At 60 degrees the shape has half its width, at 90 it is held at 8
  // percent, and at 180 it is at full width again.
  eulerY = std::fmod(eulerY + 100 * engine::Time::deltaTime(), 360.0f);
  engine::Vec3 s = gameObject()->transform.localScale;
  // Never quite edge-on, so the shape stays visible.
  s.x = baseWidth_ * std::max(0.08f, std::fabs(std::cos(eulerY * 3.14159265f / 180)));
  gameObject()->transform.localScale = s;
}

DamageNumber* DamageNumber::Spawn(engine::GameObject* parent, engine::Vec3 at, int damage, bool critical) {
  engine::GameObject* obj = engine::GameObject::Create("DamageNumber", parent);
  obj->transform.SetPosition(at + engine::Vec3(0, 0.45f, 0));
  auto* fd = obj->AddComponent<DamageNumber>();
  auto* text = obj->AddComponent<engine::WorldText>();
  // The miss test comes first, so a negative damage reads "miss" even with critical set, though it
  // still gets the critical size and colour.
  text->text = damage < 0 ? "miss" : critical ? std::to_string(damage) + "!" : std::to_string(damage);
  text->fontSize = critical ? 44 : 34;
  text->characterSize = 0.012f;
  text->size = {2, 0.6f};
  text->wrap = false;
  text->bold = true;
  text->color = critical ? engine::Color::Rgb255(255, 214, 90) : engine::Color::Rgb255(255, 255, 255);
  text->sortingOrder = 50;
  fd->damageText = text;
  auto* move = obj->AddComponent<ClassicMove>();
  // Equal bounds fix the drawn speed: with the default upward direction the number climbs about
  // 0.72 units in its 0.8 s.
  move->minMoveSpeed = move->maxMoveSpeed = 0.9f;
  engine::GameObject::Destroy(obj, 0.8f);
  return fd;
}

void DamageNumber::Update() {
  age_ += engine::Time::deltaTime();
  // The 0.8 here matches the destroy delay in Spawn, so the text reaches zero alpha as it goes; at
  // 0.4 s it is half transparent. Change both together.
  if (damageText) damageText->color.a = std::clamp(1.0f - age_ / 0.8f, 0.0f, 1.0f);
}

void CoinGold::Awake() {
  AddShape(gameObject(), engine::SpriteShape::Circle, engine::Color::Rgb255(255, 196, 60), {0.34f, 0.34f}, 12);
  engine::GameObject* shine = engine::GameObject::Create("Shine", gameObject());
  AddShape(shine, engine::SpriteShape::Circle, engine::Color::Rgb255(255, 236, 150), {0.16f, 0.16f}, 13);
  gameObject()->AddComponent<Rotate>();
}

bool CoinGold::TouchedAt(Coord coord) {
  if (taken || !tile || coord != tile->coord()) return false;
  // Set before the callback runs, so a repeated touch, even one made from inside onTaken, returns
  // false and the coin counts once.
  taken = true;
  CoinBurst(gameObject()->parent(), gameObject()->transform.Position());
  if (onTaken) onTaken();
  engine::GameObject::Destroy(gameObject());
  return true;
}
