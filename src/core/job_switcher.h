// A tabbed panel: each toggle shows its own panel and hides the others.
#pragma once
#include <vector>

#include "engine/object.h"
#include "engine/ui/toggle.h"

class JobSwithcer : public engine::Component {
 public:
  std::vector<engine::GameObject*> sampleItems;  // panels, in the toggles' order
  std::vector<engine::Toggle*> toggleItems;

  // For a toggle that is on: hides every other toggle's panel and shows this one's when it is
  // not the panel shown last. A toggle that is off changes nothing.
  void ChangeToggle(engine::Toggle* toggle) {
    if (!toggle || !toggle->isOn()) return;
    int index = -1;
    for (size_t i = 0; i < toggleItems.size(); ++i) {
      if (toggleItems[i] == toggle) index = static_cast<int>(i);
      else if (i < sampleItems.size() && sampleItems[i]) sampleItems[i]->SetActive(false);
    }
    if (index < 0) return;
    if (index != oldIndex && index < static_cast<int>(sampleItems.size()) && sampleItems[index])
      sampleItems[index]->SetActive(true);
    oldIndex = index;
  }

 private:
  int oldIndex = 0;
};
