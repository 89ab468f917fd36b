// Resources by path: templates (prefabs) read from `assets/prefabs/<path>.json` and the
// scene file, turned into object trees.
//
// A prefab file holds one node; a scene file holds {"objects": [node, ...]}. A node:
//   { "name": "Button_Play", "active": true, "layer": 0,
//     "position": [x, y, z], "scale": [x, y, z], "rotation": deg,
//     "components": [ { "type": "Image", "color": "#FFFFFF", ... }, ... ],
//     "children": [ node, ... ],
//     "prefab": "UI/Other" }          // optional: this node is an instance of another prefab;
//                                       // its own name/active/position/components/children add to it
// Faults (a file that does not parse, an unknown component, a property of the wrong type)
// are logged with the file, the object path and the fault; the object is made without
// that piece. Instantiation first builds the whole tree switched off, sets properties,
// binds references by child name, then switches it on, so Awake sees a complete tree.
// A nested prefab that is already being made further up (a template inside itself) is left
// out of that node, and one instance stops at kMaxObjectsPerInstance objects; both are logged
// and the tree made so far is kept. Template paths stay inside the prefab folder: "..",
// absolute paths and backslashes are refused.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/json.h"
#include "engine/object.h"

namespace engine {

struct Prefab {
  std::string path;   // "UI/Canvas_ConfirmWindow_Simple"
  Json root;          // the node
};

class Resources {
 public:
  // The most objects one instantiation makes (a scene file: each of its roots). The largest
  // shipped window has a few hundred; the bound stops templates that hold other templates
  // several times over from growing the tree exponentially.
  static constexpr int kMaxObjectsPerInstance = 10000;

  // The template at `path` (without ".json"), read once and kept; null when missing or broken.
  static const Prefab* Load(const std::string& path);
  // A template made from JSON text (tests, generated content).
  static const Prefab* FromText(const std::string& path, const std::string& text);
  // Makes the tree under `parent` (a root when null).
  static GameObject* Instantiate(const Prefab* prefab, GameObject* parent = nullptr);
  // A copy of an existing object: made again from the template it came from when it has
  // one, otherwise by copying each object and component (references are bound anew).
  static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
  // Loads a scene file (relative to the assets folder); false when it cannot be read.
  static bool LoadScene(const std::string& file);
  // Builds one node (and below) from JSON; `where` names the source in log lines.
  static GameObject* Build(const Json& node, GameObject* parent, const std::string& where);
  static void ClearCache();

 private:
  // Keeps the parsed template `j` under `path`; null (logged) when it is not a JSON object.
  static const Prefab* Keep(const std::string& path, Json j);
};

}  // namespace engine
