/*
 * Turns JSON nodes into trees of GameObjects, taking templates from a cache that fills on demand.
 * Building has two phases: Builder::Make walks a node recursively and creates switched-off
 * objects, noting their components and wanted active flags, then Finish binds references and
 * switches objects on. Make calls Load for nested templates, so building a tree can add to the
 * cache. LoadScene runs the first phase for all its roots before the second, with workers reading
 * templates ahead. A live object is copied by building its template again when it carries a
 * PrefabSource, otherwise through CopyTree.
 */
#include "engine/resources.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/paths.h"
#include "engine/registry.h"
#include "engine/template_read_ahead.h"
#include "engine/threads.h"

namespace engine {
namespace {

// The map owns the templates through unique_ptr, so a Prefab keeps its address while other entries
// are added.
std::map<std::string, std::unique_ptr<Prefab>>& Cache() {
  static std::map<std::string, std::unique_ptr<Prefab>> cache;
  return cache;
}

// Remembers which template an instance came from, so that copies can be made from it.
struct PrefabSource : Component {
  // Not owned: the template has to stay alive for as long as copies may be made from this
  // instance.
  const Prefab* prefab = nullptr;
};

// Both pointers are borrowed. The JSON that `node` points into must stay in place until Finish has
// run.
struct Pending {
  Component* component;
  const Json* node;  // the component's JSON (for reference overrides)
};

// The read-ahead of the scene being loaded (see LoadScene), for Load to take templates from.
TemplateReadAhead* g_readAhead = nullptr;

// One Builder makes one tree: Make for the root, then Finish. The object count, the root and the
// two work lists are shared by the whole recursion, nested templates included.
class Builder {
 public:
  // `prefab`: the template being instantiated (empty for a scene file or bare JSON).
  explicit Builder(std::string where, std::string prefab = {}) : where_(std::move(where)) {
    if (!prefab.empty()) including_.push_back(std::move(prefab));
  }

  // Makes `node` under `parent`, switched off; returns the object, or null when the node is
  // left out (not an object, too deep, past the object limit).
  GameObject* Make(const Json& node, GameObject* parent, int depth) {
    // Checked before creation, so exactly kMaxObjectsPerInstance objects can be made. The flag
    // keeps the message to one line however many nodes are then refused.
    if (made_ >= Resources::kMaxObjectsPerInstance) {
      if (!overLimit_)
        Log::Errorf(where_, ": more than ", Resources::kMaxObjectsPerInstance,
                    " objects in one instance (do templates hold each other over and over?); the rest is left out");
      overLimit_ = true;
      return nullptr;
    }
    // The root has depth 0, so a node at depth 64 is still made and one at 65 is not. A nested
    // template's root shares the depth of the node that names it.
    if (depth > 64) {
      Log::Errorf(where_, ": nesting deeper than 64 levels; stopped");
      return nullptr;
    }
    if (!node.is_object()) {
      Log::Errorf(where_, ": an object node must be a JSON object");
      return nullptr;
    }
    const Json* base = nullptr;
    const Prefab* nested = nullptr;
    if (auto p = ReadString(node, "prefab")) {
      // A template inside itself would be an endless tree: this node is made without it.
      if (std::find(including_.begin(), including_.end(), *p) != including_.end()) {
        Log::Errorf(where_, ": nested prefab '", *p, "' includes itself; left out");
      } else {
        nested = Resources::Load(*p);
        if (nested) base = &nested->root;
        else Log::Errorf(where_, ": nested prefab '", *p, "' not found");
      }
    }
    // The node's own name wins, then the template's, then "Object".
    std::string name = ReadString(node, "name").value_or(base ? ReadString(*base, "name").value_or("") : "");
    if (name.empty()) name = "Object";
    GameObject* obj = GameObject::Create(name, parent, false);
    ++made_;
    // A parent is created before Fill recurses into its children, so the first object made is the
    // root.
    if (!root_) root_ = obj;
    // Everything below this node is inside the nested template, its own children included.
    if (nested) including_.push_back(nested->path);
    // The template is applied first so that the node's own values, applied next, overwrite it.
    // Children add up instead: the template's come first, then the node's.
    if (base) Fill(obj, *base, depth, nested->path);
    Fill(obj, node, depth, where_);
    if (nested) including_.pop_back();
    bool active = ReadBool(node, "active").value_or(base ? ReadBool(*base, "active").value_or(true) : true);
    // Recorded after Fill has made the children, so children stand before their parents: a root R
    // with child A holding B gives B, A, R. Finish relies on this order.
    wantActive_.push_back({obj, active});
    return obj;
  }

