// The back-key stack and its lock keys; action equality by object and operation.
#include <gtest/gtest.h>

#include "ui/qor_esc_control.h"

namespace {
using QOR::Action;
using QOR::E_QorEscControl;
using QOR::QorEscControl;

struct Window {
  int closed = 0;
  void Hide() { ++closed; }
  void Other() {}
};

TEST(QorEscControl, PushPopRemoveAndLocks) {
  QorEscControl::_Clear();
  Window a, b;
  QorEscControl::_Add(Action::Bind(&a, &Window::Hide));
  QorEscControl::_Add(Action::Bind(&a, &Window::Hide));  // pushed twice
  QorEscControl::_Add(Action::Bind(&b, &Window::Hide));
  EXPECT_EQ(QorEscControl::_Count(), 3);
  QorEscControl::_Remove(Action::Bind(&b, &Window::Other));  // another operation: not equal
  EXPECT_EQ(QorEscControl::_Count(), 3);
  QorEscControl::_LastPopup()();
  EXPECT_EQ(b.closed, 1);
  QorEscControl::_Remove(Action::Bind(&a, &Window::Hide));  // the oldest equal entry
  EXPECT_EQ(QorEscControl::_Count(), 1);

  QorEscControl::_Lock(7);
  QorEscControl::_Lock(7);  // the same key twice is held once
  EXPECT_EQ(QorEscControl::_LockState(), E_QorEscControl::Lock);
  QorEscControl::_Add(Action::Bind(&b, &Window::Hide));   // dropped
  QorEscControl::_Remove(Action::Bind(&a, &Window::Hide));  // dropped: the entry stays
  EXPECT_FALSE(QorEscControl::_LastPopup());
  EXPECT_EQ(QorEscControl::_Count(), 1);
  QorEscControl::_Unlock(7);
  EXPECT_EQ(QorEscControl::_LockState(), E_QorEscControl::Unlock);
  QorEscControl::_LastPopup()();
  EXPECT_EQ(a.closed, 1);
  EXPECT_FALSE(QorEscControl::_LastPopup());
  QorEscControl::_Clear();
}

TEST(Action, PlainCallablesEqualTheirCopiesOnly) {
  int n = 0;
  Action x([&n] { ++n; });
  Action y([&n] { ++n; });
  Action copy = x;
  EXPECT_TRUE(copy == x);
  EXPECT_FALSE(x == y);
  QOR::MulticastAction all;
  all.Add(x);
  all.Add(y);
  all.Remove(copy);
  all.Invoke();
  EXPECT_EQ(n, 1);
}

}  // namespace
