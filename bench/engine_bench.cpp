// Engine costs per frame: idle routines, object churn, prefab instantiation.
#include <benchmark/benchmark.h>

#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace {

// Each benchmark sets up its own World, fills it through the static GameObject and Resources
// calls, and times either World::Step or Instantiate. The small components are the load: one holds
// the endless waits, three make up the churned objects, and B also serves the prefab because it
// describes a field that the JSON can set.
struct Idle : engine::Component {
  engine::Routine Wait() {
    while (true) co_await engine::WaitForSeconds(1000);
  }
};
struct A : engine::Component {};
struct B : engine::Component {
  float v = 0;
  static void Describe(engine::TypeInfo<B>& t) { t.Field("v", &B::v); }
};
struct C : engine::Component {
  void Update() override {}
};

// Target: 10,000 waiting routines resumed-or-checked in under 1 ms per frame.
void BM_IdleRoutines10k(benchmark::State& state) {
  engine::World world;
  auto* host = engine::GameObject::Create("host")->AddComponent<Idle>();
  // A wait of 1000 s at 1/60 s a step lasts about 60,000 steps, so a typical step finds the
  // routines still waiting.
  for (int i = 0; i < 10000; ++i) host->StartCoroutine(host->Wait());
  for (auto _ : state) world.Step(1.0f / 60);
}
BENCHMARK(BM_IdleRoutines10k)->Unit(benchmark::kMicrosecond);

void BM_CreateDestroy1000Objects(benchmark::State& state) {
  engine::World world;
  for (auto _ : state) {
    auto* root = engine::GameObject::Create("root");
    for (int i = 0; i < 1000; ++i) {
      auto* o = engine::GameObject::Create("o", root);
      o->AddComponent<A>();
      o->AddComponent<B>();
      o->AddComponent<C>();
    }
    engine::GameObject::Destroy(root);
    // The step belongs in the timing: Destroy leaves the removal to the end of the frame.
    world.Step(1.0f / 60);
  }
}
BENCHMARK(BM_CreateDestroy1000Objects)->Unit(benchmark::kMicrosecond);

// Target: a 50-object prefab instantiated in under 200 µs.
void BM_Instantiate50ObjectPrefab(benchmark::State& state) {
  // The name must match the "type" strings in the JSON below.
  engine::ComponentRegistry::Register<B>("BenchB");
  engine::Json root = {{"name", "Root"}, {"components", engine::Json::array({{{"type", "BenchB"}, {"v", 1}}})}};
  engine::Json children = engine::Json::array();
  // The root and 49 children make 50 objects; child 7 sits at x = 7 with v = 7.
  for (int i = 0; i < 49; ++i)
    children.push_back({{"name", "Child" + std::to_string(i)},
                        {"position", {i, 0, 0}},
                        {"components", engine::Json::array({{{"type", "BenchB"}, {"v", i}}})}});
  root["children"] = children;
  engine::World world;
  const auto* prefab = engine::Resources::FromText("Bench/Fifty", root.dump());
  for (auto _ : state) {
    auto* obj = engine::Resources::Instantiate(prefab);
    state.PauseTiming();
    // No Step runs in this loop, so the copy is removed at once, untimed, before the next one.
    engine::GameObject::DestroyImmediate(obj);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate50ObjectPrefab)->Unit(benchmark::kMicrosecond);

}  // namespace
