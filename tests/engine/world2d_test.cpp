// The 2D world: grid cells, the camera's conversions, point queries over colliders and the
// world draw pass.
#include <gtest/gtest.h>

#include "engine/world.h"
#include "engine/world2d/camera.h"
#include "engine/world2d/grid.h"
#include "engine/world2d/physics2d.h"
#include "engine/world2d/renderers.h"
#include "engine/world2d/world2d.h"

using namespace engine;

namespace {

// The conversions go through float division, so each axis gets a tolerance of 1e-3 instead of an
// exact match. EXPECT keeps going, so one call can report several wrong axes.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// Create is given no world, so each test declares its World before calling this. The caller gets a
// plain pointer and does not delete it.
Camera* MakeCamera(Vec3 at, float size) {
  GameObject* obj = GameObject::Create("Main Camera");
  obj->transform.localPosition = at;
  Camera* cam = obj->AddComponent<Camera>();
  cam->orthographicSize = size;
  return cam;
}

}  // namespace

// With the board at (10, 5) and cells 2 by 1, cell (5, 13) has its centre at x = 10 + 5 * 2 + 1 =
// 21 and y = 5 + 13 + 0.5 = 18.5. CellToWorld gives the lower-left corner instead: (3, 2) becomes
// (10 + 6, 5 + 2).
TEST(World2D, GridCentresAndCellsRoundTrip) {
  World world;
  GameObject* board = GameObject::Create("Board");
  board->transform.localPosition = {10, 5, 0};
  Grid* grid = board->AddComponent<Grid>();
  grid->cellSize = {2, 1, 1};
  ExpectNear(grid->GetCellCenterWorld({0, 0, 0}), {11, 5.5f, 0});
  ExpectNear(grid->GetCellCenterWorld({5, 13, 0}), {21, 18.5f, 0});
  ExpectNear(grid->CellToWorld({3, 2, 0}), {16, 7, 0});
  grid->cellGap = {0.5f, 0.25f, 0};
  // The gap has to enter both directions of the conversion alike. The negative cell matters
  // because its centre divides to a fraction between two cells: rounding toward zero would turn
  // row -1 into row 0, while rounding down keeps it.
  for (Vec3Int c : {Vec3Int{0, 0, 0}, Vec3Int{3, 7, 0}, Vec3Int{-2, -1, 0}}) {
    EXPECT_EQ(grid->WorldToCell(grid->GetCellCenterWorld(c)), c);
  }
}

TEST(World2D, CameraScreenWorldRoundTrip) {
  struct Case {
    int w, h;
    Vec3 eye;
    float size;
  };
  // Portrait, 4:3 and landscape windows, with the eye off the origin in two of them, so a swapped
  // axis or a forgotten camera offset shows up.
  const Case cases[] = {{1080, 1920, {0, 0, -10}, 8.2f}, {800, 600, {6, 7, -10}, 3}, {1920, 1080, {-3, 2, -5}, 10}};
  for (const Case& c : cases) {
    // Each case gets its own World, destroyed at the end of the pass, so Camera::main() below can
    // only find the camera of this case.
    World world;
    world.screenWidth = c.w;
    world.screenHeight = c.h;
    Camera* cam = MakeCamera(c.eye, c.size);
    // The window centre looks at the camera; the top edge is orthographicSize above it.
    ExpectNear(cam->ScreenToWorldPoint({c.w / 2.0f, c.h / 2.0f, 10}), {c.eye.x, c.eye.y, c.eye.z + 10});
    // Screen y runs down from the top edge, and z is the distance in front of the camera, so z = 0
    // lands on the camera's own plane.
    ExpectNear(cam->ScreenToWorldPoint({c.w / 2.0f, 0, 0}), {c.eye.x, c.eye.y + c.size, c.eye.z});
    // Viewport y runs up, so (1, 1) is the top right corner. Half the width is size * w / h: the
    // 800 by 600 case has 3 * 800 / 600 = 4, which gives (6 + 4, 7 + 3).
    ExpectNear(cam->ViewportToWorldPoint({1, 1, 0}),
               {c.eye.x + c.size * c.w / c.h, c.eye.y + c.size, c.eye.z});
    // The points lie at different depths, so the trip back works only if the forward conversion
    // keeps the distance from the camera in z.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3.5f, -2.25f, 1}, Vec3{-7, 11, 0}}) {
      ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p);
      ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p);
    }
    EXPECT_EQ(Camera::main(), cam);
  }
}

