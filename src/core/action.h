// A no-argument callback that knows what it calls: two actions are equal when they call the
// same operation on the same object. Lists of actions (the back-key stack, hide-all) remove an
// entry by building a new action for the same object and operation.
//
//   auto close = QOR::Action::Bind(this, &Canvas_Option::Hide);
//   QorEscControl::_Add(close);  ...  QorEscControl::_Remove(QOR::Action::Bind(this, &Canvas_Option::Hide));
#pragma once
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace QOR {

class Action {
 public:
  Action() = default;
  // A plain callable: equal to its own copies, and to other actions made with the same
  // non-null `identity`.
  explicit Action(std::function<void()> fn, const void* identity = nullptr)
      : fn_(std::move(fn)), target_(identity) {
    if (!identity) {
      static unsigned long long next = 0;
      const unsigned long long tag = ++next;
      std::memcpy(op_, &tag, sizeof tag);
      opSize_ = sizeof tag;
    }
  }

  template <typename T>
  static Action Bind(T* target, void (T::*method)()) {
    Action a([target, method] { (target->*method)(); }, target);
    static_assert(sizeof(method) <= sizeof(a.op_), "member pointer too large");
    std::memcpy(a.op_, &method, sizeof(method));
    a.opSize_ = sizeof(method);
    return a;
  }

  void operator()() const {
    if (fn_) fn_();
  }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  bool operator==(const Action& o) const {
    if (!fn_ || !o.fn_) return !fn_ && !o.fn_;
    return target_ == o.target_ && opSize_ == o.opSize_ && std::memcmp(op_, o.op_, opSize_) == 0;
  }

 private:
  std::function<void()> fn_;
  const void* target_ = nullptr;
  unsigned char op_[2 * sizeof(void*)] = {};
  size_t opSize_ = 0;
};

// A multicast callback: actions called in the order they were added.
class MulticastAction {
 public:
  void Add(const Action& a) { list_.push_back(a); }
  void Remove(const Action& a);  // the first equal entry
  void Invoke() const;           // on a snapshot: handlers may change the list
  size_t Count() const { return list_.size(); }
  void Clear() { list_.clear(); }

 private:
  std::vector<Action> list_;
};

inline void MulticastAction::Remove(const Action& a) {
  for (auto it = list_.begin(); it != list_.end(); ++it)
    if (*it == a) {
      list_.erase(it);
      return;
    }
}

inline void MulticastAction::Invoke() const {
  const std::vector<Action> snapshot = list_;
  for (const auto& a : snapshot) a();
}

}  // namespace QOR
