/*
 * Turns the scene's visuals into one ordered run of draw commands. A frame's draw finds the main
 * camera, collects enabled renderers from active objects, sorts them, builds a single view from
 * the camera, and lets each renderer append its commands. The view's conversion methods put the
 * camera at the middle of the window.
 */
#include "engine/world2d/world2d.h"

#include <algorithm>

#include "engine/world2d/camera.h"

namespace engine {

Vec2 WorldView::ToScreen(Vec3 w) const {
  // The y axis flips here: with height 1000, 100 pixels per unit and eye y 2, world y 3 lands at
  // 500 - 100 = 400.
  return {width / 2 + (w.x - eye.x) * pixelsPerUnit, height / 2 - (w.y - eye.y) * pixelsPerUnit};
}

Rect WorldView::ToScreenRect(Vec2 centre, Vec2 size) const {
  const Vec2 c = ToScreen({centre.x, centre.y, 0});
  const float w = std::fabs(size.x) * pixelsPerUnit, h = std::fabs(size.y) * pixelsPerUnit;
  return {c.x - w / 2, c.y - h / 2, w, h};
}

WorldView WorldView::Of(const Camera& camera, float width, float height) {
  WorldView v;
  v.eye = camera.transform().Position().xy();
  v.width = width;
  v.height = height;
  v.pixelsPerUnit = height / (2 * std::max(camera.orthographicSize, 1e-4f));
  return v;
}

void DrawWorld2D(DrawList& out) {
  Camera* camera = Camera::main();
  // Without a camera the list is left as it was, clear colour included.
  if (!camera) return;
  out.clearColor = camera->backgroundColor;
  struct Item {
    const Renderer2D* renderer;
    int order;
    float z;
    size_t seq;
  };
  std::vector<Item> items;
  VisitActiveObjects([&items](GameObject& obj) {
    const float z = obj.transform.Position().z;
    for (const auto& comp : obj.Components())
      if (auto* r = dynamic_cast<const Renderer2D*>(comp.get()); r && r->enabled())
        items.push_back({r, r->sortingOrder, z, items.size()});
  });
  // std::sort is not stable, so the sequence number settles full ties in scene order.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.seq < b.seq;
  });
  const WorldView view = WorldView::Of(*camera, static_cast<float>(out.width ? out.width : Screen::width()),
                                       static_cast<float>(out.height ? out.height : Screen::height()));
  for (const Item& item : items) {
    // Remembering the old end lets the loop below label just the commands this renderer added with
    // its object's path.
    const size_t first = out.cmds.size();
    item.renderer->Draw(view, out);
    if (out.cmds.size() == first) continue;
    const std::string source = item.renderer->gameObject()->Path();
    for (size_t i = first; i < out.cmds.size(); ++i) out.cmds[i].source = source;
  }
}

void InstallWorld2D(World& world) { world.AddDrawPass([](DrawList& out) { DrawWorld2D(out); }); }

}  // namespace engine
