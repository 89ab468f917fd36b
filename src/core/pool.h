// A pool of reusable scene objects made from one template. Entries leave from the front and
// come back at the back, so the pool hands out the one that has waited longest; an entry
// that came back in the current frame is not handed out again before the next frame.
#pragma once
#include <functional>
#include <vector>

#include "engine/object.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace QOR {

// On every pooled object: its state in the pool and the way back.
class MonoPoolItem : public engine::Component {
 public:
  using DelBackToPool = std::vector<std::function<void()>>;  // a multicast no-argument callback

  bool IsEnqued = false;
  int lastBackToFrameNumber = 0;
  engine::GameObject* poolParent = nullptr;
  bool bDisableAutoComebackToPool = false;  // switching the object off sends it back
  std::function<void()> actionComebackToPool;

  // Back under the pool's parent and into the pool, unless it waits there already.
  void BackToPool() {
    if (IsEnqued) return;
    if (poolParent) gameObject()->SetParent(poolParent);
    if (actionComebackToPool) actionComebackToPool();
  }
  void OnDisable() override {
    if (bDisableAutoComebackToPool) BackToPool();
  }
};

template <typename T>
struct PoolItemCapsule {
  T* component = nullptr;
  MonoPoolItem* monoPoolItem = nullptr;
};

template <typename T>
class PoolSystem {
 public:
  // `count` copies of `srcGameObject` under `poolParent`. With count <= 0 or no template the
  // pool stays empty.
  PoolSystem(engine::GameObject* srcGameObject, engine::GameObject* poolParent, int count,
             bool bDisableAutoComebackToPool)
      : poolParent_(poolParent), sourceGameObject_(srcGameObject) {
    if (count <= 0 || !srcGameObject) return;
    capsules_.reserve(static_cast<size_t>(count));
    srcGameObject->SetActive(true);
    MonoPoolItem* srcItem = srcGameObject->GetComponent<MonoPoolItem>();
    if (!srcItem) srcItem = srcGameObject->AddComponent<MonoPoolItem>();
    srcItem->poolParent = poolParent;
    srcItem->bDisableAutoComebackToPool = bDisableAutoComebackToPool;
    made_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      engine::GameObject* copy = engine::Resources::Instantiate(srcGameObject, poolParent);
      if (!copy) continue;
      made_.push_back(std::make_unique<PoolItemCapsule<T>>());
      PoolItemCapsule<T>* capsule = made_.back().get();
      capsule->component = copy->GetComponent<T>();
      capsule->monoPoolItem = copy->GetComponent<MonoPoolItem>();
      if (!capsule->monoPoolItem) capsule->monoPoolItem = copy->AddComponent<MonoPoolItem>();
      capsule->monoPoolItem->poolParent = poolParent;
      capsule->monoPoolItem->bDisableAutoComebackToPool = bDisableAutoComebackToPool;
      copy->SetParent(poolParent);
      copy->SetActive(false);
      capsule->monoPoolItem->actionComebackToPool = [this, capsule] { Enque(*capsule); };
      MonoPoolItem* item = capsule->monoPoolItem;
      delBackToAllPool_.push_back([item] { item->BackToPool(); });
      Enque(*capsule);
    }
    srcGameObject->RemoveComponent(srcItem);
    srcGameObject->SetActive(false);
  }
  PoolSystem(const PoolSystem&) = delete;
  PoolSystem& operator=(const PoolSystem&) = delete;

  int Count() const { return static_cast<int>(capsules_.size()); }

  // The entry that waited longest, or null when the pool is empty or that entry came back in
  // this very frame. The object stays switched off; the caller switches it on.
  T* Deque() {
    if (capsules_.empty()) return nullptr;
    PoolItemCapsule<T>* front = capsules_.front();
    if (front->monoPoolItem->lastBackToFrameNumber == CurrentFrame()) return nullptr;
    capsules_.erase(capsules_.begin());
    front->monoPoolItem->IsEnqued = false;
    return front->component;
  }

  void Enque(PoolItemCapsule<T>& capsule) {
    if (capsule.monoPoolItem->IsEnqued) return;
    capsule.monoPoolItem->IsEnqued = true;
    capsule.monoPoolItem->lastBackToFrameNumber = CurrentFrame();
    capsule.monoPoolItem->gameObject()->SetActive(false);
    capsules_.push_back(&capsule);
  }

  void CallBackAll() {
    for (auto& back : delBackToAllPool_) back();
  }

  // Everything back, then every child of the pool's parent destroyed. The entry list stays.
  void DestroyPool() {
    CallBackAll();
    if (poolParent_)
      for (int i = 0; i < poolParent_->ChildCount(); ++i) engine::GameObject::Destroy(poolParent_->Child(i));
    delBackToAllPool_.clear();
  }

 private:
  static int CurrentFrame() { return static_cast<int>(engine::Time::frameCount()); }

  MonoPoolItem::DelBackToPool delBackToAllPool_;
  engine::GameObject* poolParent_;
  engine::GameObject* sourceGameObject_;
  std::vector<PoolItemCapsule<T>*> capsules_;
  std::vector<std::unique_ptr<PoolItemCapsule<T>>> made_;  // owns the entries
};

}  // namespace QOR