  // Binds references, then switches everything on from the leaves up to the root, so the
  // whole tree becomes active in hierarchy in one step when the root goes on.
  void Finish() {
    // All references are bound before the first SetActive, as code that runs on activation may
    // already use them.
    for (auto& p : pending_) {
      BindScope scope{p.component->gameObject(), root_};
      ComponentRegistry::BindRefs(*p.component, scope, p.node, where_);
    }
    // The root is still off here, so these calls set each object's own flag without making it
    // active in hierarchy.
    for (auto it = wantActive_.begin(); it != wantActive_.end(); ++it)
      if (it->obj != root_) it->obj->SetActive(it->active);
    for (auto& w : wantActive_)
      if (w.obj == root_) root_->SetActive(w.active);
  }

  GameObject* root() const { return root_; }

 private:
  // Runs twice on an object with a nested template, first for the template and then for the node.
  // A missing key leaves the earlier value alone, and a faulty one is logged while the rest still
  // applies.
  void Fill(GameObject* obj, const Json& node, int depth, const std::string& where) {
    std::string why;
    if (auto it = node.find("position"); it != node.end() && !ReadValue(*it, obj->transform.localPosition, why))
      Log::Errorf(where, ": ", obj->Path(), ": position: ", why);
    if (auto it = node.find("scale"); it != node.end() && !ReadValue(*it, obj->transform.localScale, why))
      Log::Errorf(where, ": ", obj->Path(), ": scale: ", why);
    if (auto it = node.find("rotation"); it != node.end() && !ReadValue(*it, obj->transform.localRotation, why))
      Log::Errorf(where, ": ", obj->Path(), ": rotation: ", why);
    if (auto l = ReadInt(node, "layer")) obj->layer = static_cast<int>(*l);
    if (auto it = node.find("components"); it != node.end()) {
      if (!it->is_array()) {
        Log::Errorf(where, ": ", obj->Path(), ": components must be a list");
      } else {
        for (const auto& cj : *it) AddComponentFrom(obj, cj, where);
      }
    }
    if (auto it = node.find("children"); it != node.end()) {
      if (!it->is_array()) {
        Log::Errorf(where, ": ", obj->Path(), ": children must be a list");
      } else {
        // A child that Make leaves out is skipped, and its siblings still get their turn.
        for (const auto& child : *it) Make(child, obj, depth + 1);
      }
    }
  }

  void AddComponentFrom(GameObject* obj, const Json& cj, const std::string& where) {
    auto type = ReadString(cj, "type");
    if (!type) {
      Log::Errorf(where, ": ", obj->Path(), ": a component without a \"type\"");
      return;
    }
    const TypeRecord* rec = ComponentRegistry::Find(*type);
    if (!rec) {
      Log::Errorf(where, ": ", obj->Path(), ": unknown component '", *type, "'");
      return;
    }
    // A nested prefab's component of the same type is configured further, not doubled.
    Component* c = nullptr;
    // Types are compared by registry record. Two entries of one type in the same list therefore
    // also land on one component, the later one setting its keys over the earlier.
    for (const auto& existing : obj->Components())
      if (ComponentRegistry::Find(*existing) == rec) c = existing.get();
    if (!c) c = obj->AddComponent(rec->make());
    for (auto it = cj.begin(); it != cj.end(); ++it) {
      if (it.key() == "type") continue;
      auto prop = rec->properties.find(it.key());
      // A key that names a reference is not a mistake: Finish hands this node to BindRefs once the
      // whole tree exists. Other unknown keys are warned about and skipped.
      if (prop == rec->properties.end()) {
        bool isRef = false;
        for (const auto& r : rec->refs) isRef = isRef || r.name == it.key();
        if (!isRef) Log::Warningf(where, ": ", obj->Path(), ": ", *type, " has no property '", it.key(), "'");
        continue;
      }
      std::string why;
      if (!prop->second.set(*c, *it, why))
        Log::Errorf(where, ": ", obj->Path(), ": ", *type, ".", it.key(), ": ", why);
    }
    // Queued once per JSON entry, not per component. An Image set up by a template and then by the
    // node is bound twice, with the template's entry first and the node's second.
    pending_.push_back({c, &cj});
  }

