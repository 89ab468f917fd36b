// The one-instance rule of managers and screens: the first object of a class registers
// itself as `inst`; a later duplicate switches itself off and destroys its object.
// Subclasses call the base Awake first and run their own creation work only when IsFirst.
#pragma once
#include "engine/log.h"
#include "engine/object.h"

namespace QOR {

template <typename T>
class MonoSingletone : public engine::Component {
 public:
  static T* inst() { return _inst; }

  void Awake() override {
    if (_inst) {
      IsFirst = false;
      SetEnabled(false);
      engine::GameObject::Destroy(gameObject());
      return;
    }
    IsFirst = true;
    _inst = GetComponent<T>();
    // Without a parent the object would survive scene changes; there is one scene here,
    // so the mark is only kept as a flag.
    if (!gameObject()->parent()) surviveSceneChanges = true;
  }

  void OnDestroy() override {
    if (IsFirst && _inst == dynamic_cast<T*>(this)) _inst = nullptr;
  }

  bool surviveSceneChanges = false;

 protected:
  bool IsFirst = false;

 private:
  static inline T* _inst = nullptr;
};

// The same rule for the game manager, on a base that would also receive the online room
// service's connection callbacks (the game overrides none of them).
template <typename T>
class MonoSingletoneNet : public MonoSingletone<T> {
 public:
  virtual void OnConnectedToMaster() {}
  virtual void OnJoinedRoom() {}
  virtual void OnDisconnected() {}
};

}  // namespace QOR