// With two usable cameras the one made first is main. A disabled component and an inactive object
// both drop out, and with none left the result is null.
TEST(World2D, MainCameraFollowsSwitching) {
  World world;
  Camera* a = MakeCamera({}, 5);
  Camera* b = MakeCamera({}, 5);
  EXPECT_EQ(Camera::main(), a);
  a->SetEnabled(false);
  EXPECT_EQ(Camera::main(), b);
  b->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(World2D, OverlapPointFindsTopmostEnabledCollider) {
  World world;
  auto box = [](const char* name, Vec3 at, Vec2 size) {
    GameObject* obj = GameObject::Create(name);
    obj->transform.localPosition = at;
    BoxCollider2D* c = obj->AddComponent<BoxCollider2D>();
    c->size = size;
    return c;
  };
  // The box is centred on its object, so the tile spans x 2 to 4 and y 1.5 to 2.5. That puts 3.9
  // inside and 4.1 outside.
  BoxCollider2D* tile = box("Tile", {3, 2, 0}, {2, 1});
  // Front and Back cover the same square, so only their z can decide between them.
  BoxCollider2D* front = box("Front", {10, 0, -1}, {4, 4});
  BoxCollider2D* back = box("Back", {10, 0, 0}, {4, 4});
  EXPECT_EQ(Physics2D::OverlapPoint({3.9f, 2.4f}), tile);
  EXPECT_EQ(Physics2D::OverlapPoint({4.1f, 2.4f}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), front);      // nearer the camera wins
  front->SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), back);
  back->gameObject()->SetActive(false);
  EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), nullptr);
  tile->SetEnabled(false);                                  // a switched-off tile is not touched
  EXPECT_FALSE(Physics2D::Raycast({3, 2}, {0, 0}));
  tile->SetEnabled(true);
  // The ray enters through the tile's left edge at x = 2, which is 3 minus half the width. The
  // ASSERT stops the test before a miss is read as a hit.
  RaycastHit2D hit = Physics2D::Raycast({-5, 2}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, tile);
  EXPECT_NEAR(hit.point.x, 2, 1e-4f);
  EXPECT_FALSE(Physics2D::Raycast({-5, 2}, {1, 0}, 6));     // the box starts 7 units away
}

TEST(World2D, DrawPassMapsThroughCameraInSortingOrder) {
  World world;
  world.screenWidth = 1000;
  world.screenHeight = 1000;
  InstallWorld2D(world);
  MakeCamera({0, 0, -10}, 5);  // 100 pixels per unit
  GameObject* tile = GameObject::Create("Tile");
  tile->transform.localPosition = {1, 1, 0};
  auto* label = GameObject::Create("Label", tile)->AddComponent<WorldText>();
  label->text = "<color=#FF0000>red</color> plain <color=#12>bad";
  label->fontSize = 50;
  label->characterSize = 0.01f;
  // The label is made before the background yet must be drawn over it, so its higher sorting order
  // has to outweigh creation order.
  label->sortingOrder = 2;
  auto* bg = tile->AddComponent<SpriteRenderer>();
  bg->size = {2, 1};
  bg->sprite.cornerRadius = 0.2f;
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetPositionCount(1);                          // one point draws nothing
  auto* hidden = GameObject::Create("Hidden")->AddComponent<SpriteRenderer>();
  hidden->gameObject()->SetActive(false);

  DrawList out;
  world.BuildDrawList(out);
  ASSERT_EQ(out.cmds.size(), 2u);
  const DrawCmd& rect = out.cmds[0];
  EXPECT_EQ(rect.kind, DrawKind::Rect);
  // World (1, 1) is 100 pixels right of and above the window centre (500, 500), and y flips on the
  // way. A size of 2 by 1 units is 200 by 100 pixels, so the left top corner is (600 - 100, 400 -
  // 50).
  EXPECT_EQ(rect.rect, (Rect{500, 350, 200, 100}));  // centre (600, 400) in window pixels
  EXPECT_FLOAT_EQ(rect.cornerRadius, 20);
  const DrawCmd& text = out.cmds[1];
  EXPECT_EQ(text.source, "Tile/Label");
  EXPECT_FLOAT_EQ(text.fontSize, 50);
  // The well-formed tag colours its span and disappears from the text. The malformed one starts no
  // span of its own, so it stays joined to the plain text before it.
  ASSERT_EQ(text.spans.size(), 2u);
  EXPECT_EQ(text.spans[0].text, "red");
  EXPECT_EQ(text.spans[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(text.spans[1].text, " plain <color=#12>bad");  // a malformed tag shows as written

  line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}});
  line->width = 0.1f;
  // The same list is passed again and must end with 3 commands, not 5, so a build replaces what
  // was there. The references rect and text point into the old contents and must not be read from
  // here on.
  world.BuildDrawList(out);
  ASSERT_EQ(out.cmds.size(), 3u);
  EXPECT_EQ(out.cmds[1].kind, DrawKind::Line);        // same sorting order as the tile: scene order
  EXPECT_EQ(out.cmds[1].points.size(), 3u);
  EXPECT_FLOAT_EQ(out.cmds[1].width, 10);
}

TEST(World2D, ParticleBurstFadesInGameTimeAndRemovesItself) {
  World world;
  GameObject* fx = GameObject::Create("Fx");
  auto* burst = fx->AddComponent<ParticleBurst>();  // plays when made
  EXPECT_EQ(burst->AliveCount(), 16);
  world.timeScale = 0;
  // A hundred steps of 0.02 are 2 seconds of unscaled time, far more than the 0.8 seconds allowed
  // below for the burst to finish.
  for (int i = 0; i < 100; ++i) world.Step(0.02f);
  EXPECT_EQ(burst->AliveCount(), 16);               // a paused game holds the burst
  world.timeScale = 1;
  // The object is looked up by name because fx and burst dangle once it has removed itself. The
  // cap of 40 steps ends the loop even if it stays.
  for (int i = 0; i < 40 && world.FindRoot("Fx"); ++i) world.Step(0.02f);
  EXPECT_EQ(world.FindRoot("Fx"), nullptr);
}