  struct Want {
    GameObject* obj;
    bool active;
  };
  std::string where_;
  std::vector<std::string> including_;  // the templates the node being made is inside of
  int made_ = 0;
  bool overLimit_ = false;
  GameObject* root_ = nullptr;
  std::vector<Pending> pending_;
  std::vector<Want> wantActive_;
};

// Expects `dst` to be created, named and switched off by the caller. New components are gathered
// in `copied` rather than bound here, because a reference may point to a part of the tree not
// copied yet.
void CopyTree(const GameObject* src, GameObject* dst, std::vector<Component*>& copied) {
  dst->layer = src->layer;
  dst->transform.localPosition = src->transform.localPosition;
  dst->transform.localScale = src->transform.localScale;
  dst->transform.localRotation = src->transform.localRotation;
  for (const auto& c : src->Components()) {
    const TypeRecord* rec = ComponentRegistry::Find(*c);
    if (!rec || !rec->copy) {
      Log::Warningf("Instantiate: ", src->Path(), ": component ", c->TypeName(), " cannot be copied");
      continue;
    }
    copied.push_back(dst->AddComponent(rec->copy(*c)));
  }
  for (int i = 0; i < src->ChildCount(); ++i) {
    const GameObject* sc = src->Child(i);
    // The child takes its own active flag at once; it stays inactive in hierarchy because the top
    // of the copy is still off.
    GameObject* dc = GameObject::Create(sc->name, dst, sc->activeSelf());
    CopyTree(sc, dc, copied);
  }
}

}  // namespace

const Prefab* Resources::Load(const std::string& path) {
  auto& cache = Cache();
  // Checked before the cache and before the path becomes part of a file name.
  if (const std::string problem = TemplatePathProblem(path); !problem.empty()) {
    Log::Errorf("Resources.Load: refused '", path, "': ", problem, " (a template is named inside the prefab folder)");
    return nullptr;
  }
  // Only successes are cached, so a missing or broken template is tried and logged again on the
  // next call.
  if (auto it = cache.find(path); it != cache.end()) return it->second.get();
  const std::string file = Paths::Assets() + "/prefabs/" + path + ".json";
  // Outside a scene load there is no read-ahead. When it yields nothing for this path, the file is
  // read and parsed here on the calling thread.
  std::optional<TemplateReadAhead::Read> read = g_readAhead ? g_readAhead->Take(path) : std::nullopt;
  if (!read) {
    read.emplace();
    std::string text;
    read->readable = Paths::ReadFile(file, text);
    if (read->readable) read->root = ParseJson(text);
  }
  if (!read->readable) {
    Log::Errorf("Resources.Load: no template at '", path, "' (", file, ")");
    return nullptr;
  }
  return Keep(path, std::move(read->root));
}

// Needs no file and skips the path check. A later Load of an accepted `path` finds this template
// in the cache.
const Prefab* Resources::FromText(const std::string& path, const std::string& text) { return Keep(path, ParseJson(text)); }

const Prefab* Resources::Keep(const std::string& path, Json j) {
  if (j.is_discarded() || !j.is_object()) {
    Log::Errorf("Resources: template '", path, "' is not a JSON object");
    return nullptr;
  }
  auto p = std::make_unique<Prefab>();
  p->path = path;
  p->root = std::move(j);
  const Prefab* raw = p.get();
  // Keeping a path again destroys the Prefab held there before, so pointers to the old one must no
  // longer be used.
  Cache()[path] = std::move(p);
  return raw;
}

GameObject* Resources::Build(const Json& node, GameObject* parent, const std::string& where) {
  Builder b(where);
  GameObject* obj = b.Make(node, parent, 0);
  if (obj) b.Finish();
  return obj;
}

GameObject* Resources::Instantiate(const Prefab* prefab, GameObject* parent) {
  if (!prefab) {
    Log::Error("Instantiate: no template");
    return nullptr;
  }
  // The path serves as log name and as the first entry of the including list, so a template that
  // names itself is caught at its first nesting.
  Builder b(prefab->path, prefab->path);
  GameObject* obj = b.Make(prefab->root, parent, 0);
  if (!obj) return nullptr;
  // Only the root is marked. An object from a template nested further down has no PrefabSource and
  // is copied piece by piece.
  obj->AddComponent<PrefabSource>()->prefab = prefab;
  b.Finish();
  return obj;
}

GameObject* Resources::Instantiate(const GameObject* original, GameObject* parent) {
  if (!original) return nullptr;
  // The copy starts from the template's state: of the original's later changes, only its own
  // active flag is carried over.
  if (auto* src = original->GetComponent<PrefabSource>()) {
    GameObject* obj = Instantiate(src->prefab, parent);
    if (obj) obj->SetActive(original->activeSelf());
    return obj;
  }
  GameObject* obj = GameObject::Create(original->name, parent, false);
  std::vector<Component*> copied;
  CopyTree(original, obj, copied);
  // Runs after the whole copy exists, with the new root as scope. There is no JSON node, hence no
  // reference overrides.
  for (Component* c : copied) ComponentRegistry::BindRefs(*c, {c->gameObject(), obj}, nullptr, "Instantiate");
  obj->SetActive(original->activeSelf());
  return obj;
}

bool Resources::LoadScene(const std::string& file) {
  std::string text;
  const std::string full = Paths::Assets() + "/" + file;
  if (!Paths::ReadFile(full, text)) {
    Log::Errorf("scene: cannot read ", full);
    return false;
  }
  Json j = ParseJson(text);
  // The order matters: the list is looked up only once `j` is known to be an object that has it.
  if (j.is_discarded() || !j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
    Log::Errorf("scene: ", file, " must be a JSON object with an \"objects\" list");
    return false;
  }
  // The templates the scene names are read and parsed by workers while the roots are made.
  std::optional<TemplateReadAhead> ahead;
  if (kHaveThreads) {
    std::vector<std::string> named;
    for (const auto& node : j["objects"]) CollectNestedTemplates(node, named);
    // hardware_concurrency may return 0 when unknown. The clamp gives 1 worker for 0 or 2 cores
    // and 2 workers for 8.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    ahead.emplace(Paths::Assets() + "/prefabs", named, std::clamp(cores - 1, 1, 2));
    g_readAhead = &*ahead;
  }
  // Every root is made before any is switched on, so creation work sees the whole scene.
  std::vector<std::unique_ptr<Builder>> builders;
  for (const auto& node : j["objects"]) {
    // A Builder per root gives each root its own object limit and reference scope. The builders
    // point into `j`, which therefore has to live until the last Finish.
    builders.push_back(std::make_unique<Builder>(file));
    if (!builders.back()->Make(node, nullptr, 0)) builders.pop_back();
  }
  // Cleared before the read-ahead is destroyed, so a Load made while the roots are switched on
  // reads its file directly.
  g_readAhead = nullptr;
  ahead.reset();  // the scene is made: what the workers still read is not wanted now
  for (auto& b : builders) b->Finish();
  return true;
}

// Prefab pointers obtained earlier, those in PrefabSource included, must not be used after this.
void Resources::ClearCache() { Cache().clear(); }

}  // namespace engine
