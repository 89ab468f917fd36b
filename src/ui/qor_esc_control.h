// The back-key stack: each window that the back key should close pushes its close step when
// shown and removes it when hidden; the lobby and round loops pop the top step when the key
// goes down. While any lock key is held, pushes and removals are dropped and pops give nothing.
#pragma once
#include <set>
#include <vector>

#include "core/action.h"

namespace QOR {

enum class E_QorEscControl { Unlock = 0, Lock = 1 };

class QorEscControl {
 public:
  static E_QorEscControl _LockState() { return _lockKey().empty() ? E_QorEscControl::Unlock : E_QorEscControl::Lock; }
  static void _Clear() {
    _actions().clear();
    _lockKey().clear();
  }
  static void _Add(const Action& action) {
    if (_LockState() == E_QorEscControl::Unlock) _actions().push_back(action);
  }
  static void _Remove(const Action& action) {  // the oldest equal entry
    if (_LockState() != E_QorEscControl::Unlock) return;
    auto& a = _actions();
    for (auto it = a.begin(); it != a.end(); ++it)
      if (*it == action) {
        a.erase(it);
        return;
      }
  }
  static int _Count() { return static_cast<int>(_actions().size()); }
  static Action _LastPopup() {
    if (_actions().empty() || _LockState() == E_QorEscControl::Lock) return {};
    Action top = _actions().back();
    _actions().pop_back();
    return top;
  }
  static Action _LastPeek() {
    if (_actions().empty() || _LockState() == E_QorEscControl::Lock) return {};
    return _actions().back();
  }
  static void _Lock(int keyNumber) { _lockKey().insert(keyNumber); }
  static void _Unlock(int _LockKey) { _lockKey().erase(_LockKey); }

 private:
  static std::vector<Action>& _actions() {
    static std::vector<Action> a;
    return a;
  }
  static std::set<int>& _lockKey() {
    static std::set<int> k;
    return k;
  }
};

}  // namespace QOR
